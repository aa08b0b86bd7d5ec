// SPDX-License-Identifier: GPL-3.0-or-later
#include "CatalogueFixture.h"
#include "TestMain.h"
#include "i18n/ULanguageNames.h"
#include "i18n/UMoCatalogue.h"
#include "i18n/UTranslate.h"

#include <QDir>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

using fixture::Install;
using fixture::Msgfmt;
using fixture::PoText;

// Checks the translation functions against small catalogues that the tests build and install in
// temporary locale folders. Rules that need no file, such as the order of the locale variables or
// the match in a language list, run from data tables. Lookups follow one path: point the locale
// directory at a folder, install catalogues, select a language, then translate and compare. The
// directory, the selected language and the warning callback are shared by the whole process, so a
// test sets up its own folder and language instead of relying on what an earlier one left.
Q_DECLARE_METATYPE(TLocaleVariables)

namespace {

QStringList Codes(std::initializer_list<const char *> codes) {
  QStringList list;
  for (const char *code : codes)
    list.append(QString::fromLatin1(code));
  return list;
}

// LC_ALL, LC_MESSAGES, LANG and LANGUAGE; empty is unset.
TLocaleVariables Vars(const char *all, const char *messages, const char *lang,
                      const char *language) {
  return {QString::fromLatin1(all), QString::fromLatin1(messages), QString::fromLatin1(lang),
          QString::fromLatin1(language)};
}

// The catalogue holds one message, "Close", so its translation shows which file answered a lookup.
QByteArray Catalogue(const QString &close) {
  return Msgfmt(PoText({{u"Close"_s, close}}));
}

} // namespace

class TestTranslate : public QObject {
  Q_OBJECT
  QStringList Warnings;
  // Every numbered locale folder lies in here and is removed together with the test object.
  QTemporaryDir Work;
  int Runs = 0;

  // A fresh, empty locale folder for each test.
  QString NewLocale() {
    // The counter rises before it is used, so the first folder is locale1 and no number comes back
    // within a run. Data rows get separate folders too, and no catalogue of an earlier row can
    // answer a later one.
    const QString path = Work.filePath(u"locale%1"_s.arg(++Runs));
    QDir().mkpath(path);
    SetLocaleDirectory(path);
    return path;
  }

private Q_SLOTS:
  // Qt Test runs this before the other tests, which is the only time the start-up language can be
  // seen: later tests select languages and nothing sets it back.
  void initTestCase() {
    // The test main sets LANG=C: the start-up language before anything selects one.
    QCOMPARE(CurrentLanguage(), u"C"_s);
    // The callback keeps a pointer to this object, so cleanupTestCase has to take it away again
    // before the object is gone.
    SetCatalogueWarning([this](const QString &message) { Warnings.append(message); });
  }
  // Runs before each test function and each data row, so a count of warnings covers the current
  // one alone.
  void init() { Warnings.clear(); }
  void cleanupTestCase() {
    SetCatalogueWarning({});
    SetLocaleDirectory(QString());
  }

  // The locale variables in the POSIX order, and LANGUAGE over them unless the locale is C.
  void startupLanguages_data() {
    QTest::addColumn<TLocaleVariables>("variables"); // LC_ALL, LC_MESSAGES, LANG, LANGUAGE
    // The locale to fall back on when no variable names one. It is passed in, so the rows do not
    // depend on the machine they run on.
    QTest::addColumn<QLocale>("system");
    QTest::addColumn<QStringList>("codes");
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    const QLocale c = QLocale::c();
    const auto lang = [](const char *value) { return Vars("", "", value, ""); };
    // The system locale is C here, so nl_NL can only come from LANG. The charset after the dot is
    // dropped.
    QTest::newRow("LANG with charset") << lang("nl_NL.UTF-8") << c << Codes({"nl_NL"});
    QTest::newRow("LANG before system") << lang("de_DE") << dutch << Codes({"de_DE"});
    // Everything from the dot on goes, the modifier with it: de_DE.UTF-8@euro becomes de_DE.
    // Without a charset, as in the next row, the modifier stays part of the code.
    QTest::newRow("charset and modifier") << lang("de_DE.UTF-8@euro") << dutch << Codes({"de_DE"});
    QTest::newRow("modifier kept") << lang("sr_RS@latin") << dutch << Codes({"sr_RS@latin"});
    QTest::newRow("C") << lang("C") << dutch << Codes({"C"});
    // An explicit C locale is an answer of its own: it does not fall through to the Dutch system
    // locale.
    QTest::newRow("C.UTF-8") << lang("C.UTF-8") << dutch << Codes({"C"});
    QTest::newRow("nothing set: system") << lang("") << dutch << Codes({"nl_NL"});
    QTest::newRow("Norwegian") << lang("") << QLocale(QLocale::NorwegianBokmal, QLocale::Norway)
                               << Codes({"nb_NO"});
    QTest::newRow("Brazilian") << lang("") << QLocale(QLocale::Portuguese, QLocale::Brazil)
                               << Codes({"pt_BR"});
    QTest::newRow("C locale") << lang("") << c << Codes({"C"});
    QTest::newRow("LC_ALL over all")
        << Vars("fr_FR.UTF-8", "de_DE", "nl_NL", "") << c << Codes({"fr_FR"});
    QTest::newRow("LC_MESSAGES over LANG")
        << Vars("", "de_DE.UTF-8", "nl_NL", "") << c << Codes({"de_DE"});
    QTest::newRow("empty LC_ALL counts as unset")
        << Vars("", "", "nl_NL", "") << c << Codes({"nl_NL"});
    QTest::newRow("LC_ALL=C over LANG") << Vars("C", "", "nl_NL", "") << c << Codes({"C"});
    // POSIX is handed on as written, not turned into C, and it too stops the search before LANG.
    QTest::newRow("LC_MESSAGES=POSIX over LANG")
        << Vars("", "POSIX", "nl_NL", "") << dutch << Codes({"POSIX"});
    // The list is split at the colons and each entry loses its charset. It replaces the locale:
    // nl_NL is not added after nl.
    QTest::newRow("LANGUAGE over the locale")
        << Vars("", "", "nl_NL.UTF-8", "fr:de_DE.UTF-8:nl") << c << Codes({"fr", "de_DE", "nl"});
    QTest::newRow("LANGUAGE's empty entries skipped")
        << Vars("de_DE", "", "", "::fr::") << c << Codes({"fr"});
    // An empty list left after skipping counts as no LANGUAGE at all, so LANG's de_DE is used.
    QTest::newRow("LANGUAGE of empty entries only")
        << Vars("", "", "de_DE", ":") << c << Codes({"de_DE"});
    // LANGUAGE needs a locale other than C, but that may be the system's: Dutch here lets fr
    // through, while the C system locale in the last row does not.
    QTest::newRow("LANGUAGE over the system locale")
        << Vars("", "", "", "fr") << dutch << Codes({"fr"});
    // The charset has to be dropped before the test for C, or C.UTF-8 would pass for a real locale
    // and LANGUAGE would win.
    QTest::newRow("LANGUAGE ignored in the C locale")
        << Vars("", "", "C.UTF-8", "fr:de") << dutch << Codes({"C"});
    QTest::newRow("LANGUAGE ignored under LC_ALL=C")
        << Vars("C", "", "nl_NL", "fr") << dutch << Codes({"C"});
    QTest::newRow("LANGUAGE ignored without any locale")
        << Vars("", "", "", "fr") << c << Codes({"C"});
  }
  void startupLanguages() {
    QFETCH(TLocaleVariables, variables);
    QFETCH(QLocale, system);
    QFETCH(QStringList, codes);
    // Both inputs are arguments, so the table needs no change to the environment; localeVariables
    // tests the reading of it.
    QCOMPARE(StartupLanguages(variables, system), codes);
  }

  // Of LANGUAGE's list, the first language the program can speak: English, or one with a
  // catalogue (by its two letters too).
  void startupLanguage_data() {
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<QString>("code");
    // The result is the candidate as given, not the folder that matched: nl_NL is found through nl
    // and stays nl_NL.
    QTest::newRow("one candidate") << Codes({"nl"}) << Codes({"nl_NL"}) << "nl_NL";
    // A lone candidate is returned even when nothing is installed for it.
    QTest::newRow("one candidate without a catalogue")
        << Codes({"nl"}) << Codes({"fr_FR"}) << "fr_FR";
    // fr has no folder, de_AT is found through de, and the search stops there, although nl has an
    // exact match later in the list.
    QTest::newRow("first with a catalogue")
        << Codes({"nl", "de"}) << Codes({"fr", "de_AT", "nl"}) << "de_AT";
    // When no candidate can be spoken the first one is the answer, not C; C is left for an empty
    // list.
    QTest::newRow("none with a catalogue") << Codes({"nl"}) << Codes({"fr", "it"}) << "fr";
    // English needs no catalogue, and a regional code such as en_GB counts as English, so the
    // installed nl further on is not reached.
    QTest::newRow("English first") << Codes({"nl"}) << Codes({"en_GB", "nl"}) << "en_GB";
    QTest::newRow("C first") << Codes({"nl"}) << Codes({"C", "nl"}) << "C";
    QTest::newRow("no candidate") << Codes({"nl"}) << QStringList() << "C";
  }
  void startupLanguage() {
    QFETCH(QStringList, folders);
    QFETCH(QStringList, candidates);
    QFETCH(QString, code);
    // This also sets the locale directory, which is where StartupLanguage finds out what is
    // installed.
    const QString locale = NewLocale();
    for (const QString &folder : folders)
      QVERIFY(Install(locale, folder, u"default"_s, Catalogue(folder)));
    QCOMPARE(StartupLanguage(candidates), code);
  }

  // The variables come from the environment as it is when asked.
  void localeVariables() {
    const char *const names[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    // An optional keeps a variable that was unset apart from one set to an empty value, so each
    // can be put back exactly as it was.
    QList<std::optional<QByteArray>> before;
    for (const char *name : names)
      before.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    qputenv("LC_ALL", "fr_FR.UTF-8");
    qputenv("LC_MESSAGES", "de_DE");
    qunsetenv("LANG");
    qputenv("LANGUAGE", "it:nl");
    // Read first, restored next, compared last: a failing QCOMPARE returns from the function at
    // once and would leave the changed variables to the tests that follow.
    const TLocaleVariables got = LocaleVariables();
    for (qsizetype i = 0; i < before.size(); ++i) {
      if (before[i])
        qputenv(names[i], *before[i]);
      else
        qunsetenv(names[i]);
    }
    // The values arrive raw, charset and colons included; StartupLanguages does the cutting. The
    // unset LANG compares equal to an empty string.
    QCOMPARE(got, Vars("fr_FR.UTF-8", "de_DE", "", "it:nl"));
  }

  // The last column is the name of the folder expected to answer, or "Close" itself where no
  // catalogue should be used.
  void lookupByFolder_data() {
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("close");
    QTest::newRow("exact") << QStringList{u"nl"_s} << "nl"
                           << "nl";
    QTest::newRow("two-letter fallback") << QStringList{u"nl"_s} << "nl_NL"
                                         << "nl";
    QTest::newRow("fallback with modifier") << QStringList{u"de"_s} << "de_DE@euro"
                                            << "de";
    QTest::newRow("region before language") << QStringList{u"de"_s, u"de_AT"_s} << "de_AT"
                                            << "de_AT";
    // A region without a folder goes to the plain language, never sideways: de_CH takes de and not
    // de_AT.
    QTest::newRow("other region falls back") << QStringList{u"de"_s, u"de_AT"_s} << "de_CH"
                                             << "de";
    QTest::newRow("case of folder") << QStringList{u"pt_BR"_s} << "pt_br"
                                    << "pt_BR";
    QTest::newRow("case of code") << QStringList{u"nl"_s} << "NL"
                                  << "nl";
    // With both spellings present the exact one wins. Where the file system ignores case, the
    // second install replaces the first and the expected answer is still pt_br.
    QTest::newRow("exact case first") << QStringList{u"pt_BR"_s, u"pt_br"_s} << "pt_br"
                                      << "pt_br";
    QTest::newRow("no such language") << QStringList{u"nl"_s} << "fr_FR"
                                      << "Close";
    // The short form needs two letters, so n does not match nl as a mere beginning.
    QTest::newRow("one letter") << QStringList{u"nl"_s} << "n"
                                << "Close";
    // A catalogue is installed under this very name and must still be left unused, because C
    // stands for the untranslated English texts.
    QTest::newRow("C is English") << QStringList{u"C"_s} << "C"
                                  << "Close";
    QTest::newRow("POSIX is English") << QStringList{u"POSIX"_s} << "POSIX"
                                      << "Close";
    // A code holding a path finds no catalogue and leaves the text in English.
    QTest::newRow("no way up") << QStringList{u"nl"_s} << "../nl"
                               << "Close";
  }
  void lookupByFolder() {
    QFETCH(QStringList, folders);
    QFETCH(QString, language);
    QFETCH(QString, close);
    const QString locale = NewLocale();
    // Each folder's catalogue translates "Close" into the folder's own name.
    for (const QString &folder : folders)
      QVERIFY(Install(locale, folder, u"default"_s, Catalogue(folder)));
    // Selecting comes after installing, since a catalogue once opened is kept until the next
    // selection.
    SelectLanguage(language);
    // The code is kept as requested, whichever folder answers: NL stays NL although the nl folder
    // is used.
    QCOMPARE(CurrentLanguage(), language);
    QCOMPARE(Translate(u"Close"_s), close);
    QCOMPARE(Translate(u"Not in the catalogue"_s), u"Not in the catalogue"_s);
    // A missing language or a missing entry is ordinary, not an error; warnings are for files that
    // exist but are refused.
    QVERIFY(Warnings.isEmpty());
  }

  // Each domain has its own file in the same language folder, and a text is looked up in its own
  // domain only. Translate uses the domain named default.
  void domains() {
    const QString locale = NewLocale();
    QVERIFY(Install(locale, u"nl"_s, u"default"_s, Msgfmt(PoText({{u"Close"_s, u"Sluiten"_s}}))));
    QVERIFY(
        Install(locale, u"nl"_s, u"languages"_s, Msgfmt(PoText({{u"Dutch"_s, u"Nederlands"_s}}))));
    SelectLanguage(u"nl"_s);
    QCOMPARE(TranslateInDomain(u"languages"_s, u"Dutch"_s), u"Nederlands"_s);
    QCOMPARE(Translate(u"Dutch"_s), u"Dutch"_s);
    QCOMPARE(TranslateInDomain(u"languages"_s, u"Close"_s), u"Close"_s);
    QCOMPARE(Translate(u"Close"_s), u"Sluiten"_s);
    QCOMPARE(TranslateInDomain(u"default"_s, u"Close"_s), u"Sluiten"_s);
    // No file exists for this domain: the text comes back unchanged, and the check at the end
    // shows that nothing was reported.
    QCOMPARE(TranslateInDomain(u"other"_s, u"Close"_s), u"Close"_s);
    // The header is the entry of the empty text; the empty text stays empty.
    QCOMPARE(TranslateInDomain(u"languages"_s, QString()), QString());
    QVERIFY(Warnings.isEmpty());
  }

  void noLocaleFolderIsEnglish() {
    SetLocaleDirectory(Work.filePath(u"does-not-exist"_s));
    SelectLanguage(u"nl_NL"_s);
    QCOMPARE(Translate(u"Close"_s), u"Close"_s);
    QCOMPARE(TranslateInDomain(u"languages"_s, u"Dutch"_s), u"Dutch"_s);
    // The list starts with an entry that must vanish: ListLanguages replaces its contents even
    // when there is no folder to read.
    QStringList codes{u"stale"_s};
    ListLanguages(u"default"_s, codes);
    QVERIFY(codes.isEmpty());
    QVERIFY(Warnings.isEmpty());
  }

  // An empty directory setting selects the default place again. Comparing as QDir compares folders
  // rather than the spelling of their paths.
  void besideTheProgramByDefault() {
    SetLocaleDirectory(QString());
    QCOMPARE(QDir(LocaleDirectory()), QDir(QCoreApplication::applicationDirPath() + u"/locale"_s));
  }

  // Made-up program folders: a build tree, an installed copy, and one that has both.
  void defaultLocaleDirectory_data() {
    QTest::addColumn<QStringList>("folders"); // made under a fresh root
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("locale");
    QTest::newRow("build tree") << QStringList{u"build/locale"_s} << "build"
                                << "build/locale";
    // The installed data is found one level up from the program: usr/bin leads to
    // usr/share/stempocards/locale.
    QTest::newRow("installed") << QStringList{u"usr/bin"_s, u"usr/share/stempocards/locale"_s}
                               << "usr/bin"
                               << "usr/share/stempocards/locale";
    QTest::newRow("beside the program wins")
        << QStringList{u"usr/bin/locale"_s, u"usr/share/stempocards/locale"_s} << "usr/bin"
        << "usr/bin/locale";
    // A bin folder that is no installation (~/bin) looks beside the program only.
    QTest::newRow("bin without data") << QStringList{u"home/bin"_s} << "home/bin"
                                      << "home/bin/locale";
  }
  void defaultLocaleDirectory() {
    QFETCH(QStringList, folders);
    QFETCH(QString, program);
    QFETCH(QString, locale);
    QTemporaryDir root;
    for (const QString &folder : folders)
      QVERIFY(QDir(root.path()).mkpath(folder));
    // The paths are compared as text, so the installed one must come back without a ".." left in
    // it.
    QCOMPARE(DefaultLocaleDirectory(root.filePath(program)), root.filePath(locale));
  }

  void catalogueOpenedOncePerSelection() {
    const QString locale = NewLocale();
    QVERIFY(Install(locale, u"nl"_s, u"default"_s, Catalogue(u"first"_s)));
    SelectLanguage(u"nl"_s);
    QCOMPARE(Translate(u"Close"_s), u"first"_s);
    // The new file lies on the disk now, but the catalogue opened by the first lookup goes on
    // answering.
    QVERIFY(Install(locale, u"nl"_s, u"default"_s, Catalogue(u"second"_s)));
    QCOMPARE(Translate(u"Close"_s), u"first"_s);
    // Selecting drops the opened catalogue even when the language is the same, so the next lookup
    // reads the new file.
    SelectLanguage(u"nl"_s);
    QCOMPARE(Translate(u"Close"_s), u"second"_s);
  }

  void refusedCatalogueReportedOnce() {
    const QString locale = NewLocale();
    // The entry itself is sound; only the charset named in the header is not UTF-8, and that alone
    // gets the whole file refused.
    QVERIFY(Install(locale, u"nl"_s, u"default"_s,
                    Msgfmt(PoText({{u"Close"_s, u"Sluiten"_s}}, u"ISO-8859-1"_s))));
    QVERIFY(
        Install(locale, u"nl"_s, u"languages"_s, Msgfmt(PoText({{u"Dutch"_s, u"Nederlands"_s}}))));
    QVERIFY(Install(locale, u"de"_s, u"default"_s, Msgfmt(PoText({{u"Close"_s, u"Schließen"_s}}))));
    SelectLanguage(u"nl"_s);
    QCOMPARE(Translate(u"Close"_s), u"Close"_s);
    QCOMPARE(Warnings.size(), 1);
    // The warning shows the path with the platform's own separators, so the expected path is
    // converted before the search.
    const QString file = QDir::toNativeSeparators(locale + u"/nl/LC_MESSAGES/default.mo"_s);
    QVERIFY2(Warnings[0].contains(file), qPrintable(Warnings[0]));
    QVERIFY2(Warnings[0].contains(RefusalText(TMoRefusal::NotUtf8)), qPrintable(Warnings[0]));
    QCOMPARE(Translate(u"Close"_s), u"Close"_s);
    // The other domain is unharmed.
    QCOMPARE(TranslateInDomain(u"languages"_s, u"Dutch"_s), u"Nederlands"_s);
    // Only the refused file's language stays English: a sound catalogue of another language
    // translates, and the refused one is neither used nor reported again.
    SelectLanguage(u"de"_s);
    QCOMPARE(Translate(u"Close"_s), u"Schließen"_s);
    // Reselecting reopens a sound catalogue, but a refusal is remembered across selections;
    // otherwise the count at the end would be 2.
    SelectLanguage(u"nl"_s);
    QCOMPARE(Translate(u"Close"_s), u"Close"_s);
    QCOMPARE(TranslateInDomain(u"languages"_s, u"Dutch"_s), u"Nederlands"_s);
    QCOMPARE(Warnings.size(), 1);
  }

  void brokenCatalogueReported() {
    const QString locale = NewLocale();
    // The data must be long enough to get past the length check, or the refusal would be TooShort
    // instead of BadMagic.
    QVERIFY(Install(locale, u"nl"_s, u"languages"_s,
                    QByteArray("not a catalogue at all, but long enough to have a magic")));
    SelectLanguage(u"nl"_s);
    QCOMPARE(TranslateInDomain(u"languages"_s, u"Dutch"_s), u"Dutch"_s);
    QCOMPARE(Warnings.size(), 1);
    QVERIFY2(Warnings[0].contains(RefusalText(TMoRefusal::BadMagic)), qPrintable(Warnings[0]));
    QVERIFY(Warnings[0].contains(u"languages.mo"_s));
  }

  void listLanguages() {
    const QString locale = NewLocale();
    const QByteArray mo = Catalogue(u"x"_s);
    QVERIFY(Install(locale, u"nl"_s, u"default"_s, mo));
    QVERIFY(Install(locale, u"nl"_s, u"languages"_s, mo));
    QVERIFY(Install(locale, u"de"_s, u"default"_s, mo));
    // This folder and the next differ in letter case only and must give the single code pt_br,
    // whether the file system keeps them as two folders or one.
    QVERIFY(Install(locale, u"pt_BR"_s, u"default"_s, mo));
    QVERIFY(Install(locale, u"PT_br"_s, u"default"_s, mo));
    // The next four entries must stay out of the default list: fr has the other domain only, es
    // has no file, it has a folder where the file should be, and the stray file lies outside any
    // language folder.
    QVERIFY(Install(locale, u"fr"_s, u"languages"_s, mo));
    QVERIFY(QDir().mkpath(locale + u"/es/LC_MESSAGES"_s));
    QVERIFY(QDir().mkpath(locale + u"/it/LC_MESSAGES/default.mo"_s));
    QFile stray(locale + u"/default.mo"_s);
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.close();

    QStringList codes{u"stale"_s};
    ListLanguages(u"default"_s, codes);
    // The file system's order: the order of the folders as the folder lists them unsorted.
    QStringList expected;
    // The expected order is taken from the folder itself, because it differs between file systems.
    // Lower case and the check for duplicates fold the two Brazilian folders into the place of the
    // first.
    for (const QString &folder :
         QDir(locale).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
      const QString code = folder.toLower();
      if (code != QLatin1String("fr") && code != QLatin1String("es") &&
          code != QLatin1String("it") && !expected.contains(code))
        expected.append(code);
    }
    QCOMPARE(codes, expected);
    // A fixed count, nl, de and pt_br, so that an error in building the expected list cannot hide
    // one in the code.
    QCOMPARE(codes.size(), 3);
    QVERIFY(codes.contains(u"pt_br"_s));

    ListLanguages(u"languages"_s, codes);
    // Only the members matter here, so sets are compared. The outer parentheses keep the comma
    // inside the braces from splitting the macro's arguments.
    QCOMPARE(QSet<QString>(codes.cbegin(), codes.cend()), (QSet<QString>{u"nl"_s, u"fr"_s}));
  }

  // The language list shows the language the program runs in: codes are listed in lower
  // case, the start-up language reads like nl_NL or C.
  void matchLanguage_data() {
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("index");
    const QStringList listed{u"en"_s, u"de"_s, u"nl"_s, u"pt_br"_s};
    QTest::newRow("exact code") << listed << u"nl"_s << 2;
    // The current code is compared without regard to case: pt_BR finds pt_br at index 3.
    QTest::newRow("another letter case") << listed << u"pt_BR"_s << 3;
    // de_AT is not listed, so its language de is tried and gives index 1.
    QTest::newRow("country to its language") << listed << u"de_AT"_s << 1;
    QTest::newRow("not installed is English") << listed << u"fr_FR"_s << 0;
    QTest::newRow("C is English") << listed << u"C"_s << 0;
    QTest::newRow("POSIX is English") << listed << u"POSIX"_s << 0;
    QTest::newRow("none is English") << listed << QString() << 0;
    // English is searched for, not assumed to be at index 0; without it in the list the result is
    // -1, as in the next row.
    QTest::newRow("English not first") << QStringList{u"de"_s, u"en"_s} << u"C"_s << 1;
    QTest::newRow("no English in the list") << QStringList{u"de"_s} << u"fr"_s << -1;
  }
  void matchLanguage() {
    QFETCH(QStringList, codes);
    QFETCH(QString, current);
    QFETCH(int, index);
    QCOMPARE(MatchLanguage(codes, current), qsizetype(index));
  }

  // The set drops duplicates, so equal sizes mean that no two refusals share a text. The list is
  // written by hand: a new TMoRefusal value is tested only once it is added here.
  void everyRefusalHasItsOwnText() {
    const QList<TMoRefusal> all = {TMoRefusal::Unreadable,
                                   TMoRefusal::TooLarge,
                                   TMoRefusal::TooShort,
                                   TMoRefusal::BadMagic,
                                   TMoRefusal::UnknownRevision,
                                   TMoRefusal::TableOutsideFile,
                                   TMoRefusal::StringOutsideFile,
                                   TMoRefusal::StringNotTerminated,
                                   TMoRefusal::StringsOverlap,
                                   TMoRefusal::OriginalsNotSorted,
                                   TMoRefusal::HashTableOutsideFile,
                                   TMoRefusal::NotUtf8};
    QSet<QString> texts;
    for (const TMoRefusal r : all) {
      QVERIFY(!RefusalText(r).isEmpty());
      texts.insert(RefusalText(r));
    }
    QCOMPARE(texts.size(), all.size());
  }

  void formatText_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("expected");
    const QStringList ab{u"a"_s, u"b"_s};
    QTest::newRow("in order") << u"%d of %s"_s << ab << u"a of b"_s;
    QTest::newRow("positional, swapped") << u"%2$s before %1$d"_s << ab << u"b before a"_s;
    // The first value is itself "%s". Scanning the result again would put x into it; the values
    // must go in during a single pass.
    QTest::newRow("a value is not scanned again")
        << u"%s and %s"_s << QStringList{u"%s"_s, u"x"_s} << u"%s and x"_s;
    // A placeholder without a value stays as written: the first %s takes a, while the second and
    // %3$s have nothing left.
    QTest::newRow("too few values") << u"%s, %s, %3$s"_s << QStringList{u"a"_s} << u"a, %s, %3$s"_s;
    // Unknown conversions use up no value, so a still goes to %s after %x. A double percent sign
    // is not reduced to one, and a lone one at the end stays.
    QTest::newRow("other conversions stay")
        << u"100%% %x %s %"_s << QStringList{u"a"_s} << u"100%% %x a %"_s;
  }
  void formatText() {
    QFETCH(QString, format);
    QFETCH(QStringList, values);
    QFETCH(QString, expected);
    QCOMPARE(FormatText(format, values), expected);
  }

  void webAddresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("https") << "https://stempocards.example.org/" << true;
    QTest::newRow("http with path") << "http://example.org/nl/index.html?x=1#top" << true;
    QTest::newRow("scheme in capitals") << "HTTPS://example.org/" << true;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    // This one has a host, so it is the scheme that gets it refused; two rows further on, ftp is
    // refused the same way.
    QTest::newRow("file on a host") << "file://server/share/x.exe" << false;
    QTest::newRow("mailto") << "mailto:someone@example.org" << false;
    QTest::newRow("ftp") << "ftp://example.org/" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("relative") << "index.html" << false;
    QTest::newRow("no scheme") << "//example.org/" << false;
    // The scheme is right but the host between the slashes is empty. Both are needed, which also
    // rules out the next row.
    QTest::newRow("no host") << "https:///path" << false;
    QTest::newRow("https without slashes") << "https:example.org" << false;
    QTest::newRow("space inside") << "https://exa mple.org/" << false;
    // The drive letter and its colon can read as a scheme, so having something before a colon is
    // not enough.
    QTest::newRow("a program") << "C:\\Windows\\notepad.exe" << false;
  }
  void webAddresses() {
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    QCOMPARE(IsWebAddress(address), accepted);
  }
};

// The class with Q_OBJECT is defined in this .cpp file, so its moc output has to be included here,
// after the class.
STEMPO_TEST_MAIN(TestTranslate)
#include "test_translate.moc"
