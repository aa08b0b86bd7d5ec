// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "TestMain.h"
#include "TestTools.h"
#include "classlist/UClassList.h"
#include "i18n/UInstallLayout.h"
#include "i18n/UTranslate.h"
#include "settings/TSettings.h"
#include "settings/UIniFile.h"
#include "util/UErrors.h"
#include "util/UTextEncoding.h"
#include "util/UUtilsStrings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// The face that a default font has after Load, which checks it against the installed ones:
// Verdana where it is installed, else DejaVu Sans (install-deps installs it).
QString loadedVerdana() {
  // The whole family name is compared without regard to case, but the spelling returned is the one
  // written here, so the tests compare against that.
  return QFontDatabase::families().contains(u"Verdana"_s, Qt::CaseInsensitive) ? u"Verdana"_s
                                                                               : u"DejaVu Sans"_s;
}

// Puts an environment variable back as it was when the test ends, pass or fail.
class TRestoreVariable {
public:
  // The flag and the value are read separately because qgetenv gives an empty array both for an
  // unset variable and for one set to nothing. The object has to be made before the test changes
  // the variable.
  explicit TRestoreVariable(const char *name)
      : Name(name)
      , Was(qEnvironmentVariableIsSet(name))
      , Value(qgetenv(name)) {}
  // A variable that was not set is removed again rather than left empty. The destructor also runs
  // when a failing QCOMPARE or QVERIFY returns from the test early, so one failure does not change
  // the environment of the tests after it.
  ~TRestoreVariable() {
    if (Was)
      qputenv(Name, Value);
    else
      qunsetenv(Name);
  }
  // A copy would restore the same variable a second time, possibly after another test has set it.
  TRestoreVariable(const TRestoreVariable &) = delete;
  TRestoreVariable &operator=(const TRestoreVariable &) = delete;

private:
  // The pointer is kept and not the text, so the name has to outlive the object; the tests pass
  // string literals.
  const char *Name;
  bool Was;
  QByteArray Value;
};

} // namespace

// Runs the settings code against real files in one temporary folder that all the tests share. The
// usual path is to write or save an INI file, load it with a second TSettings and compare the two,
// so that nothing held in memory can hide a value missing from the file. Slots ending in _data
// fill the rows for the slot of the same name, and init() takes away the INI file before each row.
// Tests that change the environment, the language or the shared settings object have to put them
// back themselves.
class TestSettingsStore : public QObject {
  Q_OBJECT

  QTemporaryDir Dir;

  QString iniPath() const { return Dir.filePath(u"StempoCards.ini"_s); }
  // The fields go in by position: the INI path, the command-line arguments and the path of the
  // program. Tests of the path rules leave the first one empty, so that TSettings works the path
  // out from the other two.
  TSettings::TEnvironment environment(const QStringList &arguments = {}) const {
    return {iniPath(), arguments, Dir.filePath(u"StempoCards"_s)};
  }
  // Gives settings loaded from a file with exactly these bytes. The old file goes first, so a test
  // may call this more than once, and each call replaces the file of the one before.
  TSettings loaded(const QByteArray &file, const QStringList &arguments = {}) {
    QFile::remove(iniPath());
    // QVERIFY cannot be used here, since it returns without a value on failure and this function
    // has to return one; qFatal ends the run instead.
    if (!WriteFile(iniPath(), file))
      qFatal("cannot write the settings file");
    TSettings settings(environment(arguments));
    settings.Load();
    return settings;
  }
  // A picture of a black and a white opaque pixel.
  QString picture() const {
    // PNG loses nothing, so the two pixel values come back exactly and the blended results can be
    // compared to the digit. Each call writes the same file again.
    const QString name = Dir.filePath(u"picture.png"_s);
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(1, 0, qRgb(255, 255, 255));
    image.save(name);
    return name;
  }

private Q_SLOTS:
  // Qt Test calls this before each test and each data row. It removes a file only; a test that
  // makes a folder of this name has to remove it itself.
  void init() { QFile::remove(iniPath()); }

  void defaultsWithoutFile() {
    TSettings settings(environment());
    settings.Load();
    QCOMPARE(FontToText(settings.HeaderFont), loadedVerdana() + u",1,0,12,0"_s);
    QCOMPARE(FontToText(settings.NumberFont), loadedVerdana() + u",1,0,20,0"_s);
    QCOMPARE(settings.HeaderText, (QStringList{u"Stempo Card"_s, u"Schoolname"_s, QString(),
                                               u"Name:"_s, QString(), u"____________"_s}));
    QCOMPARE(settings.FrontMoveX, 0);
    QCOMPARE(settings.FrontMoveY, 0);
    QCOMPARE(settings.BackMoveX, 0);
    QCOMPARE(settings.BackMoveY, 0);
    QCOMPARE(settings.Opacity, 20);
    QCOMPARE(settings.ImageName, QString());
    QVERIFY(settings.BackgroundBitmap.isNull());
    // Load only reads: a missing file gives the defaults and is not created.
    QVERIFY(!QFile::exists(iniPath()));
  }

  // The first run (no file) and the run after the first save draw with the same face,
  // the one the system really uses for it.
  void sameFaceWithAndWithoutFile() {
    TSettings first(environment());
    first.Load();
    first.Save();
    TSettings again(environment());
    again.Load();
    for (const auto &[before, after] : {std::pair{first.HeaderFont, again.HeaderFont},
                                        std::pair{first.NumberFont, again.NumberFont}}) {
      QCOMPARE(FontToText(after), FontToText(before));
      // QFontInfo tells which face the system really draws with. Equal names alone would not show
      // that a missing face had been replaced by another one.
      QCOMPARE(QFontInfo(after.ToQFont()).family(), QFontInfo(before.ToQFont()).family());
      QCOMPARE(QFontInfo(before.ToQFont()).family(), loadedVerdana());
    }
  }

  // The keys exist but stand in [Other], so neither 90 nor 5 may reach the settings and the result
  // has to equal an object with the defaults.
  void noSettingsSection() {
    const TSettings settings =
        loaded("[Other]\nHeaderFont=Foo,0,255,14,3\nOpacity=90\nFrontMoveX=5\n");
    TSettings expected(environment());
    // The expected object is never loaded, so the faces that Load would have put in are set by
    // hand.
    expected.HeaderFont.Name = loadedVerdana();
    expected.NumberFont.Name = loadedVerdana();
    // The key is taken over from the loaded object, so that it cannot be what makes the two
    // differ.
    expected.MachineKey = settings.MachineKey;
    QVERIFY(settings == expected);
  }

  // A file the user names (to open, to load from the command line, to save as) is a
  // settings file when it is empty or has the section, in any encoding the file may have.
  // Anything else, a class list or a picture picked by mistake, is neither read nor written.
  void namedFileMustBeASettingsFile_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("settingsFile");
    QByteArray png;
    {
      // The block ends the buffer, which writes into png, before the bytes are put into a row.
      QBuffer buffer(&png);
      QVERIFY(buffer.open(QIODevice::WriteOnly));
      QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG");
    }
    const QString section = u"[Settings]\r\nOpacity=31\r\n"_s;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("blank lines") << QByteArray("\r\n \t\n\n") << true;
    QTest::newRow("UTF-8 mark alone") << QByteArray("\xEF\xBB\xBF") << true;
    QTest::newRow("UTF-8 with its mark") << "\xEF\xBB\xBF" + section.toUtf8() << true;
    QTest::newRow("UTF-8 without its mark")
        << QByteArray("[Settings]\nImageName_Portable=M\xC3\xBCller.png\nOpacity=31\n") << true;
    QTest::newRow("UTF-16LE") << Utf16(section) << true;
    QTest::newRow("UTF-16BE") << Utf16(section, true) << true;
    QTest::newRow("UTF-16 mark alone") << QByteArray("\xFF\xFE") << true;
    // The byte E9 followed by a line end is not valid UTF-8, so this file has to be read as
    // Windows-1252. It also shows that the section name is matched without regard to case and need
    // not come first.
    QTest::newRow("Windows-1252, section in small letters")
        << QByteArray("[Other]\nA=Caf\xE9\n[settings]\nOpacity=31\n") << true;
    QTest::newRow("class list") << QByteArray("Name;Group\r\nAnna;5b\r\nBram;5b\r\n") << false;
    QTest::newRow("picture") << png << false;
    QTest::newRow("another program's INI file") << QByteArray("[Other]\nOpacity=31\n") << false;
    // Cutting two bytes takes the byte order mark away. Without it the text is not recognised as
    // UTF-16, so no section is found.
    QTest::newRow("UTF-16 without its mark") << Utf16(section).mid(2) << false;
  }
  // Each row goes through a strict Load and then a SaveAs onto the same file. Both have to succeed
  // for a settings file and throw TUserError for anything else, so each try block checks the flag
  // after the call and each catch block checks the opposite.
  void namedFileMustBeASettingsFile() {
    QFETCH(QByteArray, file);
    QFETCH(bool, settingsFile);
    const QString path = Dir.filePath(u"named.ini"_s);
    QVERIFY(WriteFile(path, file));
    TSettings::TEnvironment named = environment();
    named.IniPath = path;
    // Strict makes Load throw for a file that is not a settings file; without it such content
    // simply gives the defaults, as badFiles() shows.
    named.Strict = true;
    TSettings opened(named);
    const QString notSettings =
        u"The file %1 is not a settings file: it has no [Settings] section, and it "
        "is not empty."_s.arg(QDir::toNativeSeparators(path));
    try {
      opened.Load();
      QVERIFY2(settingsFile, "read as settings");
      // The accepted rows either hold Opacity=31 or hold no keys at all, and then the default of
      // 20 stays. The file is decoded first, because in UTF-16 the text cannot be found among the
      // raw bytes.
      QCOMPARE(opened.Opacity, DecodeText(file).Text.contains(u"Opacity=31") ? 31 : 20);
    } catch (const TUserError &error) {
      QVERIFY2(!settingsFile, qPrintable(error.Message));
      QCOMPARE(error.Message, notSettings);
    }
    // Saving into it: the same file, or any settings saved as it.
    TSettings saving = loaded("[Settings]\nOpacity=45\n");
    try {
      saving.SaveAs(path);
      QVERIFY2(settingsFile, "saved into a file that is no settings file");
      TSettings again(named);
      again.Load();
      QCOMPARE(again.Opacity, 45);
    } catch (const TUserError &error) {
      QVERIFY2(!settingsFile, qPrintable(error.Message));
      // The refusal starts with the same sentence as for loading; its full stop is cut off so that
      // the text can go on after a semicolon.
      QCOMPARE(error.Message, notSettings.chopped(1) +
                                  u"; nothing was written.\nThe changes are kept "
                                  "until the program closes."_s);
      // A refused SaveAs leaves the file as it was, and the settings go on pointing at their old
      // file, so that a later Save does not go to the refused one.
      QCOMPARE(ReadFile(path), file);
      QCOMPARE(saving.IniPath(), iniPath());
    }
  }

  void values_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("frontMoveX");
    QTest::addColumn<int>("opacity");
    QTest::newRow("hex") << QByteArray("FrontMoveX=0x0A") << 10 << 20;
    QTest::newRow("letters") << QByteArray("FrontMoveX=abc") << 0 << 20;
    QTest::newRow("negative") << QByteArray("FrontMoveX=-15") << -15 << 20;
    // Load keeps a percentage that is out of range, so a save does not change it; the clamping
    // happens when the picture is blended, as background() checks.
    QTest::newRow("opacity kept unclamped") << QByteArray("Opacity=150") << 0 << 150;
    QTest::newRow("first of two keys") << QByteArray("Opacity=30\nopacity=40") << 0 << 30;
    QTest::newRow("quoted") << QByteArray("Opacity=\"35\"") << 0 << 35;
    // The row brings its own section header, which ends [Settings]. Opacity=30 therefore belongs
    // to [Other] and the default of 20 stays.
    QTest::newRow("key of another section") << QByteArray("[Other]\nOpacity=30") << 0 << 20;
  }
  void values() {
    QFETCH(QByteArray, line);
    QFETCH(int, frontMoveX);
    QFETCH(int, opacity);
    const TSettings settings = loaded("[Settings]\n" + line + "\n");
    QCOMPARE(settings.FrontMoveX, frontMoveX);
    QCOMPARE(settings.Opacity, opacity);
  }

  // A complete font text is taken over as it stands. In the second one the four numbers cannot be
  // read and keep the defaults 1,0,20,0, while the face Foo, which is not installed, is replaced
  // by Arial and not by the default face.
  void fontsRead() {
    const TSettings settings =
        loaded("[Settings]\nHeaderFont=Arial,0,255,14,3\nNumberFont=Foo,x,y,z,w\n");
    QCOMPARE(FontToText(settings.HeaderFont), u"Arial,0,255,14,3"_s);
    QCOMPARE(FontToText(settings.NumberFont), u"Arial,1,0,20,0"_s);
  }

  // Too few fields change nothing, but the face kept is still checked, so that saving
  // and loading again does not change it.
  void shortFontText() {
    // Three fields are given where five are needed, so none is used: neither the face Foo nor the
    // colour 255 may show up in the result.
    TSettings settings = loaded("[Settings]\nHeaderFont=Foo,1,255\n");
    QCOMPARE(settings.HeaderFont.Name, loadedVerdana());
    QCOMPARE(settings.HeaderFont.Color, 0);
    settings.Save();
    TSettings again(environment());
    again.Load();
    QVERIFY(again == settings);
  }

  // A key with an empty value means no header lines, which is not the same as a missing key, for
  // which Load gives the default lines.
  void emptyHeaderText() {
    TSettings settings = loaded("[Settings]\nHeaderText=\n");
    QCOMPARE(settings.HeaderText, QStringList());
    settings.Save();
    // The empty key has to be written, or the next Load would bring the default lines back. The
    // line ends on both sides make sure that the whole line is matched.
    QVERIFY(ReadFile(iniPath()).contains("\nHeaderText=\n"));
    TSettings again(environment());
    again.Load();
    QCOMPARE(again.HeaderText, QStringList());
  }

  // Header lines that are the defaults of the language in use are saved as no key, so that
  // the next start shows its own; a file's lines mean what they say, also when they are the
  // defaults of another language (as every file written before had them).
  void defaultHeaderLines_data() {
    QTest::addColumn<QByteArray>("header"); // the file's HeaderText line; empty: none
    QTest::addColumn<QString>("language");  // of the load and the save
    QTest::addColumn<QString>("firstLine"); // the first line loaded
    QTest::addColumn<bool>("keyKept");
    // The text is made with EncodeHeaderText, as a saved file would hold it, so the rows do not
    // depend on how the lines are packed into one value.
    const QByteArray english =
        "HeaderText=" + EncodeHeaderText({u"Stempo Card"_s, u"Schoolname"_s, QString(), u"Name:"_s,
                                          QString(), u"____________"_s})
                            .toUtf8();
    QTest::newRow("no key, German") << QByteArray() << "de"
                                    << "Stempelkarte" << false;
    QTest::newRow("English defaults of an older save, English") << english << "C"
                                                                << "Stempo Card" << false;
    // The same lines are the defaults in English but not in German. Dropping the key here would
    // turn the user's English card into a German one at the next start.
    QTest::newRow("English defaults of an older save, German") << english << "de"
                                                               << "Stempo Card" << true;
    QTest::newRow("lines of the user's")
        << "HeaderText=" + EncodeHeaderText({u"Groep 5b"_s}).toUtf8() << "de"
        << "Groep 5b" << true;
  }
  void defaultHeaderLines() {
    QFETCH(QByteArray, header);
    QFETCH(QString, language);
    QFETCH(QString, firstLine);
    QFETCH(bool, keyKept);
    SetLocaleDirectory(ShippedLocaleDir());
    // The folder of the translations has to be set before the language is selected, and both
    // before the load, since the default lines are taken in the language in use at that moment.
    SelectLanguage(language);
    // The language is shared by the whole program, and other tests compare English texts, so it
    // goes back to English however this test ends.
    const auto english = qScopeGuard([] { SelectLanguage(u"C"_s); });
    TSettings settings = loaded("[Settings]\n" + header + "\nOpacity=30\n");
    QCOMPARE(settings.HeaderText.first(), firstLine);
    settings.Save();
    // The file is read directly with TIniFile, because a TSettings would fill in the defaults and
    // hide whether the key is there.
    const TIniFile file(iniPath(), u"Settings"_s, {u"HeaderText"_s});
    QCOMPARE(file.Value(u"HeaderText"_s).has_value(), keyKept);
    // The second load still runs in the language of the row, so a key that was left out gives the
    // same lines again.
    TSettings again(environment());
    again.Load();
    QCOMPARE(again.HeaderText, settings.HeaderText);
  }

  void headerLinesSurvive_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("Unicode") << QStringList{u"Карточка"_s, u"Σχολείο"_s, u"印章卡"_s, QString()};
    QTest::newRow("long Latin line") << QStringList{QString(3000, u'x'), u"y"_s};
    QTest::newRow("long Chinese line") << QStringList{QString(3000, u'\u5370')};
    QTest::newRow("quotes and TAB") << QStringList{u"\"a\"\tb"_s};
    // A list with one empty line has to stay different from a list without lines, which
    // emptyHeaderText() covers.
    QTest::newRow("one empty line") << QStringList{QString()};
  }
  void headerLinesSurvive() {
    QFETCH(QStringList, lines);
    TSettings settings(environment());
    settings.HeaderText = lines;
    settings.Save();
    TSettings again(environment());
    again.Load();
    QCOMPARE(again.HeaderText, lines);
  }

  // The class list comes back name for name in any script, and an emptied list stays empty.
  void classListSurvives() {
    const QStringList names{u"Zoë van 't Hof"_s, u"Дмитрий Иванов"_s, u"فاطمة الزهراء"_s,
                            u"王小明"_s, u"Mia \"Mimi\" 😀 Jansen"_s};
    TSettings settings(environment());
    settings.ClassList = names;
    settings.Save();
    TSettings again(environment());
    again.Load();
    QCOMPARE(again.ClassList, names);
    // An empty list has to replace the names already in the file; if Save left the old ones there,
    // they would come back at the next start.
    again.ClassList.clear();
    again.Save();
    TSettings emptied(environment());
    emptied.Load();
    QCOMPARE(emptied.ClassList, QStringList());
    QVERIFY(emptied == again);
  }

  // A settings file holds no longer class list than an import makes: of a longer one, the
  // first MaxClassListNames names are read, cleaned as an import cleans them.
  void classListIsBounded() {
    // The empty name and the blank one are dropped, and the direction marks around Anna are taken
    // off, so only one of these three takes a place in the list.
    QStringList names{QString(), u"\u202EAnna\u202C"_s, u"  "_s};
    for (int i = 0; i < MaxClassListNames + 5; ++i)
      names << u"Pupil %1"_s.arg(i);
    TSettings settings(environment());
    settings.ClassList = names;
    settings.Save();
    TSettings again(environment());
    again.Load();
    QCOMPARE(again.ClassList.size(), MaxClassListNames);
    QCOMPARE(again.ClassList.first(), u"Anna"_s);
    // Anna has the first place and the pupils count from 0, so they fill the other
    // MaxClassListNames - 1 places. With a limit of 10 that would be Anna and Pupil 0 to Pupil 8,
    // and 8 is 10 - 2.
    QCOMPARE(again.ClassList.last(), u"Pupil %1"_s.arg(MaxClassListNames - 2));
  }

  // The printers' ways of taking the stack back are kept with the other settings.
  void stackTurnsSurvive() {
    TSettings settings(environment());
    settings.StackTurns.insert(u"Lehrerzimmer"_s, {{true, true}, true, true});
    settings.Save();
    TSettings again(environment());
    again.Load();
    QCOMPARE(again.StackTurns, settings.StackTurns);
  }

  // The switch is the whole word after one slash or one dash, in any case and at any place among
  // the arguments. Two dashes, no sign, or a longer word do not count.
  void portableSwitch_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("portable");
    QTest::newRow("/portable") << QStringList{u"/portable"_s} << true;
    QTest::newRow("-Portable") << QStringList{u"-Portable"_s} << true;
    QTest::newRow("/PORTABLE") << QStringList{u"/PORTABLE"_s} << true;
    QTest::newRow("after another") << QStringList{u"x"_s, u"-portable"_s} << true;
    QTest::newRow("--portable") << QStringList{u"--portable"_s} << false;
    QTest::newRow("bare portable") << QStringList{u"portable"_s} << false;
    QTest::newRow("/portables") << QStringList{u"/portables"_s} << false;
    QTest::newRow("slash alone") << QStringList{u"/"_s} << false;
    QTest::newRow("none") << QStringList() << false;
  }
  // The file holds a picture for the portable key and one for this computer and user, so the
  // picture that is loaded shows which key was used.
  void portableSwitch() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, portable);
    // The key is worked out when the test runs, because it depends on the computer and the user
    // the test runs under.
    const QByteArray machine = MachineKeyOf(ComputerName(), UserName()).toUtf8();
    TSettings settings = loaded(
        "[Settings]\nImageName_Portable=/p.png\nImageName_" + machine + "=/m.png\n", arguments);
    QCOMPARE(settings.Portable, portable);
    QCOMPARE(settings.GetMachineKey(), portable ? u"Portable"_s : QString::fromUtf8(machine));
    QCOMPARE(settings.ImageName, portable ? u"/p.png"_s : u"/m.png"_s);
  }

  void machineKeyCut_data() {
    QTest::addColumn<QString>("computer");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("key");
    // Twenty letters and the slash make 21 units, which leaves 19 of the 40 for the user name.
    const QString c20(20, u'c');
    QTest::newRow("short") << "PC"
                           << "ann"
                           << "PC/ann";
    QTest::newRow("exactly 40") << c20 << QString(19, u'u') << c20 + u'/' + QString(19, u'u');
    // The parts come to 20 + 1 + 20 = 41 units, so the last letter of the user name falls away.
    QTest::newRow("41 cut to 40") << c20 << QString(20, u'u') << c20 + u'/' + QString(19, u'u');
    // The parts before the emoji come to 20 + 1 + 18 = 39 units. The emoji is a surrogate pair and
    // would take units 40 and 41, so a plain cut would leave half of it; the whole pair is dropped
    // and the key has 39 units.
    QTest::newRow("pair across the cut")
        << c20 << QString(18, u'u') + u"\U0001F600x"_s << c20 + u'/' + QString(18, u'u');
    // Here 20 + 1 + 17 = 38 units come first, so the pair takes 39 and 40 and stays whole; only
    // the x after it is cut.
    QTest::newRow("pair ending at the cut") << c20 << QString(17, u'u') + u"\U0001F600x"_s
                                            << c20 + u'/' + QString(17, u'u') + u"\U0001F600"_s;
    QTest::newRow("empty computer name") << ""
                                         << "Unknown"
                                         << "/Unknown";
  }
  void machineKeyCut() {
    QFETCH(QString, computer);
    QFETCH(QString, user);
    QFETCH(QString, key);
    QCOMPARE(MachineKeyOf(computer, user), key);
    // The size counts UTF-16 units and not characters, so an emoji counts as two.
    QVERIFY(MachineKeyOf(computer, user).size() <= 40);
  }

  void imageKeyWrittenAsRead() {
    TSettings settings(environment());
    settings.ImageName = u"/pictures/x.png"_s;
    settings.Save();
    const QString key = settings.GetMachineKey();
    QCOMPARE(key, MachineKeyOf(ComputerName(), UserName()));
    // The key stands in the file with its slash as it is, and a plain path is written without
    // quotes.
    QVERIFY(ReadFile(iniPath()).contains("\nImageName_" + key.toUtf8() + "=/pictures/x.png\n"));
    TSettings again(environment());
    again.Load();
    QCOMPARE(again.ImageName, settings.ImageName);
  }

  void saveThenLoadGivesTheSameFields() {
    TSettings settings(environment({u"/portable"_s}));
    TextToFont(u"Arial,0,255,14,3"_s, settings.HeaderFont);
    settings.NumberFont.Name = u"Arial"_s; // a face Load keeps
    settings.NumberFont.Size = 33;
    settings.FrontMoveX = -7;
    settings.FrontMoveY = 8;
    settings.BackMoveX = 2147483647;
    // The smallest int is written as a subtraction because the literal 2147483648 does not fit an
    // int, which would give the expression a wider type.
    settings.BackMoveY = -2147483647 - 1;
    settings.Opacity = 55;
    // Blanks at both ends and quotes inside are what a plain INI value would lose, since reading
    // takes off surrounding quotes, as the quoted row of values() shows. The save has to write the
    // name so that all of them come back.
    settings.ImageName = u"  /a path/with \"quotes\" and blanks  "_s;
    settings.GetMachineKey();
    settings.Save();
    TSettings again(environment({u"/portable"_s}));
    again.Load();
    QVERIFY(again == settings);
  }

  // What the program does not own survives byte for byte, CRLF included.
  void otherContentPreserved() {
    // The section name is in small letters, one picture key belongs to another computer, and one
    // line has no equals sign. Save has to find its section all the same and leave each of these
    // lines as it is.
    const QByteArray head = "; shared by the lab\r\n[Other]\r\nKey = Value, with commas\r\n\r\n"
                            "[settings]\r\nHeaderFont=Arial,0,255,14,3\r\n"
                            "ImageName_LAB1/ann=C:\\Pictures\\a.png\r\nno equals sign\r\n"
                            "Opacity=40\r\n";
    // The blank line and the comment belong to what follows the section, so new keys have to go in
    // before them. The last line has no line end, and none may be added.
    const QByteArray tail = "\r\n; about zeta\r\n[Zeta]\r\nz=1";
    TSettings settings = loaded(head + tail, {u"-portable"_s});
    QCOMPARE(settings.Opacity, 40);
    settings.Save();
    // Only the missing keys are added, after the last line of the section and with the CRLF of the
    // file. Header lines are not among them because they are still the defaults, and nothing is
    // written for the empty class list either.
    const QByteArray added = "NumberFont=" + FontToText(settings.NumberFont).toUtf8() +
                             "\r\nFrontMoveX=0\r\nFrontMoveY=0\r\nBackMoveX=0\r\nBackMoveY=0\r\n"
                             "ImageName_Portable=\r\n";
    QCOMPARE(ReadFile(iniPath()), head + added + tail);
  }

  // E9 followed by a space is not valid UTF-8, so the bytes are read as Windows-1252 and the
  // accented letters come out right.
  void windows1252File() {
    const TSettings settings = loaded(
        "[Settings]\r\nImageName_Portable=C:\\Bilder\\Caf\xE9 M\xFCller.png\r\n", {u"/portable"_s});
    QCOMPARE(settings.ImageName, u"C:\\Bilder\\Caf\u00E9 M\u00FCller.png"_s);
  }

  void background_data() {
    QTest::addColumn<int>("opacity");
    QTest::addColumn<int>("black");
    QTest::addColumn<int>("white");
    // White ends at 254 at each opacity, and black moves from 254 at 0 % to 0 at 100 %. The
    // lightest result is therefore 254 and not 255.
    QTest::newRow("50 %") << 50 << 128 << 254;
    QTest::newRow("100 %") << 100 << 0 << 254;
    QTest::newRow("0 %") << 0 << 254 << 254;
    QTest::newRow("150 % clamps to 255") << 150 << 0 << 254;
    QTest::newRow("-20 % clamps to 0") << -20 << 254 << 254;
    // The largest int would overflow in an int multiplication on the way from per cent to a byte;
    // the result has to be that of 100 %.
    QTest::newRow("huge") << 2147483647 << 0 << 254;
  }
  void background() {
    QFETCH(int, opacity);
    QFETCH(int, black);
    QFETCH(int, white);
    const QString name = picture();
    // Load reads the picture as well and blends it with the opacity from the same file, so no
    // ReloadBackground is needed here.
    TSettings settings = loaded("[Settings]\nOpacity=" + QByteArray::number(opacity) +
                                    "\nImageName_Portable=" + name.toUtf8() + "\n",
                                {u"/portable"_s});
    QCOMPARE(settings.BackgroundBitmap.size(), QSize(2, 1));
    QCOMPARE(settings.BackgroundBitmap.format(), QImage::Format_ARGB32);
    QCOMPARE(settings.BackgroundBitmap.pixel(0, 0), qRgba(black, black, black, 255));
    QCOMPARE(settings.BackgroundBitmap.pixel(1, 0), qRgba(white, white, white, 255));
  }

  // ReloadBackground has to drop the old picture when the file is gone, not go on showing it. A
  // folder in place of a file gives no picture either, and neither case throws.
  void deletedPicture() {
    TSettings settings(environment());
    settings.ImageName = picture();
    settings.ReloadBackground();
    QVERIFY(!settings.BackgroundBitmap.isNull());
    QVERIFY(QFile::remove(settings.ImageName));
    settings.ReloadBackground();
    QVERIFY(settings.BackgroundBitmap.isNull());
    settings.ImageName = Dir.path();
    settings.ReloadBackground();
    QVERIFY(settings.BackgroundBitmap.isNull());
  }

  // Files that are not settings files give the defaults, as an empty one does.
  void badFiles_data() {
    QTest::addColumn<QByteArray>("file");
    QByteArray binary;
    // 7919 is odd, so each run of 256 steps gives every byte value once in a mixed order. The
    // bytes are the same in each run of the test, and a failure can be repeated.
    for (int i = 0; i < 4096; ++i)
      binary += char((i * 7919) % 256);
    QTest::newRow("binary") << binary;
    QTest::newRow("NUL bytes") << QByteArray(1000, '\0');
    // The length is given because the constructor would otherwise stop at the NUL. The literal is
    // split after the NUL because digits right behind it would be read as part of the same octal
    // escape.
    QTest::newRow("NUL inside the section") << QByteArray("[Settings]\nOpacity=\0"
                                                          "30\n",
                                                          21);
    // The commas give a font with an empty face and no readable numbers, and the nines make a
    // number far too large for an int, so the opacity stays at its default.
    QTest::newRow("long lines") << QByteArray("[Settings]\nHeaderFont=") + QByteArray(100000, ',') +
                                       "\nOpacity=" + QByteArray(100000, '9') + "\n";
    QTest::newRow("invalid UTF-8") << QByteArray("[Settings]\n\xC0\xC1\xFE\xFF=1\n");
    QTest::newRow("header value of junk") << QByteArray("[Settings]\nHeaderText=*\n");
  }
  void badFiles() {
    QFETCH(QByteArray, file);
    // The reference comes from an empty file, so its faces have been checked by Load too. The
    // second call replaces that file, which the reference no longer needs.
    TSettings reference = loaded(QByteArray());
    TSettings settings = loaded(file);
    // A header value that cannot be decoded gives no lines, not the default ones, because the key
    // is there.
    if (file.contains("HeaderText=*"))
      reference.HeaderText.clear();
    // An empty face is a face that is not installed.
    if (file.contains("HeaderFont=,"))
      reference.HeaderFont.Name = u"Arial"_s;
    QVERIFY(settings == reference);
  }

  void largeFile_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("opacity");
    QTest::newRow("3 MB, read") << (3 << 20) << 33;
    QTest::newRow("5 MB, too large") << (5 << 20) << 20;
  }
  void largeFile() {
    QFETCH(int, size);
    QFETCH(int, opacity);
    QByteArray file;
    file.reserve(size + 100);
    // Each key carries the length of the text so far, so no two keys in this half are the same.
    while (file.size() < size / 2)
      file += "k" + QByteArray::number(file.size()) + "=some value\n";
    // The filler is used twice, once before the section and once inside it, which brings the file
    // to the wanted size. Opacity is the last line, so 33 is found only when the whole file is
    // read.
    file += "[Settings]\n" + file + "Opacity=33\n";
    TSettings settings = loaded(file);
    QCOMPARE(settings.Opacity, opacity);
    // The smaller file was read and needs no more checks; the rest is about a file over the limit.
    if (opacity == 33)
      return;
    // What could not be read is not replaced, and the message says why.
    settings.Opacity = 50;
    try {
      settings.Save();
      QFAIL("replaced a file it could not read");
    } catch (const TUserError &error) {
      QVERIFY2(error.Message.contains(u"too large to be a settings file"_s),
               qPrintable(error.Message));
    }
    QCOMPARE(ReadFile(iniPath()), file);
  }

  // A file just under the reader's limit that the save would push over it is kept as it was,
  // so that it still loads; one with room enough takes the save and loads after it.
  void saveNearTheSizeLimit_data() {
    QTest::addColumn<qsizetype>("room"); // bytes below the limit before the save
    QTest::addColumn<bool>("saved");
    // The save adds the keys that are missing here. With Verdana the two fonts and the four moves
    // alone take 106 bytes, which is already more than the 100 left.
    QTest::newRow("100 bytes of room") << qsizetype(100) << false;
    QTest::newRow("4 KiB of room") << qsizetype(4096) << true;
  }
  void saveNearTheSizeLimit() {
    QFETCH(qsizetype, room);
    QFETCH(bool, saved);
    const QByteArray head = "[Settings]\nOpacity=33\n;";
    // The semicolon makes the padding one long comment line that Save has to keep. The head, the
    // padding and the line end add up to MaxFileSize - room: with room 100 and a head of 23 bytes,
    // the padding is MaxFileSize - 124 bytes.
    const QByteArray file =
        head + QByteArray(TIniFile::MaxFileSize - room - head.size() - 1, 'p') + QByteArray("\n");
    TSettings settings = loaded(file);
    QCOMPARE(settings.Opacity, 33);
    // The new value has as many digits as the old one, so the file grows only by the keys that are
    // added.
    settings.Opacity = 44;
    try {
      settings.Save();
      QVERIFY(saved);
    } catch (const TUserError &error) {
      QVERIFY(!saved);
      QCOMPARE(error.Message, u"The settings file "_s + QDir::toNativeSeparators(iniPath()) +
                                  u" would be larger than 4 MiB; the settings were "
                                  "not saved.\nThe changes are kept until the "
                                  "program closes."_s);
      QCOMPARE(ReadFile(iniPath()), file);
    }
    // This has to hold whether the save was refused or done, since a file over the limit would not
    // load again.
    QVERIFY(QFileInfo(iniPath()).size() <= TIniFile::MaxFileSize);
    // The file the user named loads in full, as the command line's --settings needs it.
    TSettings::TEnvironment strict = environment();
    strict.Strict = true;
    TSettings again(strict);
    again.Load();
    QCOMPARE(again.Opacity, saved ? 44 : 33);
  }

  // A folder at the place of the file counts as no file for Load, which gives the defaults, but
  // Save has to report that it cannot write there.
  void folderOfThatName() {
    QVERIFY(QDir(Dir.path()).mkdir(u"StempoCards.ini"_s));
    TSettings settings(environment());
    settings.Load();
    TSettings expected(environment());
    expected.HeaderFont.Name = loadedVerdana();
    expected.NumberFont.Name = loadedVerdana();
    QVERIFY(settings == expected);
    try {
      settings.Save();
      QFAIL("saved over a folder");
    } catch (const TUserError &error) {
      QCOMPARE(error.Message, u"Unable to write to "_s + QDir::toNativeSeparators(iniPath()) +
                                  u"\nThe changes are kept until the program "
                                  "closes."_s);
    }
    // init() cannot remove a folder, and one left here would stop the later tests from writing
    // their INI file.
    QVERIFY(QDir(Dir.path()).rmdir(u"StempoCards.ini"_s));
  }

#ifdef Q_OS_UNIX
  // The test has a folder of its own, because taking the write permission from the shared one
  // would affect the other tests.
  void readOnlyFolder() {
    STEMPO_REQUIRE_ORDINARY_USER("root may write into a read-only folder");
    QTemporaryDir dir;
    TSettings::TEnvironment env{dir.filePath(u"StempoCards.ini"_s), QStringList(),
                                dir.filePath(u"StempoCards"_s)};
    const QByteArray old("[Settings]\r\nOpacity=20\r\n");
    QVERIFY(WriteFile(env.IniPath, old));
    // Only the folder loses its write permission; the file keeps its own. Nothing can be made or
    // replaced in the folder, and that is enough for the save to fail.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    TSettings settings(env);
    settings.Load();
    settings.Opacity = 70;
    try {
      settings.Save();
      QFAIL("saved into a read-only folder");
    } catch (const TUserError &error) {
      QCOMPARE(error.Message, u"Unable to write to "_s + env.IniPath +
                                  u"\nYou have no permission to write there.\nThe "
                                  "changes are kept until the program closes."_s);
    }
    // The permission comes back before the checks below, which may return early; without it the
    // temporary folder could not delete its contents.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(settings.Opacity, 70);
    QCOMPARE(ReadFile(env.IniPath), old);
  }
#endif

  void iniPathBesideProgram_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("ini");
    QTest::newRow("no extension") << "sc/StempoCards"
                                  << "sc/StempoCards.ini";
    QTest::newRow("exe") << "sc/StempoCards.exe"
                         << "sc/StempoCards.ini";
    // Only the last extension is replaced, so the dots in the folder name and in the program name
    // stay.
    QTest::newRow("two dots") << "s.c/Stempo.Cards.exe"
                              << "s.c/Stempo.Cards.ini";
  }
  void iniPathBesideProgram() {
    QFETCH(QString, program);
    QFETCH(QString, ini);
    // A folder the user may write, which Windows asks for.
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QFileInfo(program).path()));
    // With an empty INI path the constructor works the path out by itself. The program file need
    // not exist, only its folder.
    QCOMPARE(TSettings({QString(), QStringList(), root.filePath(program)}).IniPath(),
             root.filePath(ini));
  }

#ifdef Q_OS_UNIX
  // Made-up copies: a build tree, an unpacked folder and an installed prefix under a fresh root.
  void iniPathByCopy_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("xdgConfigHome"); // "-": unset
    QTest::addColumn<QString>("ini");
    QTest::newRow("build tree") << "build/StempoCards" << QStringList() << QByteArray("cfg")
                                << "build/StempoCards.ini";
    QTest::newRow("bin without data") << "home/bin/StempoCards" << QStringList()
                                      << QByteArray("cfg") << "home/bin/StempoCards.ini";
    QTest::newRow("installed") << "usr/bin/StempoCards" << QStringList() << QByteArray("cfg")
                               << "cfg/stempocards/StempoCards.ini";
    QTest::newRow("installed, no XDG_CONFIG_HOME")
        << "usr/bin/StempoCards" << QStringList() << QByteArray("-")
        << "home/.config/stempocards/StempoCards.ini";
    // A relative XDG_CONFIG_HOME is treated as if it were not set, so the file does not depend on
    // the folder the program is started from.
    QTest::newRow("installed, relative XDG_CONFIG_HOME")
        << "usr/bin/StempoCards" << QStringList() << QByteArray("relative/cfg")
        << "home/.config/stempocards/StempoCards.ini";
    // The portable switch goes before the rule for installed copies and keeps the file beside the
    // program.
    QTest::newRow("installed, portable") << "usr/bin/StempoCards" << QStringList{u"/PORTABLE"_s}
                                         << QByteArray("cfg") << "usr/bin/StempoCards.ini";
  }
  void iniPathByCopy() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, xdgConfigHome);
    QFETCH(QString, ini);
    QTemporaryDir root;
    QDir dir(root.path());
    // The folder usr/share/stempocards makes the copy in usr/bin an installed one. There is no
    // such folder beside home/bin, so the copy there counts as unpacked.
    for (const char *folder : {"build", "home/bin", "usr/bin", "usr/share/stempocards"})
      QVERIFY(dir.mkpath(QString::fromLatin1(folder)));
    // Both objects are made before the first change, so they hold the values the test run started
    // with.
    const TRestoreVariable home("HOME");
    const TRestoreVariable config("XDG_CONFIG_HOME");
    qputenv("HOME", dir.filePath(u"home"_s).toLocal8Bit());
    if (xdgConfigHome == "-")
      qunsetenv("XDG_CONFIG_HOME");
    else if (xdgConfigHome.startsWith("relative"))
      qputenv("XDG_CONFIG_HOME", xdgConfigHome);
    else
      qputenv("XDG_CONFIG_HOME", dir.filePath(QString::fromLatin1(xdgConfigHome)).toLocal8Bit());
    QCOMPARE(TSettings({QString(), arguments, dir.filePath(program)}).IniPath(), dir.filePath(ini));
  }

  // Without HOME (a job or a service started with an empty environment) the home folder is the
  // one the user database names, never the file system's root.
  void iniPathWithoutHome_data() {
    QTest::addColumn<QByteArray>("home"); // "-": unset
    QTest::newRow("HOME unset") << QByteArray("-");
    QTest::newRow("HOME empty") << QByteArray("");
    QTest::newRow("HOME relative") << QByteArray("relative/home");
  }
  void iniPathWithoutHome() {
    QFETCH(QByteArray, home);
    const passwd *user = getpwuid(geteuid());
    // Without an absolute home folder in the user database there is nothing to compare with, so
    // the test is skipped and does not fail.
    if (!user || !user->pw_dir || user->pw_dir[0] != '/')
      QSKIP("the user database names no home folder for this user");
    QTemporaryDir root;
    QDir dir(root.path());
    QVERIFY(dir.mkpath(u"usr/bin"_s));
    QVERIFY(dir.mkpath(u"usr/share/stempocards"_s));
    const TRestoreVariable restoreHome("HOME");
    const TRestoreVariable config("XDG_CONFIG_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    if (home == "-")
      qunsetenv("HOME");
    else
      qputenv("HOME", home);
    const QString ini =
        TSettings({QString(), QStringList(), dir.filePath(u"usr/bin/StempoCards"_s)}).IniPath();
    // The folder name is decoded from the bytes of the system and cleaned, so a slash at its end
    // in the user database does not make a difference.
    QCOMPARE(ini, QDir::cleanPath(QFile::decodeName(user->pw_dir)) +
                      u"/.config/stempocards/StempoCards.ini"_s);
  }

  void userConfigDirectory_data() {
    QTest::addColumn<QByteArray>("xdgConfigHome"); // "-": unset
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("folder"); // empty: none
    // The slash at the end is dropped, and an absolute XDG_CONFIG_HOME wins over the home folder;
    // the next row shows that it needs no home at all.
    QTest::newRow("XDG_CONFIG_HOME") << QByteArray("/x/cfg/") << "/home/ann"
                                     << "/x/cfg";
    QTest::newRow("XDG_CONFIG_HOME without a home") << QByteArray("/x/cfg") << ""
                                                    << "/x/cfg";
    QTest::newRow("home") << QByteArray("-") << "/home/ann/"
                          << "/home/ann/.config";
    QTest::newRow("relative XDG_CONFIG_HOME") << QByteArray("cfg") << "/home/ann"
                                              << "/home/ann/.config";
    QTest::newRow("no home") << QByteArray("-") << ""
                             << "";
    // An empty variable counts as unset and a relative home is not used, so no folder is left to
    // give.
    QTest::newRow("relative home") << QByteArray("") << "home/ann"
                                   << "";
  }
  void userConfigDirectory() {
    QFETCH(QByteArray, xdgConfigHome);
    QFETCH(QString, home);
    QFETCH(QString, folder);
    const TRestoreVariable config("XDG_CONFIG_HOME");
    if (xdgConfigHome == "-")
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", xdgConfigHome);
    // The rows hold plain strings, so an empty one stands for no folder and is turned into an
    // empty optional for the comparison.
    QCOMPARE(UserConfigDirectory(home),
             folder.isEmpty() ? std::nullopt : std::optional<QString>(folder));
  }

  // OK in the settings dialog of an installed copy: the user's folders are made, for the user
  // alone, and the file written there; nothing appears beside the program, and a folder that
  // was there keeps its mode.
  void installedCopySavesUnderXdg_data() {
    QTest::addColumn<bool>("configExists");
    QTest::newRow("no configuration folder") << false;
    QTest::newRow("configuration folder there") << true;
  }
  void installedCopySavesUnderXdg() {
    QFETCH(bool, configExists);
    QTemporaryDir root;
    QDir dir(root.path());
    QVERIFY(dir.mkpath(u"usr/bin"_s));
    QVERIFY(dir.mkpath(u"usr/share/stempocards"_s));
    const QString config = dir.filePath(u"home/config"_s);
    if (configExists) {
      QVERIFY(dir.mkpath(config));
      // mkpath makes the folder with whatever the umask allows, so the mode is set outright to
      // have a known value to compare with afterwards.
      QVERIFY(::chmod(QFile::encodeName(config).constData(), 0755) == 0);
    }
    const TRestoreVariable restoreConfig("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    // A umask that lets everyone read: the folders made must still be the user's alone.
    const mode_t umaskWas = ::umask(0022);
    TSettings settings({QString(), QStringList(), dir.filePath(u"usr/bin/StempoCards"_s)});
    settings.Opacity = 55;
    settings.Save();
    ::umask(umaskWas);
    TSettings again({QString(), QStringList(), dir.filePath(u"usr/bin/StempoCards"_s)});
    again.Load();
    QVERIFY(QFileInfo(config + u"/stempocards/StempoCards.ini"_s).isFile());
    QVERIFY(!QFileInfo::exists(dir.filePath(u"usr/bin/StempoCards.ini"_s)));
    QCOMPARE(again.Opacity, 55);
    // The mask keeps the permission bits and drops the file type. A folder that cannot be looked
    // up gives -1, which equals none of the expected modes.
    const auto modeOf = [](const QString &folder) {
      struct stat info {};
      return ::stat(QFile::encodeName(folder).constData(), &info) == 0 ? int(info.st_mode & 07777)
                                                                       : -1;
    };
    QCOMPARE(modeOf(config + u"/stempocards"_s), 0700);
    QCOMPARE(modeOf(config), configExists ? 0755 : 0700);
    // Without a configuration folder its parent is missing too, so Save makes three levels, and
    // each of them has to be the user's alone.
    if (!configExists)
      QCOMPARE(modeOf(dir.filePath(u"home"_s)), 0700);
  }
#endif

#ifdef Q_OS_WIN
  // Made-up copies on Windows: an unpacked folder keeps the file beside the program; an
  // installed copy (the installer's uninstaller beside it) and a copy in a folder where no
  // file can be made keep it in %APPDATA%, unless portable.
  void iniPathByCopyOnWindows_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("ini");
    QTest::newRow("unpacked") << "stick/StempoCards.exe" << QStringList()
                              << "stick/StempoCards.ini";
    QTest::newRow("installed") << "programs/StempoCards/StempoCards.exe" << QStringList()
                               << "appdata/StempoCards/StempoCards.ini";
    QTest::newRow("installed, portable")
        << "programs/StempoCards/StempoCards.exe" << QStringList{u"-Portable"_s}
        << "programs/StempoCards/StempoCards.ini";
    // The folder named gone is never made, so no file can be created in it and the path moves to
    // the application data folder.
    QTest::newRow("no file can be made in its folder")
        << "gone/StempoCards.exe" << QStringList() << "appdata/StempoCards/StempoCards.ini";
  }
  void iniPathByCopyOnWindows() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, ini);
    QTemporaryDir root;
    QDir dir(root.path());
    QVERIFY(dir.mkpath(u"stick"_s));
    QVERIFY(dir.mkpath(u"programs/StempoCards"_s));
    // The uninstaller beside the program is what marks this copy as installed; the stick folder
    // has none.
    QVERIFY(WriteFile(dir.filePath(u"programs/StempoCards/Uninstall.exe"_s), "MZ"));
    const TRestoreVariable appData("APPDATA");
    qputenv("APPDATA", QDir::toNativeSeparators(dir.filePath(u"appdata"_s)).toLocal8Bit());
    QCOMPARE(TSettings({QString(), arguments, dir.filePath(program)}).IniPath(), dir.filePath(ini));
    // Nothing is left in the program's folder by asking.
    QCOMPARE(QDir(dir.filePath(u"stick"_s)).entryList(QDir::Files | QDir::Hidden), QStringList());
  }

  // OK in the settings dialog of an installed copy: the folder in %APPDATA% is made and the
  // file written there; nothing appears beside the program.
  void installedCopySavesUnderAppData() {
    // The appdata folder is not made here, so Save has to create the whole path itself.
    QTemporaryDir root;
    QDir dir(root.path());
    QVERIFY(dir.mkpath(u"programs/StempoCards"_s));
    QVERIFY(WriteFile(dir.filePath(u"programs/StempoCards/Uninstall.exe"_s), "MZ"));
    const TRestoreVariable appData("APPDATA");
    qputenv("APPDATA", QDir::toNativeSeparators(dir.filePath(u"appdata"_s)).toLocal8Bit());
    const QString program = dir.filePath(u"programs/StempoCards/StempoCards.exe"_s);
    TSettings settings({QString(), QStringList(), program});
    settings.Opacity = 55;
    settings.Save();
    TSettings again({QString(), QStringList(), program});
    again.Load();
    QCOMPARE(again.Opacity, 55);
    QVERIFY(QFileInfo(dir.filePath(u"appdata/StempoCards/StempoCards.ini"_s)).isFile());
    QVERIFY(!QFileInfo::exists(dir.filePath(u"programs/StempoCards/StempoCards.ini"_s)));
  }
#endif

  // The program's own name with ".ini" for its extension, where it has one (Windows).
  void iniPathOfThisProgram() {
    // An empty environment makes TSettings use the path of the running program, here the test
    // itself.
    QString program = QCoreApplication::applicationFilePath();
    if (program.endsWith(u".exe"_s))
      program.chop(4);
    QCOMPARE(TSettings(TSettings::TEnvironment{}).IniPath(), program + u".ini"_s);
  }

  void oneSharedObject() {
    QVERIFY(WriteFile(iniPath(), "[Settings]\nOpacity=44\n"));
    // The environment has to be set before the first GetSettings, since that call creates the
    // shared object and loads it from the file named there.
    SetSettingsEnvironment(environment());
    TSettings &first = GetSettings();
    QCOMPARE(first.Opacity, 44);
    first.Opacity = 45;
    // A second call gives the same object and does not load again, so the unsaved 45 is still in
    // it.
    QCOMPARE(&GetSettings(), &first);
    // Freeing drops the unsaved 45, and the next GetSettings loads 44 from the file. The reference
    // first must not be used after this.
    FreeSettings();
    QCOMPARE(GetSettings().Opacity, 44);
    // The shared object is freed again, so that settings from this test's folder do not stay
    // behind.
    FreeSettings();
  }
};

// The moc file has to be included below because the Q_OBJECT class is defined in this source file
// and not in a header.
STEMPO_TEST_MAIN(TestSettingsStore)
#include "test_settings_store.moc"
