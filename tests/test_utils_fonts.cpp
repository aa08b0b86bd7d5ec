// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"
#include "settings/TSettings.h"
#include "util/UUtils.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QSysInfo>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

// Checks how a font setting is turned into comma-separated text and back, how its colour and style
// map to QColor and QFont, and which face stands in for one that is not installed. A few small
// system helpers, for files and for the computer and user names, are tested as well. Tests that
// parse text start from one known font and compare the whole value, so a field that should have
// been left alone shows up when it changes. No state is shared between the tests.
Q_DECLARE_METATYPE(TFontValue)

namespace {

TFontValue verdana() {
  TFontValue font;
  font.Name = u"Verdana"_s;
  font.Charset = 1;
  font.Color = 0x00123456;
  font.Size = 12;
  font.Style = 0;
  return font;
}

// Works on its own copy of the font, so one base value serves all rows. Charset and style are cut
// to 8 bits, as the fields are.
TFontValue with(TFontValue font, const QString &name, int charset, int color, int size, int style) {
  font.Name = name;
  font.Charset = quint8(charset);
  font.Color = color;
  font.Size = size;
  font.Style = quint8(style);
  return font;
}

// Creates an empty file, or empties an existing one; the QFile closes it on return.
bool touch(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly);
}

} // namespace

class TestUtilsFonts : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // A missing face draws with a free face of its measure where one is installed
  // (install-deps installs them), and with the system's Arial otherwise.
  void resolveFace_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("resolved");
    const QStringList families = QFontDatabase::families();
    // Installed on Windows (under Wine, the free faces under these names), not on Linux.
    const bool verdana = families.contains(u"Verdana"_s);
    const bool times = families.contains(u"Times New Roman"_s);
    const bool courier = families.contains(u"Courier New"_s);
    QTest::newRow("installed") << "DejaVu Sans"
                               << "DejaVu Sans";
    // Default is no missing face to be replaced: it comes back as it is and not as Arial.
    QTest::newRow("Default") << "Default"
                             << "Default";
    // Here verdana is the flag above, which hides the function of that name inside this function.
    QTest::newRow("Verdana") << "Verdana" << (verdana ? "Verdana" : "DejaVu Sans");
    // An installed face keeps the spelling it was asked for; only a replacement has a spelling of
    // its own.
    QTest::newRow("verdana, any case") << "VERDANA" << (verdana ? "VERDANA" : "DejaVu Sans");
    QTest::newRow("Times New Roman")
        << "Times New Roman" << (times ? "Times New Roman" : "Liberation Serif");
    QTest::newRow("Courier New") << "Courier New" << (courier ? "Courier New" : "Liberation Mono");
    QTest::newRow("unknown") << "Foo"
                             << "Arial";
  }
  void resolveFace() {
    QFETCH(QString, face);
    QFETCH(QString, resolved);
    QCOMPARE(ResolveFace(face), resolved);
    // Resolving again changes nothing, so Save and Load keep the face.
    QCOMPARE(ResolveFace(resolved), resolved);
  }

  void textToFont_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<TFontValue>("expected");
    const TFontValue v = verdana();
    const QString arial = u"Arial"_s;
    // Style 3 is bold (1) plus italic (2), and colour 255 is full red, as redBoldItalicDraws
    // confirms.
    QTest::newRow("red bold italic Arial")
        << u"Arial,0,255,14,3"_s << with(v, arial, 0, 255, 14, 3);
    // With fewer than five pieces nothing is taken over, not even the valid face and numbers.
    QTest::newRow("four fields") << u"Arial,0,255,14"_s << v;
    QTest::newRow("empty text") << QString() << v;
    // The face is resolved to Arial, while each piece that is no integer leaves its own field at
    // the old value.
    QTest::newRow("unknown face, no integers")
        << u"Foo,x,y,z,w"_s << with(v, arial, 1, 0x00123456, 12, 0);
    QTest::newRow("empty pieces") << u"Foo,,,,"_s << with(v, arial, 1, 0x123456, 12, 0);
    // Pieces are not trimmed: " 0" and "255 " are refused and keep charset 1 and the old colour,
    // but 14 and 3 are still taken.
    QTest::newRow("space makes a piece invalid")
        << u"Arial, 0,255 ,14,3"_s << with(v, arial, 1, 0x123456, 14, 3);
    // 300 is stored as 300 - 256 = 44 and 259 as 3. Colour and size are full integers and keep
    // their negative values.
    QTest::newRow("low 8 bits of charset and style")
        << u"Arial,300,-1,-8,259"_s << with(v, arial, 44, -1, -8, 3);
    QTest::newRow("pieces after the fifth ignored")
        << u"Arial,2,3,4,5,6,x"_s << with(v, arial, 2, 3, 4, 5);
    QTest::newRow("Default entry") << u"default,1,0,9,0"_s << with(v, u"default"_s, 1, 0, 9, 0);
    // 4294967296 is 2 to the power of 32 and does not fit an int, so the size stays 12 while the
    // other fields change.
    QTest::newRow("out of range size keeps")
        << u"Arial,1,0,4294967296,0"_s << with(v, arial, 1, 0, 12, 0);
  }
  void textToFont() {
    QFETCH(QString, text);
    QFETCH(TFontValue, expected);
    TFontValue font = verdana();
    TextToFont(text, font);
    QCOMPARE(font, expected);
  }

  void redBoldItalicDraws() {
    TFontValue font = verdana();
    TextToFont(u"Arial,0,255,14,3"_s, font);
    QCOMPARE(font.ToQColor(), QColor(Qt::red));
    const QFont qfont = font.ToQFont();
    QCOMPARE(qfont.family(), u"Arial"_s);
    QCOMPARE(qfont.pointSize(), 14);
    QVERIFY(qfont.bold());
    QVERIFY(qfont.italic());
    QVERIFY(!qfont.underline());
    QVERIFY(!qfont.strikeOut());
  }

  // An installed face is kept as written, whatever its case.
  void installedFaceAnyCase() {
    const QStringList families = QFontDatabase::families();
    if (families.isEmpty())
      QSKIP("no font families installed");
    // Picks a spelling other than the listed one: upper case, or lower case when the name is in
    // upper case already.
    const QString face = families.first().toUpper() == families.first()
                             ? families.first().toLower()
                             : families.first().toUpper();
    TFontValue font = verdana();
    TextToFont(face + u",0,0,10,0"_s, font);
    QCOMPARE(font.Name, face);
  }

  void fontToText_data() {
    QTest::addColumn<TFontValue>("font");
    QTest::addColumn<QString>("text");
    // Freshly made settings, so the next two rows also pin down the default fonts; changing a
    // default means changing its row.
    const TSettings defaults;
    QTest::newRow("default header font") << defaults.HeaderFont << u"Verdana,1,0,12,0"_s;
    QTest::newRow("default number font") << defaults.NumberFont << u"Verdana,1,0,20,0"_s;
    QTest::newRow("all fields") << with(verdana(), u"Arial"_s, 238, -16777201, -3, 15)
                                << u"Arial,238,-16777201,-3,15"_s;
    // The face is put in as plain text. Filling a pattern one value at a time would replace the %1
    // and %2 inside the name.
    QTest::newRow("placeholder in face")
        << with(verdana(), u"%2 %1"_s, 0, 0, 1, 0) << u"%2 %1,0,0,1,0"_s;
  }
  void fontToText() {
    QFETCH(TFontValue, font);
    QFETCH(QString, text);
    QCOMPARE(FontToText(font), text);
  }

  void colourValues_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("black") << 0 << QColor(0, 0, 0);
    QTest::newRow("red") << 0x0000FF << QColor(255, 0, 0);
    QTest::newRow("green") << 0x00FF00 << QColor(0, 255, 0);
    QTest::newRow("blue") << 0xFF0000 << QColor(0, 0, 255);
    // Red sits in the lowest byte and blue in the third: 0x00336699 gives red 0x99, green 0x66 and
    // blue 0x33.
    QTest::newRow("mixed") << 0x00336699 << QColor(0x99, 0x66, 0x33);
  }
  void colourValues() {
    QFETCH(int, value);
    QFETCH(QColor, colour);
    TFontValue font;
    font.Color = value;
    QCOMPARE(font.ToQColor(), colour);
    // The way back must give the same number, with the top byte zero.
    QCOMPARE(TFontValue::ColorValue(colour), value);
  }

  void styleBitsBothWays() {
    // Four bits give 16 combinations. Each goes into a QFont and back into a font that starts with
    // style 0, so a bit lost on either way shows.
    for (int style = 0; style < 16; ++style) {
      TFontValue font = verdana();
      font.Style = quint8(style);
      TFontValue back = verdana();
      back.AssignFrom(font.ToQFont());
      QCOMPARE(int(back.Style), style);
      QCOMPARE(back.Size, 12);
    }
  }

  void isExistingFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(u"a.txt"_s);
    QVERIFY(touch(file));
    QVERIFY(IsExistingFile(file));
    QVERIFY(!IsExistingFile(dir.path()));
    QVERIFY(!IsExistingFile(dir.filePath(u"missing.txt"_s)));
    QVERIFY(!IsExistingFile(QString()));
    // A system call would stop at the null character and find a.txt, so such a name has to be
    // refused before it gets that far.
    QVERIFY(!IsExistingFile(file + QChar(0) + u"x"_s));
  }

  // Wildcards are ordinary characters: a name is found only when it exists as written.
  void isExistingFileLiteral_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("other");
    QTest::newRow("star") << u"a*b.txt"_s << u"aXYb.txt"_s;
    QTest::newRow("question mark") << u"a?b.txt"_s << u"aXb.txt"_s;
  }
  void isExistingFileLiteral() {
    QFETCH(QString, pattern);
    QFETCH(QString, other);
    QTemporaryDir dir;
    // As a wildcard the pattern would match this file, so a hit below would mean that the name was
    // expanded.
    QVERIFY(touch(dir.filePath(other)));
    QVERIFY(!IsExistingFile(dir.filePath(pattern)));
#ifndef Q_OS_WIN // where no file name holds a wildcard
    QVERIFY(touch(dir.filePath(pattern)));
    QVERIFY(IsExistingFile(dir.filePath(pattern)));
#endif
    QVERIFY(QDir(dir.path()).mkdir(u"sub"_s));
    // Only the folder sub would match this pattern, and no entry has the literal name.
    QVERIFY(!IsExistingFile(dir.filePath(u"s*"_s)));
  }

#ifdef Q_OS_UNIX
  void computerAndUserName() {
    QCOMPARE(ComputerName(), QSysInfo::machineHostName());
    // The entry belongs to the C library and must not be freed. It is looked up by the effective
    // user, the one the process acts as.
    const passwd *entry = getpwuid(geteuid());
    QVERIFY(entry);
    QCOMPARE(UserName(), QString::fromLocal8Bit(entry->pw_name));
  }
#endif
};

STEMPO_TEST_MAIN(TestUtilsFonts)
#include "test_utils_fonts.moc"
