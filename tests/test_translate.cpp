// SPDX-License-Identifier: GPL-3.0-or-later
#include "CatalogueFixture.h"
#include "TestMain.h"
#include "i18n/ULanguageNames.h"
#include "i18n/UMoCatalogue.h"
#include "i18n/UTranslate.h"

#include <QDir>
#include <QSet>

using fixture::Install;
using fixture::Msgfmt;
using fixture::PoText;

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

QByteArray Catalogue(const QString &close) {
  return Msgfmt(PoText({{QStringLiteral("Close"), close}}));
}

} // namespace

class TestTranslate : public QObject {
  Q_OBJECT
  QStringList Warnings;
  QTemporaryDir Work;
  int Runs = 0;

  // A fresh, empty locale folder for each test.
  QString NewLocale() {
    const QString path = Work.filePath(QStringLiteral("locale%1").arg(++Runs));
    QDir().mkpath(path);
    SetLocaleDirectory(path);
    return path;
  }

private Q_SLOTS:
  void initTestCase() {
    // The test main sets LANG=C: the start-up language before anything selects one.
    QCOMPARE(CurrentLanguage(), QStringLiteral("C"));
    SetCatalogueWarning([this](const QString &message) { Warnings.append(message); });
  }
  void init() { Warnings.clear(); }
  void cleanupTestCase() {
    SetCatalogueWarning({});
    SetLocaleDirectory(QString());
  }

  // The locale variables in the POSIX order, and LANGUAGE over them unless the locale is C.
  void startupLanguages_data() {
    QTest::addColumn<TLocaleVariables>("variables"); // LC_ALL, LC_MESSAGES, LANG, LANGUAGE
    QTest::addColumn<QLocale>("system");
    QTest::addColumn<QStringList>("codes");
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    const QLocale c = QLocale::c();
    const auto lang = [](const char *value) { return Vars("", "", value, ""); };
    QTest::newRow("LANG with charset") << lang("nl_NL.UTF-8") << c << Codes({"nl_NL"});
    QTest::newRow("LANG before system") << lang("de_DE") << dutch << Codes({"de_DE"});
    QTest::newRow("charset and modifier") << lang("de_DE.UTF-8@euro") << dutch << Codes({"de_DE"});
    QTest::newRow("modifier kept") << lang("sr_RS@latin") << dutch << Codes({"sr_RS@latin"});
    QTest::newRow("C") << lang("C") << dutch << Codes({"C"});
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
    QTest::newRow("LC_MESSAGES=POSIX over LANG")
        << Vars("", "POSIX", "nl_NL", "") << dutch << Codes({"POSIX"});
    QTest::newRow("LANGUAGE over the locale")
        << Vars("", "", "nl_NL.UTF-8", "fr:de_DE.UTF-8:nl") << c << Codes({"fr", "de_DE", "nl"});
    QTest::newRow("LANGUAGE's empty entries skipped")
        << Vars("de_DE", "", "", "::fr::") << c << Codes({"fr"});
    QTest::newRow("LANGUAGE of empty entries only")
        << Vars("", "", "de_DE", ":") << c << Codes({"de_DE"});
    QTest::newRow("LANGUAGE over the system locale")
        << Vars("", "", "", "fr") << dutch << Codes({"fr"});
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
    QCOMPARE(StartupLanguages(variables, system), codes);
  }

  // Of LANGUAGE's list, the first language the program can speak: English, or one with a
  // catalogue (by its two letters too).
  void startupLanguage_data() {
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<QString>("code");
    QTest::newRow("one candidate") << Codes({"nl"}) << Codes({"nl_NL"}) << "nl_NL";
    QTest::newRow("one candidate without a catalogue")
        << Codes({"nl"}) << Codes({"fr_FR"}) << "fr_FR";
    QTest::newRow("first with a catalogue")
        << Codes({"nl", "de"}) << Codes({"fr", "de_AT", "nl"}) << "de_AT";
    QTest::newRow("none with a catalogue") << Codes({"nl"}) << Codes({"fr", "it"}) << "fr";
    QTest::newRow("English first") << Codes({"nl"}) << Codes({"en_GB", "nl"}) << "en_GB";
    QTest::newRow("C first") << Codes({"nl"}) << Codes({"C", "nl"}) << "C";
    QTest::newRow("no candidate") << Codes({"nl"}) << QStringList() << "C";
  }
  void startupLanguage() {
    QFETCH(QStringList, folders);
    QFETCH(QStringList, candidates);
    QFETCH(QString, code);
    const QString locale = NewLocale();
    for (const QString &folder : folders)
      QVERIFY(Install(locale, folder, QStringLiteral("default"), Catalogue(folder)));
    QCOMPARE(StartupLanguage(candidates), code);
  }

  // The variables come from the environment as it is when asked.
  void localeVariables() {
    const char *const names[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    QList<std::optional<QByteArray>> before;
    for (const char *name : names)
      before.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    qputenv("LC_ALL", "fr_FR.UTF-8");
    qputenv("LC_MESSAGES", "de_DE");
    qunsetenv("LANG");
    qputenv("LANGUAGE", "it:nl");
    const TLocaleVariables got = LocaleVariables();
    for (qsizetype i = 0; i < before.size(); ++i) {
      if (before[i])
        qputenv(names[i], *before[i]);
      else
        qunsetenv(names[i]);
    }
    QCOMPARE(got, Vars("fr_FR.UTF-8", "de_DE", "", "it:nl"));
  }

  void lookupByFolder_data() {
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("close");
    QTest::newRow("exact") << QStringList{QStringLiteral("nl")} << "nl"
                           << "nl";
    QTest::newRow("two-letter fallback") << QStringList{QStringLiteral("nl")} << "nl_NL"
                                         << "nl";
    QTest::newRow("fallback with modifier") << QStringList{QStringLiteral("de")} << "de_DE@euro"
                                            << "de";
    QTest::newRow("region before language")
        << QStringList{QStringLiteral("de"), QStringLiteral("de_AT")} << "de_AT"
        << "de_AT";
    QTest::newRow("other region falls back")
        << QStringList{QStringLiteral("de"), QStringLiteral("de_AT")} << "de_CH"
        << "de";
    QTest::newRow("case of folder") << QStringList{QStringLiteral("pt_BR")} << "pt_br"
                                    << "pt_BR";
    QTest::newRow("case of code") << QStringList{QStringLiteral("nl")} << "NL"
                                  << "nl";
    QTest::newRow("exact case first")
        << QStringList{QStringLiteral("pt_BR"), QStringLiteral("pt_br")} << "pt_br"
        << "pt_br";
    QTest::newRow("no such language") << QStringList{QStringLiteral("nl")} << "fr_FR"
                                      << "Close";
    QTest::newRow("one letter") << QStringList{QStringLiteral("nl")} << "n"
                                << "Close";
    QTest::newRow("C is English") << QStringList{QStringLiteral("C")} << "C"
                                  << "Close";
    QTest::newRow("POSIX is English") << QStringList{QStringLiteral("POSIX")} << "POSIX"
                                      << "Close";
    QTest::newRow("no way up") << QStringList{QStringLiteral("nl")} << "../nl"
                               << "Close";
  }
  void lookupByFolder() {
    QFETCH(QStringList, folders);
    QFETCH(QString, language);
    QFETCH(QString, close);
    const QString locale = NewLocale();
    // Each folder's catalogue translates "Close" into the folder's own name.
    for (const QString &folder : folders)
      QVERIFY(Install(locale, folder, QStringLiteral("default"), Catalogue(folder)));
    SelectLanguage(language);
    QCOMPARE(CurrentLanguage(), language);
    QCOMPARE(Translate(QStringLiteral("Close")), close);
    QCOMPARE(Translate(QStringLiteral("Not in the catalogue")),
             QStringLiteral("Not in the catalogue"));
    QVERIFY(Warnings.isEmpty());
  }

  void domains() {
    const QString locale = NewLocale();
    QVERIFY(Install(locale, QStringLiteral("nl"), QStringLiteral("default"),
                    Msgfmt(PoText({{QStringLiteral("Close"), QStringLiteral("Sluiten")}}))));
    QVERIFY(Install(locale, QStringLiteral("nl"), QStringLiteral("languages"),
                    Msgfmt(PoText({{QStringLiteral("Dutch"), QStringLiteral("Nederlands")}}))));
    SelectLanguage(QStringLiteral("nl"));
    QCOMPARE(TranslateInDomain(QStringLiteral("languages"), QStringLiteral("Dutch")),
             QStringLiteral("Nederlands"));
    QCOMPARE(Translate(QStringLiteral("Dutch")), QStringLiteral("Dutch"));
    QCOMPARE(TranslateInDomain(QStringLiteral("languages"), QStringLiteral("Close")),
             QStringLiteral("Close"));
    QCOMPARE(Translate(QStringLiteral("Close")), QStringLiteral("Sluiten"));
    QCOMPARE(TranslateInDomain(QStringLiteral("default"), QStringLiteral("Close")),
             QStringLiteral("Sluiten"));
    QCOMPARE(TranslateInDomain(QStringLiteral("other"), QStringLiteral("Close")),
             QStringLiteral("Close"));
    // The header is the entry of the empty text; the empty text stays empty.
    QCOMPARE(TranslateInDomain(QStringLiteral("languages"), QString()), QString());
    QVERIFY(Warnings.isEmpty());
  }

  void noLocaleFolderIsEnglish() {
    SetLocaleDirectory(Work.filePath(QStringLiteral("does-not-exist")));
    SelectLanguage(QStringLiteral("nl_NL"));
    QCOMPARE(Translate(QStringLiteral("Close")), QStringLiteral("Close"));
    QCOMPARE(TranslateInDomain(QStringLiteral("languages"), QStringLiteral("Dutch")),
             QStringLiteral("Dutch"));
    QStringList codes{QStringLiteral("stale")};
    ListLanguages(QStringLiteral("default"), codes);
    QVERIFY(codes.isEmpty());
    QVERIFY(Warnings.isEmpty());
  }

  void besideTheProgramByDefault() {
    SetLocaleDirectory(QString());
    QCOMPARE(QDir(LocaleDirectory()),
             QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/locale")));
  }

  // Made-up program folders: a build tree, an installed copy, and one that has both.
  void defaultLocaleDirectory_data() {
    QTest::addColumn<QStringList>("folders"); // made under a fresh root
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("locale");
    QTest::newRow("build tree") << QStringList{QStringLiteral("build/locale")} << "build"
                                << "build/locale";
    QTest::newRow("installed") << QStringList{QStringLiteral("usr/bin"),
                                              QStringLiteral("usr/share/stempocards/locale")}
                               << "usr/bin"
                               << "usr/share/stempocards/locale";
    QTest::newRow("beside the program wins")
        << QStringList{QStringLiteral("usr/bin/locale"),
                       QStringLiteral("usr/share/stempocards/locale")}
        << "usr/bin"
        << "usr/bin/locale";
    // A bin folder that is no installation (~/bin) looks beside the program only.
    QTest::newRow("bin without data") << QStringList{QStringLiteral("home/bin")} << "home/bin"
                                      << "home/bin/locale";
  }
  void defaultLocaleDirectory() {
    QFETCH(QStringList, folders);
    QFETCH(QString, program);
    QFETCH(QString, locale);
    QTemporaryDir root;
    for (const QString &folder : folders)
      QVERIFY(QDir(root.path()).mkpath(folder));
    QCOMPARE(DefaultLocaleDirectory(root.filePath(program)), root.filePath(locale));
  }

  void catalogueOpenedOncePerSelection() {
    const QString locale = NewLocale();
    QVERIFY(Install(locale, QStringLiteral("nl"), QStringLiteral("default"),
                    Catalogue(QStringLiteral("first"))));
    SelectLanguage(QStringLiteral("nl"));
    QCOMPARE(Translate(QStringLiteral("Close")), QStringLiteral("first"));
    QVERIFY(Install(locale, QStringLiteral("nl"), QStringLiteral("default"),
                    Catalogue(QStringLiteral("second"))));
    QCOMPARE(Translate(QStringLiteral("Close")), QStringLiteral("first"));
    SelectLanguage(QStringLiteral("nl"));
    QCOMPARE(Translate(QStringLiteral("Close")), QStringLiteral("second"));
  }

  void refusedCatalogueReportedOnce() {
    const QString locale = NewLocale();
    QVERIFY(Install(locale, QStringLiteral("nl"), QStringLiteral("default"),
                    Msgfmt(PoText({{QStringLiteral("Close"), QStringLiteral("Sluiten")}},
                                  QStringLiteral("ISO-8859-1")))));
    QVERIFY(Install(locale, QStringLiteral("nl"), QStringLiteral("languages"),
                    Msgfmt(PoText({{QStringLiteral("Dutch"), QStringLiteral("Nederlands")}}))));
    QVERIFY(Install(locale, QStringLiteral("de"), QStringLiteral("default"),
                    Msgfmt(PoText({{QStringLiteral("Close"), QStringLiteral("Schließen")}}))));
    SelectLanguage(QStringLiteral("nl"));
    QCOMPARE(Translate(QStringLiteral("Close")), QStringLiteral("Close"));
    QCOMPARE(Warnings.size(), 1);
    const QString file =
        QDir::toNativeSeparators(locale + QStringLiteral("/nl/LC_MESSAGES/default.mo"));
    QVERIFY2(Warnings[0].contains(file), qPrintable(Warnings[0]));
    QVERIFY2(Warnings[0].contains(RefusalText(TMoRefusal::NotUtf8)), qPrintable(Warnings[0]));
    QCOMPARE(Translate(QStringLiteral("Close")), QStringLiteral("Close"));
    // The other domain is unharmed.
    QCOMPARE(TranslateInDomain(QStringLiteral("languages"), QStringLiteral("Dutch")),
             QStringLiteral("Nederlands"));
    // Only the refused file's language stays English: a sound catalogue of another language
    // translates, and the refused one is neither used nor reported again.
    SelectLanguage(QStringLiteral("de"));
    QCOMPARE(Translate(QStringLiteral("Close")), QStringLiteral("Schließen"));
    SelectLanguage(QStringLiteral("nl"));
    QCOMPARE(Translate(QStringLiteral("Close")), QStringLiteral("Close"));
    QCOMPARE(TranslateInDomain(QStringLiteral("languages"), QStringLiteral("Dutch")),
             QStringLiteral("Nederlands"));
    QCOMPARE(Warnings.size(), 1);
  }

  void brokenCatalogueReported() {
    const QString locale = NewLocale();
    QVERIFY(Install(locale, QStringLiteral("nl"), QStringLiteral("languages"),
                    QByteArray("not a catalogue at all, but long enough to have a magic")));
    SelectLanguage(QStringLiteral("nl"));
    QCOMPARE(TranslateInDomain(QStringLiteral("languages"), QStringLiteral("Dutch")),
             QStringLiteral("Dutch"));
    QCOMPARE(Warnings.size(), 1);
    QVERIFY2(Warnings[0].contains(RefusalText(TMoRefusal::BadMagic)), qPrintable(Warnings[0]));
    QVERIFY(Warnings[0].contains(QStringLiteral("languages.mo")));
  }

  void listLanguages() {
    const QString locale = NewLocale();
    const QByteArray mo = Catalogue(QStringLiteral("x"));
    QVERIFY(Install(locale, QStringLiteral("nl"), QStringLiteral("default"), mo));
    QVERIFY(Install(locale, QStringLiteral("nl"), QStringLiteral("languages"), mo));
    QVERIFY(Install(locale, QStringLiteral("de"), QStringLiteral("default"), mo));
    QVERIFY(Install(locale, QStringLiteral("pt_BR"), QStringLiteral("default"), mo));
    QVERIFY(Install(locale, QStringLiteral("PT_br"), QStringLiteral("default"), mo));
    QVERIFY(Install(locale, QStringLiteral("fr"), QStringLiteral("languages"), mo));
    QVERIFY(QDir().mkpath(locale + QStringLiteral("/es/LC_MESSAGES")));
    QVERIFY(QDir().mkpath(locale + QStringLiteral("/it/LC_MESSAGES/default.mo")));
    QFile stray(locale + QStringLiteral("/default.mo"));
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.close();

    QStringList codes{QStringLiteral("stale")};
    ListLanguages(QStringLiteral("default"), codes);
    // The file system's order: the order of the folders as the folder lists them unsorted.
    QStringList expected;
    for (const QString &folder :
         QDir(locale).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
      const QString code = folder.toLower();
      if (code != QLatin1String("fr") && code != QLatin1String("es") &&
          code != QLatin1String("it") && !expected.contains(code))
        expected.append(code);
    }
    QCOMPARE(codes, expected);
    QCOMPARE(codes.size(), 3);
    QVERIFY(codes.contains(QStringLiteral("pt_br")));

    ListLanguages(QStringLiteral("languages"), codes);
    QCOMPARE(QSet<QString>(codes.cbegin(), codes.cend()),
             (QSet<QString>{QStringLiteral("nl"), QStringLiteral("fr")}));
  }

  // The language list shows the language the program runs in: codes are listed in lower
  // case, the start-up language reads like nl_NL or C.
  void matchLanguage_data() {
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("index");
    const QStringList listed{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("nl"),
                             QStringLiteral("pt_br")};
    QTest::newRow("exact code") << listed << QStringLiteral("nl") << 2;
    QTest::newRow("another letter case") << listed << QStringLiteral("pt_BR") << 3;
    QTest::newRow("country to its language") << listed << QStringLiteral("de_AT") << 1;
    QTest::newRow("not installed is English") << listed << QStringLiteral("fr_FR") << 0;
    QTest::newRow("C is English") << listed << QStringLiteral("C") << 0;
    QTest::newRow("POSIX is English") << listed << QStringLiteral("POSIX") << 0;
    QTest::newRow("none is English") << listed << QString() << 0;
    QTest::newRow("English not first")
        << QStringList{QStringLiteral("de"), QStringLiteral("en")} << QStringLiteral("C") << 1;
    QTest::newRow("no English in the list")
        << QStringList{QStringLiteral("de")} << QStringLiteral("fr") << -1;
  }
  void matchLanguage() {
    QFETCH(QStringList, codes);
    QFETCH(QString, current);
    QFETCH(int, index);
    QCOMPARE(MatchLanguage(codes, current), qsizetype(index));
  }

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
    const QStringList ab{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("in order") << QStringLiteral("%d of %s") << ab << QStringLiteral("a of b");
    QTest::newRow("positional, swapped")
        << QStringLiteral("%2$s before %1$d") << ab << QStringLiteral("b before a");
    QTest::newRow("a value is not scanned again")
        << QStringLiteral("%s and %s") << QStringList{QStringLiteral("%s"), QStringLiteral("x")}
        << QStringLiteral("%s and x");
    QTest::newRow("too few values")
        << QStringLiteral("%s, %s, %3$s") << QStringList{QStringLiteral("a")}
        << QStringLiteral("a, %s, %3$s");
    QTest::newRow("other conversions stay")
        << QStringLiteral("100%% %x %s %") << QStringList{QStringLiteral("a")}
        << QStringLiteral("100%% %x a %");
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
    QTest::newRow("file on a host") << "file://server/share/x.exe" << false;
    QTest::newRow("mailto") << "mailto:someone@example.org" << false;
    QTest::newRow("ftp") << "ftp://example.org/" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("relative") << "index.html" << false;
    QTest::newRow("no scheme") << "//example.org/" << false;
    QTest::newRow("no host") << "https:///path" << false;
    QTest::newRow("https without slashes") << "https:example.org" << false;
    QTest::newRow("space inside") << "https://exa mple.org/" << false;
    QTest::newRow("a program") << "C:\\Windows\\notepad.exe" << false;
  }
  void webAddresses() {
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    QCOMPARE(IsWebAddress(address), accepted);
  }
};

STEMPO_TEST_MAIN(TestTranslate)
#include "test_translate.moc"
