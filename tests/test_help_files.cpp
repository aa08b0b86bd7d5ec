// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "TestMain.h"
#include "i18n/UHelpFiles.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct TSection {
  QString Heading; // as written, for the report
  int Level = 0;
  QStringList Pictures;
  QStringList Code; // the code blocks, each whole
  int TableRows = 0;
};

// What a translation of the help keeps as the English has it, section by section: the level of
// each heading and, under it, the pictures, the code blocks and the number of table rows.
QList<TSection> Outline(const QString &markdown) {
  static const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\(([^)\\s]+)"));
  QList<TSection> sections;
  bool fence = false;
  QString code;
  for (const QString &line : UserSections(markdown).split(u'\n')) {
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1String("```"))) {
      if (fence && !sections.isEmpty())
        sections.last().Code.append(code);
      fence = !fence;
      code.clear();
      continue;
    }
    if (fence) {
      code += line + u'\n';
      continue;
    }
    if (line.startsWith(u'#')) {
      TSection section;
      section.Heading = line;
      section.Level = int(line.indexOf(u' '));
      sections.append(section);
      continue;
    }
    if (sections.isEmpty())
      continue;
    if (trimmed.startsWith(u'|'))
      ++sections.last().TableRows;
    for (auto match = picture.globalMatch(line); match.hasNext();)
      sections.last().Pictures.append(match.next().captured(1));
  }
  return sections;
}

} // namespace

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

  // Each translated help has the user sections of the English one, in the same order and at
  // the same levels, each with the same pictures, code and number of table rows: a section
  // added to README.md, or a picture, fails here until the translations have it too.
  void translationsFollowTheEnglish_data() {
    QTest::addColumn<QString>("readme");
    for (const char *code : {"nl", "de", "fr"})
      QTest::newRow(code) << QStringLiteral("README.%1.md").arg(QLatin1String(code));
  }
  void translationsFollowTheEnglish() {
    QFETCH(QString, readme);
    const QDir source(qEnvironmentVariable("STEMPO_SOURCE_DIR"));
    const QList<TSection> english =
        Outline(QString::fromUtf8(ReadFile(source.filePath(QStringLiteral("README.md")))));
    const QList<TSection> translated =
        Outline(QString::fromUtf8(ReadFile(source.filePath(readme))));
    QVERIFY2(english.size() >= 10, qPrintable(QString::number(english.size())));
    for (qsizetype i = 0; i < std::max(english.size(), translated.size()); ++i) {
      QVERIFY2(i < english.size(),
               qPrintable(
                   QStringLiteral("%1 has a section more: %2").arg(readme, translated[i].Heading)));
      const TSection &want = english[i];
      QVERIFY2(i < translated.size(),
               qPrintable(QStringLiteral("%1 lacks \"%2\"").arg(readme, want.Heading)));
      const TSection &got = translated[i];
      const QString where = QStringLiteral("%1, section %2 (\"%3\" in English), is \"%4\"")
                                .arg(readme)
                                .arg(i + 1)
                                .arg(want.Heading, got.Heading);
      QVERIFY2(got.Level == want.Level, qPrintable(where + QStringLiteral(": another level")));
      QVERIFY2(got.Pictures == want.Pictures,
               qPrintable(where + QStringLiteral(": pictures ") + got.Pictures.join(u' ') +
                          QStringLiteral(", not ") + want.Pictures.join(u' ')));
      QVERIFY2(got.Code == want.Code, qPrintable(where + QStringLiteral(": other code")));
      QVERIFY2(
          got.TableRows == want.TableRows,
          qPrintable(
              where +
              QStringLiteral(": %1 table rows, not %2").arg(got.TableRows).arg(want.TableRows)));
    }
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
