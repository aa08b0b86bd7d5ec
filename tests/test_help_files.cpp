// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "TestMain.h"
#include "i18n/UHelpFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestHelpFiles : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // The README of the language where there is one, else the English one.
  void fileOfTheLanguage_data() {
    QTest::addColumn<QStringList>("present"); // the READMEs in the folder
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("chosen"); // empty: none
    const QStringList all{QStringLiteral("README.md"), QStringLiteral("README.nl.md"),
                          QStringLiteral("README.pt_BR.md")};
    QTest::newRow("language") << all << QStringLiteral("nl") << QStringLiteral("README.nl.md");
    QTest::newRow("with its country")
        << all << QStringLiteral("nl_BE") << QStringLiteral("README.nl.md");
    QTest::newRow("locale with encoding")
        << all << QStringLiteral("nl_NL.UTF-8") << QStringLiteral("README.nl.md");
    QTest::newRow("country's own")
        << all << QStringLiteral("pt_BR") << QStringLiteral("README.pt_BR.md");
    QTest::newRow("another country's")
        << all << QStringLiteral("pt_PT") << QStringLiteral("README.md");
    QTest::newRow("no README of it") << all << QStringLiteral("de") << QStringLiteral("README.md");
    QTest::newRow("English") << all << QStringLiteral("en") << QStringLiteral("README.md");
    QTest::newRow("C locale") << all << QStringLiteral("C") << QStringLiteral("README.md");
    QTest::newRow("only the translation")
        << QStringList{QStringLiteral("README.nl.md")} << QStringLiteral("de") << QString();
    QTest::newRow("none") << QStringList() << QStringLiteral("nl") << QString();
  }
  void fileOfTheLanguage() {
    QFETCH(QStringList, present);
    QFETCH(QString, language);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    for (const QString &name : present)
      QVERIFY(WriteFile(dir.filePath(name), "# Help\n"));
    // A folder of a README's name is no README.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("README.de.md")));
    QCOMPARE(HelpFile(dir.path(), language), chosen.isEmpty() ? QString() : dir.filePath(chosen));
  }

  // The sections marked for developers are left out, their subsections and code stay.
  void userSections_data() {
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("shown");
    const QString leaveOut = QLatin1String(HelpLeaveOut);
    QTest::newRow("nothing marked")
        << QStringLiteral("# A\ntext\n## B\nmore") << QStringLiteral("# A\ntext\n## B\nmore");
    QTest::newRow("a marked section")
        << QStringLiteral("# A\nintro\n## Build\n%1\nmake\n## Use\nclick").arg(leaveOut)
        << QStringLiteral("# A\nintro\n## Use\nclick");
    QTest::newRow("marker after a blank line")
        << QStringLiteral("## Build\n\n%1\nmake\n## Use\nclick").arg(leaveOut)
        << QStringLiteral("## Use\nclick");
    QTest::newRow("its subsection stays")
        << QStringLiteral("## Installing\n%1\ncmake\n### Where the settings are\nhome")
               .arg(leaveOut)
        << QStringLiteral("### Where the settings are\nhome");
    QTest::newRow("a marked last section")
        << QStringLiteral("## Use\nclick\n## Contributing\n%1\nnames").arg(leaveOut)
        << QStringLiteral("## Use\nclick");
    QTest::newRow("# in code is no heading")
        << QStringLiteral("## Build\n%1\n```sh\n# a comment\nmake\n```\n## Use\nclick")
               .arg(leaveOut)
        << QStringLiteral("## Use\nclick");
    QTest::newRow("# in code of a shown section")
        << QStringLiteral("## Use\n```sh\n# a comment\n%1\n```\ntext").arg(leaveOut)
        << QStringLiteral("## Use\n```sh\n# a comment\n```\ntext");
    QTest::newRow("marker not after a heading")
        << QStringLiteral("## Use\ntext\n%1\nmore").arg(leaveOut)
        << QStringLiteral("## Use\ntext\nmore");
  }
  void userSections() {
    QFETCH(QString, markdown);
    QFETCH(QString, shown);
    QCOMPARE(UserSections(markdown), shown);
  }

  // Beside the program first (a build tree), then the data of an installed copy.
  void folderBesideOrInstalled_data() {
    QTest::addColumn<QString>("program"); // the program's folder under the temporary root
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("help");
    const QString installedData = QStringLiteral("usr/share/stempocards");
    QTest::newRow("build tree") << QStringLiteral("build")
                                << QStringList{QStringLiteral("build/help")}
                                << QStringLiteral("build/help");
    QTest::newRow("installed") << QStringLiteral("usr/bin")
                               << QStringList{installedData + QStringLiteral("/help")}
                               << QStringLiteral("usr/share/stempocards/help");
    QTest::newRow("installed with help beside")
        << QStringLiteral("usr/bin")
        << QStringList{installedData + QStringLiteral("/help"), QStringLiteral("usr/bin/help")}
        << QStringLiteral("usr/bin/help");
    QTest::newRow("neither") << QStringLiteral("usr/bin") << QStringList()
                             << QStringLiteral("usr/bin/help");
  }
  void folderBesideOrInstalled() {
    QFETCH(QString, program);
    QFETCH(QStringList, folders);
    QFETCH(QString, help);
    QTemporaryDir root;
    QDir dir(root.path());
    QVERIFY(dir.mkpath(program));
    for (const QString &folder : folders)
      QVERIFY(dir.mkpath(folder));
    QCOMPARE(DefaultHelpDirectory(dir.filePath(program)), dir.filePath(help));
  }
};

STEMPO_TEST_MAIN(TestHelpFiles)
#include "test_help_files.moc"
