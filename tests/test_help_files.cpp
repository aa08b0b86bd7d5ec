// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "TestMain.h"
#include "i18n/UHelpFiles.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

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
  static const QRegularExpression picture(u"!\\[[^\\]]*\\]\\(([^)\\s]+)"_s);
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
    const QStringList all{u"README.md"_s, u"README.nl.md"_s, u"README.pt_BR.md"_s};
    QTest::newRow("language") << all << u"nl"_s << u"README.nl.md"_s;
    QTest::newRow("with its country") << all << u"nl_BE"_s << u"README.nl.md"_s;
    QTest::newRow("locale with encoding") << all << u"nl_NL.UTF-8"_s << u"README.nl.md"_s;
    QTest::newRow("country's own") << all << u"pt_BR"_s << u"README.pt_BR.md"_s;
    QTest::newRow("another country's") << all << u"pt_PT"_s << u"README.md"_s;
    QTest::newRow("no README of it") << all << u"de"_s << u"README.md"_s;
    QTest::newRow("English") << all << u"en"_s << u"README.md"_s;
    QTest::newRow("C locale") << all << u"C"_s << u"README.md"_s;
    QTest::newRow("only the translation") << QStringList{u"README.nl.md"_s} << u"de"_s << QString();
    QTest::newRow("none") << QStringList() << u"nl"_s << QString();
  }
  void fileOfTheLanguage() {
    QFETCH(QStringList, present);
    QFETCH(QString, language);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    for (const QString &name : present)
      QVERIFY(WriteFile(dir.filePath(name), "# Help\n"));
    // A folder of a README's name is no README.
    QVERIFY(QDir(dir.path()).mkdir(u"README.de.md"_s));
    QCOMPARE(HelpFile(dir.path(), language), chosen.isEmpty() ? QString() : dir.filePath(chosen));
  }

  // The sections marked for developers are left out, their subsections and code stay.
  void userSections_data() {
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("shown");
    const QString leaveOut = QLatin1String(HelpLeaveOut);
    QTest::newRow("nothing marked") << u"# A\ntext\n## B\nmore"_s << u"# A\ntext\n## B\nmore"_s;
    QTest::newRow("a marked section")
        << u"# A\nintro\n## Build\n%1\nmake\n## Use\nclick"_s.arg(leaveOut)
        << u"# A\nintro\n## Use\nclick"_s;
    QTest::newRow("marker after a blank line")
        << u"## Build\n\n%1\nmake\n## Use\nclick"_s.arg(leaveOut) << u"## Use\nclick"_s;
    QTest::newRow("its subsection stays")
        << u"## Installing\n%1\ncmake\n### Where the settings are\nhome"_s.arg(leaveOut)
        << u"### Where the settings are\nhome"_s;
    QTest::newRow("a marked last section")
        << u"## Use\nclick\n## Contributing\n%1\nnames"_s.arg(leaveOut) << u"## Use\nclick"_s;
    QTest::newRow("# in code is no heading")
        << u"## Build\n%1\n```sh\n# a comment\nmake\n```\n## Use\nclick"_s.arg(leaveOut)
        << u"## Use\nclick"_s;
    QTest::newRow("# in code of a shown section")
        << u"## Use\n```sh\n# a comment\n%1\n```\ntext"_s.arg(leaveOut)
        << u"## Use\n```sh\n# a comment\n```\ntext"_s;
    QTest::newRow("marker not after a heading")
        << u"## Use\ntext\n%1\nmore"_s.arg(leaveOut) << u"## Use\ntext\nmore"_s;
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
      QTest::newRow(code) << u"README.%1.md"_s.arg(QLatin1String(code));
  }
  void translationsFollowTheEnglish() {
    QFETCH(QString, readme);
    const QDir source(qEnvironmentVariable("STEMPO_SOURCE_DIR"));
    const QList<TSection> english =
        Outline(QString::fromUtf8(ReadFile(source.filePath(u"README.md"_s))));
    const QList<TSection> translated =
        Outline(QString::fromUtf8(ReadFile(source.filePath(readme))));
    QVERIFY2(english.size() >= 10, qPrintable(QString::number(english.size())));
    for (qsizetype i = 0; i < std::max(english.size(), translated.size()); ++i) {
      QVERIFY2(i < english.size(),
               qPrintable(u"%1 has a section more: %2"_s.arg(readme, translated[i].Heading)));
      const TSection &want = english[i];
      QVERIFY2(i < translated.size(), qPrintable(u"%1 lacks \"%2\""_s.arg(readme, want.Heading)));
      const TSection &got = translated[i];
      const QString where =
          u"%1, section %2 (\"%3\" in English), is \"%4\""_s.arg(readme).arg(i + 1).arg(
              want.Heading, got.Heading);
      QVERIFY2(got.Level == want.Level, qPrintable(where + u": another level"_s));
      QVERIFY2(got.Pictures == want.Pictures,
               qPrintable(where + u": pictures "_s + got.Pictures.join(u' ') + u", not "_s +
                          want.Pictures.join(u' ')));
      QVERIFY2(got.Code == want.Code, qPrintable(where + u": other code"_s));
      QVERIFY2(
          got.TableRows == want.TableRows,
          qPrintable(where + u": %1 table rows, not %2"_s.arg(got.TableRows).arg(want.TableRows)));
    }
  }

  // Beside the program first (a build tree), then the data of an installed copy.
  void folderBesideOrInstalled_data() {
    QTest::addColumn<QString>("program"); // the program's folder under the temporary root
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("help");
    const QString installedData = u"usr/share/stempocards"_s;
    QTest::newRow("build tree") << u"build"_s << QStringList{u"build/help"_s} << u"build/help"_s;
    QTest::newRow("installed") << u"usr/bin"_s << QStringList{installedData + u"/help"_s}
                               << u"usr/share/stempocards/help"_s;
    QTest::newRow("installed with help beside")
        << u"usr/bin"_s << QStringList{installedData + u"/help"_s, u"usr/bin/help"_s}
        << u"usr/bin/help"_s;
    QTest::newRow("neither") << u"usr/bin"_s << QStringList() << u"usr/bin/help"_s;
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
