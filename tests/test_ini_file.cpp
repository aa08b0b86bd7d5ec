// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "TestMain.h"
#include "TestTools.h"
#ifdef Q_OS_UNIX
#include "UTmpfs.h"
#endif
#include "settings/UIniFile.h"
#include "util/UErrors.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// Feeds exact bytes to TIniFile and compares what it reads, what it would write and what lands on
// disk, down to encoding and line ends. A typical test writes a file, makes a TIniFile for this
// section and a list of keys, queues changes, compares Contents(), calls Save() and then reads the
// result with a second object. Two helpers judge the written bytes without using TIniFile: one
// looks up values by the Windows rules, the other names the encoding. The failure tests expect a
// TUserError from Save() and the old file unchanged.
const QString Section = u"Settings"_s;

// This set differs from Unicode white space both ways: Ctrl-Z (0x1A) belongs to it, while a
// no-break space (0xA0) does not and stays part of a value. QStringView::trimmed() would therefore
// give other results.
bool isProfileBlank(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x09 && u <= 0x0D) || u == 0x1A || u == u' ';
}

// Returns a view into the caller's characters, so those must outlive the result. Text made of
// blanks alone comes back empty, which is why both loops test isEmpty() before they look at an
// end.
QStringView profileTrimmed(QStringView text) {
  while (!text.isEmpty() && isProfileBlank(text.front()))
    text = text.sliced(1);
  while (!text.isEmpty() && isProfileBlank(text.back()))
    text.chop(1);
  return text;
}

// A value as the Windows profile functions read it, written from their behaviour and
// independent of TIniFile: the encoding comes from the byte-order mark alone (UTF-8, UTF-16LE,
// UTF-16BE) and is otherwise the ANSI code page, Windows-1252 on a Western system; a line ends
// at every CR and LF; blanks (TAB to CR, Ctrl-Z, space) around lines, names and values are
// dropped; the first section and the first key of a name count, without regard to case; quotes
// around the whole value are dropped.
std::optional<QString> WindowsProfileValue(const QByteArray &file, const QString &section,
                                           const QString &key) {
  // Owns the characters for the whole search. The lines, names and values below are views into it,
  // so it must not change once the splitting has begun.
  QString text;
  if (file.startsWith("\xEF\xBB\xBF")) {
    text = QString::fromUtf8(file.mid(3));
  } else if (file.startsWith("\xFF\xFE") || file.startsWith("\xFE\xFF")) {
    const bool bigEndian = file.startsWith("\xFE\xFF");
    // Starts behind the two bytes of the mark and takes whole pairs, so an odd byte at the end is
    // dropped. Putting the units together by hand leaves an unpaired surrogate as it is.
    for (qsizetype i = 2; i + 1 < file.size(); i += 2) {
      // Without the cast to uchar, a byte such as 0xD8 could be negative as a char and spoil the
      // shift. The bytes D8 2D give 0xD82D in big-endian order and 0x2DD8 in little-endian order.
      const auto first = uchar(file[i]);
      const auto second = uchar(file[i + 1]);
      text += QChar(bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first));
    }
  } else {
    text = FromWindows1252(file);
  }
  bool seenSection = false;
  bool inside = false;
  const QRegularExpression lineEnd(u"[\r\n]"_s);
  // CR and LF are separate splitting points, so "A\r\nB" yields "A", an empty line and "B". The
  // empty line is skipped below, which makes CRLF, LF, CR and LF CR all work without telling them
  // apart.
  for (const QStringView rawLine : QStringView(text).split(lineEnd)) {
    const QStringView line = profileTrimmed(rawLine);
    if (line.isEmpty())
      continue;
    // A header needs a closing bracket somewhere after the first character. In "[ Settings ]" the
    // last bracket is at 11, so the ten characters from 1 are taken and trimmed to "Settings".
    // "[Other" has none, so it goes on to the key test and leaves the current section open.
    if (line.front() == u'[' && line.lastIndexOf(u']') > 0) {
      // The next header ends the search, even one that repeats the section's name: a key found
      // there would not belong to the first section.
      if (inside)
        return std::nullopt;
      const QStringView name = profileTrimmed(line.sliced(1, line.lastIndexOf(u']') - 1));
      inside = !seenSection && name.compare(section, Qt::CaseInsensitive) == 0;
      seenSection = seenSection || inside;
      continue;
    }
    // The first equals sign divides the line, so "Name=a=b" has the value "a=b". Comments need no
    // test of their own: the name in ";Name=x" is ";Name", which differs from the key.
    const qsizetype equals = line.indexOf(u'=');
    if (!inside || equals < 0 ||
        profileTrimmed(line.first(equals)).compare(key, Qt::CaseInsensitive) != 0)
      continue;
    QStringView value = profileTrimmed(line.sliced(equals + 1));
    // The size test keeps a lone quote, which would otherwise match itself as both front and back.
    // Blanks were trimmed before this step and are not trimmed again, so " a b " inside quotes
    // keeps its outer blanks.
    if (value.size() > 1 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
      value = value.sliced(1, value.size() - 2);
    // Returning at the first match makes the first of several equal keys count. The copy is needed
    // because the view points into the local text.
    return value.toString();
  }
  return std::nullopt;
}

// The form a written file has, as a person looking at its bytes would name it.
QString FormOf(const QByteArray &bytes) {
  // The marks come first because they settle the form whatever follows. Their bytes are above
  // 0x7F, so a marked file would otherwise be judged by its content and get one of the names for
  // unmarked text.
  if (bytes.startsWith("\xEF\xBB\xBF"))
    return u"UTF-8 with mark"_s;
  if (bytes.startsWith("\xFF\xFE"))
    return u"UTF-16LE"_s;
  if (bytes.startsWith("\xFE\xFF"))
    return u"UTF-16BE"_s;
  // Pure ASCII is also valid UTF-8 and valid Windows-1252, so it has to be singled out before the
  // decoder is asked. An empty file counts as ASCII too, since the test holds for no bytes at all.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
    return u"ASCII"_s;
  QStringDecoder utf8(QStringConverter::Utf8);
  // decode() returns a lazy result; turning it into a QString is what runs the decoder. The
  // variable must stay, although its text is not used, or hasError() would have nothing to report.
  const QString text = utf8.decode(bytes);
  // Windows-1252 is a conclusion by exclusion: bytes that are not valid UTF-8, such as 0xE9
  // followed by a line end, get that name.
  return utf8.hasError() ? u"Windows-1252"_s : u"UTF-8"_s;
}

} // namespace

// Qt Test calls a slot once for each row of the _data function of the same name. The rows and
// slots share one object and so one folder, and a file left by one row is still there for the
// next. A test that needs the file to be missing has to remove it first.
class TestIniFile : public QObject {
  Q_OBJECT

  QTemporaryDir Dir;
  QString path(const QString &name = u"StempoCards.ini"_s) const { return Dir.filePath(name); }
  // Replaces the settings file before making the object, so the object meets these bytes and not
  // those of an earlier row. The keys are the ones the test is going to read or write.
  TIniFile iniWith(const QByteArray &bytes, const QStringList &keys) {
    WriteFile(path(), bytes);
    return TIniFile(path(), Section, keys);
  }

private Q_SLOTS:
  // Where found is false, the value column is only a filler: read() then expects the default it
  // passed in. Rows that expect an empty value set found to true, because "Name=" is an entry and
  // not a missing key.
  void read_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << QByteArray("[Settings]\nOpacity=30\n") << "Opacity" << true << "30";
    QTest::newRow("names without case")
        << QByteArray("[SETTINGS]\nopacity=30\n") << "Opacity" << true << "30";
    QTest::newRow("first of two keys")
        << QByteArray("[Settings]\nOpacity=30\nOPACITY=40\n") << "Opacity" << true << "30";
    QTest::newRow("blanks dropped")
        << QByteArray("[Settings]\n  Opacity \t=  30 \t\n") << "Opacity" << true << "30";
    QTest::newRow("double quotes")
        << QByteArray("[Settings]\nName=\" a b \"\n") << "Name" << true << " a b ";
    QTest::newRow("single quotes") << QByteArray("[Settings]\nName='a'\n") << "Name" << true << "a";
    QTest::newRow("unmatched quotes")
        << QByteArray("[Settings]\nName=\"a'\n") << "Name" << true << "\"a'";
    QTest::newRow("lone quote") << QByteArray("[Settings]\nName=\"\n") << "Name" << true << "\"";
    QTest::newRow("empty value") << QByteArray("[Settings]\nName=\n") << "Name" << true << "";
    QTest::newRow("equals in value")
        << QByteArray("[Settings]\nName=a=b\n") << "Name" << true << "a=b";
    QTest::newRow("blanks in header")
        << QByteArray("  [ Settings ]  \nName=x\n") << "Name" << true << "x";
    QTest::newRow("other section") << QByteArray("[Other]\nName=x\n") << "Name" << false << "";
    QTest::newRow("before any section")
        << QByteArray("Name=x\n[Settings]\n") << "Name" << false << "";
    QTest::newRow("after our section")
        << QByteArray("[Settings]\n[Other]\nName=x\n") << "Name" << false << "";
    QTest::newRow("second section of our name")
        << QByteArray("[Settings]\nA=1\n[Settings]\nName=x\n") << "Name" << false << "";
    QTest::newRow("comment") << QByteArray("[Settings]\n;Name=x\nName=y\n") << "Name" << true
                             << "y";
    // "[Other" lacks its bracket and is passed over as an ordinary line. The section is still
    // Settings when Name comes, so x is found.
    QTest::newRow("unclosed header is no header")
        << QByteArray("[Settings]\n[Other\nName=x\n") << "Name" << true << "x";
    QTest::newRow("CRLF") << QByteArray("[Settings]\r\nName=x y\r\n") << "Name" << true << "x y";
    QTest::newRow("CR only") << QByteArray("[Other]\rName=a\r[Settings]\rA=1\rName=x y\rB=2\r")
                             << "Name" << true << "x y";
    QTest::newRow("CR only, section after ours")
        << QByteArray("[Settings]\rA=1\r[Other]\rName=x") << "Name" << false << "";
    // The encoding is settled line by line here. The byte E9 is not valid UTF-8, but the later
    // line with C3 BC is and must read as one letter; judging the whole file by its E9 would turn
    // that letter into two.
    QTest::newRow("CR only, each line its own encoding")
        << QByteArray("[Other]\rA=\xE9\r[Settings]\rName=M\xC3\xBCller\r") << "Name" << true
        << "M\u00FCller";
    // The CR ends the line although the file otherwise uses LF, so the value is "a" and "B=b"
    // becomes an entry of its own.
    QTest::newRow("lone CR in a LF file")
        << QByteArray("[Settings]\nName=a\rB=b\n") << "Name" << true << "a";
    QTest::newRow("LF CR") << QByteArray("[Settings]\n\rName=x\n\r") << "Name" << true << "x";
    QTest::newRow("Ctrl-Z at the end of the file")
        << QByteArray("[Settings]\r\nName=100\x1A") << "Name" << true << "100";
    QTest::newRow("Ctrl-Z after the last line end")
        << QByteArray("[Settings]\r\nName=100\r\n\x1A") << "Name" << true << "100";
    // Ctrl-Z is dropped at the end of a line like a blank, but the closing quote shields it here,
    // so it stays in the value.
    QTest::newRow("Ctrl-Z inside a quoted value")
        << QByteArray("[Settings]\nName=\"a\x1A\"\n") << "Name" << true << "a\x1A";
    QTest::newRow("no final line end") << QByteArray("[Settings]\nName=x") << "Name" << true << "x";
    QTest::newRow("byte-order mark")
        << QByteArray("\xEF\xBB\xBF[Settings]\nName=\xC3\xA9\n") << "Name" << true << "\u00E9";
    // 0x80 is the euro sign in this code page. 0x81 has no character assigned and comes through as
    // the control character U+0081 instead of being lost or replaced.
    QTest::newRow("Windows-1252") << QByteArray("[Settings]\nName=M\xFCller \x80\x81.png\n")
                                  << "Name" << true << "M\u00FCller \u20AC\u0081.png";
    // The length has to be given, since the constructor would stop at the zero byte: 11 bytes for
    // the header line, 5 for "Name=", 3 for the value and 1 for the line end make 20.
    QTest::newRow("NUL in value") << QByteArray("[Settings]\nName=a\0b\n", 20) << "Name" << true
                                  << u"a"_s + QChar(0) + u"b"_s;
    QTest::newRow("long line") << QByteArray("[Settings]\nName=") + QByteArray(100000, 'x')
                               << "Name" << true << QString(100000, u'x');
    QTest::newRow("empty file") << QByteArray() << "Name" << false << "";
  }
  void read() {
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(bool, found);
    QFETCH(QString, value);
    const TIniFile ini = iniWith(file, {key});
    // Value() tells a missing key from an empty one, which ReadString() can do only through its
    // default. Both are checked, so an empty value must not be replaced by the default.
    QCOMPARE(ini.Value(key).has_value(), found);
    QCOMPARE(ini.ReadString(key, u"default"_s), found ? value : u"default"_s);
  }

  // 7 is the default readInteger() passes in, so an expected 7 means that the text was refused as
  // a number. No row holds a real 7, which would hide the difference.
  void readInteger_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << "12" << 12;
    QTest::newRow("negative") << "-12" << -12;
    // A leading zero does not mean octal: read that way, 012 would be 10.
    QTest::newRow("leading zero") << "012" << 12;
    QTest::newRow("hex") << "0x0A" << 10;
    QTest::newRow("upper hex") << "0X0a" << 10;
    // Hex digits describe a 32-bit pattern, so eight F's are accepted and become -1. The next row
    // needs a 33rd bit and falls back to the default. Decimal text has to fit a signed int, so
    // 2147483648, one above the largest, is refused further down.
    QTest::newRow("all bits") << "0xFFFFFFFF" << -1;
    QTest::newRow("hex too large") << "0x100000000" << 7;
    QTest::newRow("bare 0x") << "0x" << 7;
    QTest::newRow("bad hex digit") << "0x1G" << 7;
    QTest::newRow("letters") << "abc" << 7;
    QTest::newRow("exponent") << "1e3" << 7;
    QTest::newRow("decimal too large") << "2147483648" << 7;
    QTest::newRow("empty") << "" << 7;
    QTest::newRow("blanks around") << "  30 " << 30;
    QTest::newRow("quoted") << "\"30\"" << 30;
    QTest::newRow("blank inside") << "3 0" << 7;
  }
  void readInteger() {
    QFETCH(QString, value);
    QFETCH(int, expected);
    const QString key = u"FrontMoveX"_s;
    const TIniFile ini = iniWith("[Settings]\nFrontMoveX=" + value.toUtf8() + "\n", {key});
    QCOMPARE(ini.ReadInteger(key, 7), expected);
    // The file still holds FrontMoveX alone, so asking for another key shows the default for a
    // missing entry, beside the default for an unusable one.
    QCOMPARE(TIniFile(path(), Section, {u"Other"_s}).ReadInteger(u"Other"_s, 7), 7);
  }

  // Writing changes the value of the first line of a key and nothing else; a missing
  // key goes after the last entry of the section.
  void edit_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // The section and key match in lower case, and the spelling and blanks before the value stay;
    // the blank after the old 20 goes with it. The second Opacity line keeps 99. Name goes below
    // that line, the last entry, and above the blank line and the comment, so the comment stays
    // next to [Tail].
    QTest::newRow("other sections, comments, CRLF kept")
        << QByteArray("; made by hand\r\n[Other]\r\nA = 1\r\n\r\n[settings]\r\n"
                      "  opacity =  20 \r\n; a comment\r\nImageName_pc/ann=C:\\x.png\r\n"
                      "no equals sign\r\nOpacity=99\r\n\r\n; belongs to [Tail]\r\n[Tail]\r\nB=2")
        << QByteArray("; made by hand\r\n[Other]\r\nA = 1\r\n\r\n[settings]\r\n"
                      "  opacity =  35\r\n; a comment\r\nImageName_pc/ann=C:\\x.png\r\n"
                      "no equals sign\r\nOpacity=99\r\nName=new\r\n\r\n; belongs to [Tail]\r\n"
                      "[Tail]\r\nB=2");
    // The last line has no line end, so one must be added before the new entry; otherwise the
    // result would be "Opacity=35Name=new".
    QTest::newRow("section at the end without line end")
        << QByteArray("[Settings]\nOpacity=20") << QByteArray("[Settings]\nOpacity=35\nName=new\n");
    QTest::newRow("header without line end")
        << QByteArray("[Settings]") << QByteArray("[Settings]\nOpacity=35\nName=new\n");
    // A new section first closes the unfinished line, then leaves one blank line before its
    // header. An empty file, as in the next row, gets no blank line.
    QTest::newRow("no section") << QByteArray("[Other]\nA=1")
                                << QByteArray("[Other]\nA=1\n\n[Settings]\nOpacity=35\nName=new\n");
    QTest::newRow("empty file") << QByteArray() << QByteArray("[Settings]\nOpacity=35\nName=new\n");
    QTest::newRow("byte-order mark kept")
        << QByteArray("\xEF\xBB\xBF[Settings]\nOpacity=1\n")
        << QByteArray("\xEF\xBB\xBF[Settings]\nOpacity=35\nName=new\n");
    QTest::newRow("byte-order mark alone")
        << QByteArray("\xEF\xBB\xBF")
        << QByteArray("\xEF\xBB\xBF[Settings]\nOpacity=35\nName=new\n");
    // The surrogate has no partner and must still come out as the bytes D8 2D. Utf16() puts a mark
    // in front of its text, and mid(2) cuts it off because the expected file already starts with
    // one.
    QTest::newRow("UTF-16BE mark and a lone high surrogate")
        << QByteArray("\xFE\xFF\xD8\x2D")
        << QByteArray("\xFE\xFF\xD8\x2D") +
               Utf16(u"\n\n[Settings]\nOpacity=35\nName=new\n"_s, true).mid(2);
    QTest::newRow("Windows-1252 kept")
        << QByteArray("[Other]\nA=\xE9\n[Settings]\nOpacity=1\n")
        << QByteArray("[Other]\nA=\xE9\n[Settings]\nOpacity=35\nName=new\n");
    // The Opacity of the second section does not count as an existing entry. The key is therefore
    // added to the first section, the one a reader looks in, and the second stays as it was.
    QTest::newRow("second section of our name untouched")
        << QByteArray("[Settings]\nX=1\n[Settings]\nOpacity=1\n")
        << QByteArray("[Settings]\nX=1\nOpacity=35\nName=new\n[Settings]\nOpacity=1\n");
  }
  void edit() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    const QString opacity = u"Opacity"_s;
    const QString name = u"Name"_s;
    TIniFile ini = iniWith(before, {opacity, name});
    // Opacity is written before Name, and the expected files list new entries in that order.
    ini.WriteInteger(opacity, 35);
    ini.WriteString(name, u"new"_s);
    // Contents() shows the bytes before anything is saved, so a mismatch here lies in the editing,
    // and one after Save() lies in the writing.
    QCOMPARE(ini.Contents(), after);
    ini.Save();
    QCOMPARE(ReadFile(path()), after);
  }

  // A key taken out loses every line it has in the section, a second one too, and nothing
  // else; a key written with it goes where it would have gone.
  void removeKey_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("between others, CRLF kept")
        << QByteArray("[Settings]\r\nA=1\r\n Name = x \r\nB=2\r\n")
        << QByteArray("[Settings]\r\nA=1\r\nB=2\r\nOpacity=35\r\n");
    QTest::newRow("a second line of it") << QByteArray("[Settings]\nName=x\n; note\nName=y\nB=2\n")
                                         << QByteArray("[Settings]\n; note\nB=2\nOpacity=35\n");
    // The line taken out was the one without a line end. The new entry follows A=1 directly, with
    // no blank line left in between.
    QTest::newRow("the last line, no line end")
        << QByteArray("[Settings]\nA=1\nName=x") << QByteArray("[Settings]\nA=1\nOpacity=35\n");
    // The name matches without regard to case, so "name=x" goes, while the Name lines of the
    // sections before and after stay.
    QTest::newRow("other sections keep theirs")
        << QByteArray("[Other]\nName=o\n[Settings]\nname=x\nOpacity=1\n[Tail]\nName=t\n")
        << QByteArray("[Other]\nName=o\n[Settings]\nOpacity=35\n[Tail]\nName=t\n");
    QTest::newRow("not there") << QByteArray("[Settings]\nA=1\n")
                               << QByteArray("[Settings]\nA=1\nOpacity=35\n");
    QTest::newRow("UTF-16LE") << Utf16(u"[Settings]\r\nName=\u0424\r\nA=\u00E9\r\n"_s)
                              << Utf16(u"[Settings]\r\nA=\u00E9\r\nOpacity=35\r\n"_s);
  }
  void removeKey() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    const QString name = u"Name"_s;
    const QString opacity = u"Opacity"_s;
    TIniFile ini = iniWith(before, {name, opacity});
    // Giving the key a new value first shows that RemoveKey() also discards a change not yet
    // saved. In the row without a Name line, the value would otherwise turn up as a new entry.
    ini.WriteString(name, u"written, then taken out"_s);
    ini.RemoveKey(name);
    ini.WriteInteger(opacity, 35);
    QCOMPARE(ini.Contents(), after);
    ini.Save();
    QCOMPARE(ReadFile(path()), after);
    QCOMPARE(TIniFile(path(), Section, {name}).Value(name), std::nullopt);
  }

  // The file keeps its encoding and every line it does not own; what an 8-bit file cannot
  // carry turns the whole file into UTF-16LE.
  void encodings_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("name"); // the value of Name as read
    QTest::addColumn<QString>("write");
    QTest::addColumn<QByteArray>("after");
    const QString other = u"; M\u00FCller \u20AC\r\n[Other]\r\nA=\u00E9\r\n"_s;
    QTest::newRow("UTF-16LE") << Utf16(other + u"[Settings]\r\nName=\u0424\r\nOpacity=1\r\n"_s)
                              << "\u0424"
                              << "\u0416\U0001F600"
                              << Utf16(other +
                                       u"[Settings]\r\nName=\u0416\U0001F600\r\nOpacity=35\r\n"_s);
    QTest::newRow("UTF-16BE") << Utf16(other + u"[Settings]\r\nName=x\r\n"_s, true) << "x"
                              << "y"
                              << Utf16(other + u"[Settings]\r\nName=y\r\nOpacity=35\r\n"_s, true);
    // Name is missing from this file, so the empty text is the default passed to ReadString(). The
    // unpaired surrogate in section A must survive a save that changes another section.
    QTest::newRow("UTF-16LE, an unpaired surrogate elsewhere")
        << Utf16(u"[A]\nB="_s + QChar(0xD800) + u"\n[Settings]\n"_s) << ""
        << "z" << Utf16(u"[A]\nB="_s + QChar(0xD800) + u"\n[Settings]\nName=z\nOpacity=35\n"_s);
    // The mark decides how new text is encoded, so the value is written in UTF-8, while the stray
    // E9 of the other section is carried over as a raw byte. The literal is split after \x9F
    // because the following "e" would be taken as another hex digit.
    QTest::newRow("UTF-8 mark, a Windows-1252 byte in another section")
        << QByteArray("\xEF\xBB\xBF[Other]\nA=\xE9\n[Settings]\nName=M\xC3\xBCller\nOpacity=1\n")
        << "M\u00FCller"
        << "Gr\u00FC\u00DFe"
        << QByteArray("\xEF\xBB\xBF[Other]\nA=\xE9\n[Settings]\nName=Gr\xC3\xBC\xC3\x9F"
                      "e\nOpacity=35\n");
    // Writing the same text still changes the bytes: C3 BC becomes FC. The file has no mark and is
    // not valid UTF-8 as a whole, so the written value goes into Windows-1252 like the E9 above
    // it.
    QTest::newRow("no mark, a Windows-1252 byte and a UTF-8 line")
        << QByteArray("[Other]\nA=\xE9\n[Settings]\nName=M\xC3\xBCller\n") << "M\u00FCller"
        << "M\u00FCller" << QByteArray("[Other]\nA=\xE9\n[Settings]\nName=M\xFCller\nOpacity=35\n");
    QTest::newRow("Windows-1252 keeps its code page")
        << QByteArray("[Settings]\nName=Caf\xE9\n") << "Caf\u00E9"
        << "\u20AC 5" << QByteArray("[Settings]\nName=\x80 5\nOpacity=35\n");
    // Cyrillic letters do not exist in the code page. The whole file is converted and not just the
    // line, so the comment's byte E9 turns into the UTF-16 character U+00E9.
    QTest::newRow("Windows-1252 cannot hold the value")
        << QByteArray("; \xE9\r\n[Settings]\r\nName=Caf\xE9\r\n") << "Caf\u00E9"
        << "\u041A\u0430"
        << Utf16(u"; \u00E9\r\n[Settings]\r\nName=\u041A\u0430\r\nOpacity=35\r\n"_s);
    // The two characters do fit the code page, as C3 A9, but those bytes are also valid UTF-8 for
    // a single letter and would read back as that. UTF-16LE keeps the value unambiguous.
    QTest::newRow("Windows-1252 bytes that would read as UTF-8")
        << QByteArray("[Settings]\nName=\xE9\n") << "\u00E9"
        << "\u00C3\u00A9" << Utf16(u"[Settings]\nName=\u00C3\u00A9\nOpacity=35\n"_s);
    QTest::newRow("UTF-8 without mark stays UTF-8")
        << QByteArray("[Settings]\nName=\xC3\xA9\n") << "\u00E9"
        << "\u00FC" << QByteArray("[Settings]\nName=\xC3\xBC\nOpacity=35\n");
  }
  void encodings() {
    QFETCH(QByteArray, before);
    QFETCH(QString, name);
    QFETCH(QString, write);
    QFETCH(QByteArray, after);
    const QString key = u"Name"_s;
    const QString opacity = u"Opacity"_s;
    TIniFile ini = iniWith(before, {key, opacity});
    // The reading has to be checked before WriteString() replaces the value.
    QCOMPARE(ini.ReadString(key, QString()), name);
    ini.WriteString(key, write);
    ini.WriteInteger(opacity, 35);
    QCOMPARE(ini.Contents(), after);
    ini.Save();
    QCOMPARE(ReadFile(path()), after);
    // A new object has to find the values in the saved file; the first one could answer from what
    // it was told to write.
    const TIniFile again(path(), Section, {key, opacity});
    QCOMPARE(again.Value(key), write);
    QCOMPARE(again.ReadInteger(opacity, 0), 35);
  }

  // The bytes 0x80 to 0x9F against the Windows-1252 code chart, read and written: the
  // reader and the writer share one table, so a slip in it would pass a round trip. The
  // five bytes the chart leaves free read as the C1 controls of the same number, as
  // Windows reads them.
  void windows1252Chart() {
    // The index is the byte less 0x80: entry 0 is the euro sign for 0x80, and entry 31 is U+0178
    // for 0x9F.
    static const char16_t Chart[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QByteArray bytes;
    for (int b = 0x80; b <= 0x9F; ++b)
      bytes.append(char(b));
    const QString chart = QString::fromUtf16(Chart, 32);
    // Bytes from 0x80 to 0x9F can only continue a UTF-8 sequence, not begin one. The line is
    // therefore invalid as UTF-8 and is bound to be read through the code page.
    TIniFile ini = iniWith("[Settings]\nName=" + bytes + "\n", {u"Name"_s});
    QCOMPARE(ini.ReadString(u"Name"_s, QString()), chart);
    // Written back into the same code page, each character as the byte of the chart.
    QString reversed = chart;
    // Reversing gives a value different from the one in the file, so the writer has to encode
    // every character anew; passing the old bytes through would not match. The reversed bytes are
    // still invalid as UTF-8, so the file can stay in Windows-1252.
    std::reverse(reversed.begin(), reversed.end());
    QByteArray reversedBytes = bytes;
    std::reverse(reversedBytes.begin(), reversedBytes.end());
    ini.WriteString(u"Name"_s, reversed);
    QCOMPARE(ini.Contents(), "[Settings]\nName=" + reversedBytes + "\n");
  }

#ifdef Q_OS_UNIX
  // Saving onto a full disk leaves the old file byte for byte and says so.
  void fullDiskKeepsOldFile() {
    TSmallTmpfs disk(64);
    STEMPO_REQUIRE_TMPFS(disk);
    const QString file = disk.FilePath(u"StempoCards.ini"_s);
    const QByteArray old("[Settings]\nOpacity=20\n");
    QVERIFY(WriteFile(file, old));
    // The order matters: the old file needs its room before the disk is filled, and the save must
    // come after.
    QVERIFY(disk.Fill());
    TIniFile ini(file, Section, {u"Opacity"_s, u"Name"_s});
    // The new contents are over 9000 bytes against 22 in the old file, so they cannot fit into the
    // space the old file already takes.
    ini.WriteString(u"Name"_s, QString(9000, u'x'));
    try {
      ini.Save();
      // Reached only if Save() returns without throwing. QFAIL leaves the test function, so the
      // comparison below the handler is skipped in that case.
      QFAIL("saved onto a full disk");
    } catch (const TUserError &error) {
      QCOMPARE(error.Message, u"Unable to write to "_s + file + u"\nThe disk is full."_s);
    }
    QCOMPARE(ReadFile(file), old);
  }
#endif

  // The writer stops where the reader stops: contents of exactly MaxFileSize are written and
  // read back, one byte more and the old file stays, with a message that says why.
  void sizeLimit_data() {
    QTest::addColumn<QByteArray>("head"); // the file starts with this and is padded
    QTest::addColumn<QString>("value");   // then Name is written
    QTest::addColumn<qsizetype>("over");  // the new file's size less MaxFileSize
    const QString ascii = u"x"_s;
    QTest::newRow("exactly the limit") << QByteArray("[Settings]\n") << ascii << qsizetype(0);
    QTest::newRow("one byte over") << QByteArray("[Settings]\n") << ascii << qsizetype(1);
    QTest::newRow("far over") << QByteArray("[Settings]\n") << QString(5000, u'x')
                              << qsizetype(4999);
    // The explicit length of 24 is the mark's 2 bytes and 11 characters of 2 bytes each; the zero
    // bytes would otherwise end the literal early. In UTF-16 the smallest step over the limit is 2
    // bytes, as the next row has it.
    QTest::newRow("UTF-16 at the limit")
        << QByteArray("\xFF\xFE[\0S\0e\0t\0t\0i\0n\0g\0s\0]\0\n\0", 24) << ascii << qsizetype(0);
    QTest::newRow("UTF-16 one character over")
        << QByteArray("\xFF\xFE[\0S\0e\0t\0t\0i\0n\0g\0s\0]\0\n\0", 24) << ascii << qsizetype(2);
  }
  void sizeLimit() {
    QFETCH(QByteArray, head);
    QFETCH(QString, value);
    QFETCH(qsizetype, over);
    const bool utf16 = head.startsWith("\xFF\xFE");
    const qsizetype unit = utf16 ? 2 : 1;
    // "Name=" + value + "\n" is what the save adds.
    const qsizetype added = (5 + value.size() + 1) * unit;
    // Solved backwards from the wanted size. For the first row, 7 bytes are added and the head has
    // 11, so the padding is MaxFileSize - 18. The old file is then MaxFileSize - 7, and writing
    // Name fills it exactly to the limit.
    const qsizetype padding = TIniFile::MaxFileSize + over - added - head.size();
    // The 2 characters taken off are the semicolon and the line end around the padding. Being a
    // comment, the padding is not an entry and does not get in the way of Name.
    QByteArray comment = ";" + QByteArray(padding / unit - 2, 'p') + "\n";
    if (utf16) {
      QByteArray wide;
      // A zero byte after each ASCII character makes it UTF-16LE, matching the mark in head.
      for (const char c : comment)
        wide += QByteArray(1, c) + QByteArray(1, '\0');
      comment = wide;
    }
    const QByteArray old = head + comment;
    // Guards the arithmetic above: if it were off, the save would not be tested at the limit.
    QCOMPARE(old.size() + added, TIniFile::MaxFileSize + over);
    TIniFile ini = iniWith(old, {u"Name"_s});
    // The old file must itself be readable. If it were already too large, Save() would refuse for
    // that reason and the test would not reach the check of the new size.
    QCOMPARE(ini.ReadState(), TIniFile::TReadState::Read);
    ini.WriteString(u"Name"_s, value);
    QCOMPARE(ini.Contents().size(), TIniFile::MaxFileSize + over);
    // At the limit the file must be saved and also be readable again; a writer more generous than
    // the reader would leave settings nobody can load.
    if (over <= 0) {
      ini.Save();
      const TIniFile again(path(), Section, {u"Name"_s});
      QCOMPARE(again.ReadState(), TIniFile::TReadState::Read);
      QCOMPARE(again.Value(u"Name"_s), value);
      return;
    }
    try {
      ini.Save();
      QFAIL("saved a file the reader refuses");
    } catch (const TUserError &error) {
      QCOMPARE(error.Message, u"The settings file "_s + QDir::toNativeSeparators(path()) +
                                  u" would be larger than 4 MiB; the settings were "
                                  "not saved."_s);
    }
    QCOMPARE(ReadFile(path()), old);
  }

  // A file already too large to read is not replaced, and the message names the cause.
  void tooLargeFileNotReplaced() {
    // The padding alone is as large as the limit. With 12 bytes before it and a line end behind
    // it, the file is 13 bytes over.
    const QByteArray old = "[Settings]\n;" + QByteArray(TIniFile::MaxFileSize, 'p') + "\n";
    TIniFile ini = iniWith(old, {u"Opacity"_s});
    QCOMPARE(ini.ReadState(), TIniFile::TReadState::TooLarge);
    // Making the object and changing a value do not throw, even with an unreadable file behind
    // them. The refusal comes from Save(), which is why that alone stands in the try block.
    ini.WriteInteger(u"Opacity"_s, 50);
    try {
      ini.Save();
      QFAIL("replaced a file it could not read");
    } catch (const TUserError &error) {
      QCOMPARE(error.Message, u"The settings file "_s + QDir::toNativeSeparators(path()) +
                                  u" is larger than 4 MiB, too large to be a settings file."_s);
    }
    QCOMPARE(ReadFile(path()), old);
  }

  void nothingWrittenNothingChanged() {
    // Mixes CRLF and LF and ends in a lone E9 without a line end. Contents that were rebuilt from
    // decoded text with one kind of line end could not match these bytes.
    const QByteArray bytes("[A]\r\nx=1\n\n[Settings]\r\nOpacity=1\r\n\xE9");
    const TIniFile ini = iniWith(bytes, {u"Opacity"_s});
    QCOMPARE(ini.Contents(), bytes);
    const TIniFile utf8 = iniWith("[A]\r\nx=1\n\n[Settings]\r\nOpacity=1\r\n\xC3\xA9", {});
    QCOMPARE(utf8.Contents(), QByteArray("[A]\r\nx=1\n\n[Settings]\r\nOpacity=1\r\n\xC3\xA9"));
  }

  // Values whose blanks or quotes the reader would drop are quoted on the way out.
  void valueRoundTrip_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "C:\\Bilder\\a b.png";
    QTest::newRow("blanks around") << "  x\t";
    QTest::newRow("double-quoted") << "\"x\"";
    QTest::newRow("single-quoted") << "'x'";
    QTest::newRow("one quote") << "\"";
    QTest::newRow("empty") << "";
    QTest::newRow("Unicode") << "Карточка 印章 \U0001F600";
    QTest::newRow("semicolon first") << ";x";
    QTest::newRow("bracket first") << "[x]";
    QTest::newRow("Ctrl-Z last") << "a\x1A";
    // Split in two because "a" is a hex digit: written together, \x1Aa would be a single escape.
    QTest::newRow("Ctrl-Z first") << "\x1A"
                                     "a";
  }
  void valueRoundTrip() {
    QFETCH(QString, value);
    const QString key = u"Name"_s;
    TIniFile ini = iniWith("[Settings]\nName=old\n", {key});
    ini.WriteString(key, value);
    ini.Save();
    QCOMPARE(TIniFile(path(), Section, {key}).Value(key), value);
    // The first pass changed an existing line. With the file gone, the second has to create the
    // file, the section and the entry, so the quoting is tested on both ways of writing.
    QFile::remove(path());
    TIniFile fresh(path(), Section, {key});
    fresh.WriteString(key, value);
    fresh.Save();
    QCOMPARE(TIniFile(path(), Section, {key}).Value(key), value);
  }

  // A line end cannot live in a value, whichever the file's own line end is: the value is cut
  // there, so that nothing after it becomes a line, a key or a section of its own.
  void lineEndInValue_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    // Taken over whole, this value would open a section Other and plant an Opacity entry in the
    // file.
    QTest::newRow("LF") << QByteArray() << "a\n[Other]\nOpacity=5"
                        << QByteArray("[Settings]\nName=a\n");
    QTest::newRow("CR") << QByteArray("[Settings]\r\n") << "C:\\a\rOpacity=5"
                        << QByteArray("[Settings]\r\nName=C:\\a\r\n");
    QTest::newRow("CRLF") << QByteArray("[Settings]\rName=x\r") << "a\r\nb"
                          << QByteArray("[Settings]\rName=a\r");
    // Editing the last line in place leaves it without a line end, as it was. A line end is added
    // only when another line has to follow, as in the edit rows.
    QTest::newRow("CR last") << QByteArray("[Settings]\nName=x") << "a\r"
                             << QByteArray("[Settings]\nName=a");
    // Nothing stands before the cut, so the entry stays with an empty value; it is not removed,
    // and Value() returns an empty string.
    QTest::newRow("line end first")
        << QByteArray("[Settings]\nName=x\n") << "\rb" << QByteArray("[Settings]\nName=\n");
  }
  void lineEndInValue() {
    QFETCH(QByteArray, before);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    const QString key = u"Name"_s;
    const QString opacity = u"Opacity"_s;
    TIniFile ini = iniWith(before, {key, opacity});
    ini.WriteString(key, value);
    QCOMPARE(ini.Contents(), after);
    ini.Save();
    const TIniFile again(path(), Section, {key, opacity});
    // For "C:\\a\rOpacity=5" the first line end is at 4, so "C:\\a" is expected. Each row must
    // contain a line end: with none, indexOf() gives -1 and left() returns the whole value.
    QCOMPARE(again.Value(key), value.left(value.indexOf(QRegularExpression(u"[\r\n]"_s))));
    // No row starts with an Opacity entry, so finding one here would mean that the tail of the
    // value had become a line.
    QCOMPARE(again.Value(opacity), std::nullopt);
    QCOMPARE(WindowsProfileValue(ReadFile(path()), Section, key), again.Value(key));
  }

  // Every line end is read as one, and the lines added take the file's own.
  void lineEnds_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("opacity"); // as read before the save
    QTest::newRow("CR only")
        << QByteArray("[Other]\rA=1\r[Settings]\rOpacity=20\rX=1\r[Tail]\rB=2\r")
        << QByteArray("[Other]\rA=1\r[Settings]\rOpacity=35\rX=1\rName=new\r[Tail]\rB=2\r") << 20;
    QTest::newRow("CR only, no final line end")
        << QByteArray("[Settings]\rOpacity=20") << QByteArray("[Settings]\rOpacity=35\rName=new\r")
        << 20;
    // Opacity is not in the file, so the 0 is the default passed to ReadInteger(). The blank line
    // before the new section is a CR as well.
    QTest::newRow("CR only, section added")
        << QByteArray("[Other]\rA=1")
        << QByteArray("[Other]\rA=1\r\r[Settings]\rOpacity=35\rName=new\r") << 0;
    QTest::newRow("LF") << QByteArray("[Settings]\nOpacity=20\nX=1\n")
                        << QByteArray("[Settings]\nOpacity=35\nX=1\nName=new\n") << 20;
    QTest::newRow("CRLF") << QByteArray("[Settings]\r\nOpacity=20\r\nX=1\r\n")
                          << QByteArray("[Settings]\r\nOpacity=35\r\nX=1\r\nName=new\r\n") << 20;
    // The edited line keeps its own CRLF. The added line takes the CR of the file's first line,
    // although the other two line ends differ.
    QTest::newRow("mixed: the first line end counts")
        << QByteArray("; x\r[Settings]\nOpacity=20\r\n")
        << QByteArray("; x\r[Settings]\nOpacity=35\r\nName=new\r") << 20;
    QTest::newRow("UTF-16, CR only") << Utf16(u"[Settings]\rOpacity=20\r"_s)
                                     << Utf16(u"[Settings]\rOpacity=35\rName=new\r"_s) << 20;
    // X is on the key list but is not written, so its UTF-8 bytes stay even beside the E9 of the
    // other section. Compare the encodings row where the value itself is written and changes to
    // the code page.
    QTest::newRow("CR only, each line its own encoding")
        << QByteArray("[Other]\rA=\xE9\r[Settings]\rOpacity=20\rX=M\xC3\xBCller\r")
        << QByteArray("[Other]\rA=\xE9\r[Settings]\rOpacity=35\rX=M\xC3\xBCller\rName=new\r") << 20;
    // Ctrl-Z does not belong to the value, so 20 is read. It disappears when the line is rewritten
    // and does not end up between the entries.
    QTest::newRow("Ctrl-Z at the end")
        << QByteArray("[Settings]\r\nOpacity=20\x1A")
        << QByteArray("[Settings]\r\nOpacity=35\r\nName=new\r\n") << 20;
  }
  void lineEnds() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(int, opacity);
    const QString opacityKey = u"Opacity"_s;
    const QString name = u"Name"_s;
    const QString x = u"X"_s;
    TIniFile ini = iniWith(before, {opacityKey, name, x});
    QCOMPARE(ini.ReadInteger(opacityKey, 0), opacity);
    ini.WriteInteger(opacityKey, 35);
    ini.WriteString(name, u"new"_s);
    QCOMPARE(ini.Contents(), after);
    ini.Save();
    const TIniFile again(path(), Section, {opacityKey, name, x});
    QCOMPARE(again.ReadInteger(opacityKey, 0), 35);
    QCOMPARE(again.Value(name), u"new"_s);
    // Nothing wrote X, so the saved file must give the value the first object read. In rows
    // without X both sides are empty optionals.
    QCOMPARE(again.Value(x), ini.Value(x));
  }

  // Our written files as the Windows profile functions read them: every value the same as we
  // read it, whatever the file was before. A file without a mark takes new non-ASCII text in
  // Windows-1252 where it fits and becomes UTF-16LE where not, never UTF-8 without a mark.
  void windowsReadsAsWeDo_data() {
    // The dash stands for a missing file, because an empty array already stands for an existing
    // file with no bytes. The two start out differently but must end in the same form.
    QTest::addColumn<QByteArray>("before"); // "-": no file
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("form");
    const QString latin = u"C:\\Grüße €.png"_s;
    const QString cyrillic = u"C:\\Открытка.png"_s;
    QTest::newRow("new file, Latin") << QByteArray("-") << latin << latin << "Windows-1252";
    QTest::newRow("empty file, Latin") << QByteArray() << latin << latin << "Windows-1252";
    QTest::newRow("ASCII file, Latin")
        << QByteArray("; shared\r\n[Other]\r\nA=1\r\n[Settings]\r\nOpacity=20\r\n") << latin
        << latin << "Windows-1252";
    QTest::newRow("CR-only ASCII file, Latin")
        << QByteArray("[Settings]\rOpacity=20\r") << latin << latin << "Windows-1252";
    QTest::newRow("ASCII file, ASCII") << QByteArray("[Settings]\nOpacity=20\n") << "C:\\a.png"
                                       << "C:\\a.png"
                                       << "ASCII";
    QTest::newRow("new file, Cyrillic") << QByteArray("-") << cyrillic << cyrillic << "UTF-16LE";
    QTest::newRow("ASCII file, Cyrillic")
        << QByteArray("[Settings]\r\nOpacity=20\r\n") << cyrillic << cyrillic << "UTF-16LE";
    // In the code page these two characters are the bytes C3 A9. Windows would read them back
    // correctly, but our reader would take them as one UTF-8 letter, so the file changes to
    // UTF-16LE, where both agree.
    QTest::newRow("ASCII file, code-page bytes that read as UTF-8")
        << QByteArray("[Settings]\nOpacity=20\n") << "C:\\Ã©.png"
        << "C:\\Ã©.png"
        << "UTF-16LE";
    QTest::newRow("ASCII file, a lone CR in the value")
        << QByteArray("[Settings]\nOpacity=20\n") << "C:\\a\rOpacity=5"
        << "C:\\a"
        << "ASCII";
    QTest::newRow("ASCII file, Ctrl-Z at its end")
        << QByteArray("[Settings]\r\nOpacity=20\x1A") << latin << latin << "Windows-1252";
    // The mark tells the profile rules that the text is UTF-8, so even Cyrillic fits and the file
    // need not change its form.
    QTest::newRow("UTF-8 mark kept") << QByteArray("\xEF\xBB\xBF[Settings]\nOpacity=20\n")
                                     << cyrillic << cyrillic << "UTF-8 with mark";
    QTest::newRow("Windows-1252 kept") << QByteArray("[Other]\nA=\xE9\n[Settings]\nOpacity=20\n")
                                       << latin << latin << "Windows-1252";
    QTest::newRow("Windows-1252 cannot hold it")
        << QByteArray("[Other]\nA=\xE9\n[Settings]\nOpacity=20\n") << cyrillic << cyrillic
        << "UTF-16LE";
    QTest::newRow("UTF-16BE kept")
        << Utf16(u"[Settings]\r\n"_s, true) << cyrillic << cyrillic << "UTF-16BE";
  }
  void windowsReadsAsWeDo() {
    QFETCH(QByteArray, before);
    QFETCH(QString, picture);
    QFETCH(QString, read);
    QFETCH(QString, form);
    // The slash is an ordinary character of the key's name and does not divide a section from a
    // key.
    const QString image = u"ImageName_PC/ann"_s;
    const QString opacity = u"Opacity"_s;
    // The path is shared by all rows, so the file of the row before would otherwise still be there
    // for those that want none. For the same reason iniWith() is not used here: it would create
    // the file.
    QFile::remove(path());
    if (before != "-")
      QVERIFY(WriteFile(path(), before));
    TIniFile ini(path(), Section, {image, opacity});
    ini.WriteString(image, picture);
    ini.WriteInteger(opacity, 35);
    ini.Save();
    const QByteArray written = ReadFile(path());
    const TIniFile ours(path(), Section, {image, opacity});
    QCOMPARE(ours.Value(image), read);
    QCOMPARE(ours.Value(opacity), u"35"_s);
    // The same bytes go through the separate reader. Two objects of TIniFile could agree with each
    // other and still both differ from Windows.
    QCOMPARE(WindowsProfileValue(written, Section, image), read);
    QCOMPARE(WindowsProfileValue(written, Section, opacity), u"35"_s);
    QCOMPARE(FormOf(written), form);
#ifdef Q_OS_WIN
    // And as Windows itself reads it.
    QCOMPARE(SystemProfileValue(path(), Section, image), read);
    QCOMPARE(SystemProfileValue(path(), Section, opacity), u"35"_s);
#endif
  }

#ifdef Q_OS_WIN
  // What Windows writes into a file, in whatever form the file had, is read as Windows reads
  // it. A file without a mark is the ANSI code page's, where a letter it cannot hold becomes
  // a question mark.
  void readsWhatWindowsWrites_data() {
    QTest::addColumn<QByteArray>("before"); // "-": no file
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("read");
    const QString latin = u"C:\\Grüße €.png"_s;
    const QString cyrillic = u"C:\\Открытка.png"_s;
    QTest::newRow("new file, Latin") << QByteArray("-") << latin << latin;
    QTest::newRow("ASCII file, Latin")
        << QByteArray("; shared\r\n[Settings]\r\nOpacity=20\r\n") << latin << latin;
    // Each of the eight Cyrillic letters turns into a question mark when Windows writes to a file
    // without a mark. The letters are lost at that point, so reading as Windows does means
    // returning the question marks.
    QTest::newRow("ASCII file, Cyrillic")
        << QByteArray("[Settings]\r\nOpacity=20\r\n") << cyrillic << u"C:\\????????.png"_s;
    QTest::newRow("UTF-8 mark, Cyrillic")
        << QByteArray("\xEF\xBB\xBF[Settings]\r\nOpacity=20\r\n") << cyrillic << cyrillic;
    QTest::newRow("UTF-16LE, Cyrillic")
        << Utf16(u"[Settings]\r\nOpacity=20\r\n"_s) << cyrillic << cyrillic;
    QTest::newRow("Windows-1252 file, Latin")
        << QByteArray("[Other]\r\nA=\xE9\r\n[Settings]\r\n") << latin << latin;
  }
  void readsWhatWindowsWrites() {
    QFETCH(QByteArray, before);
    QFETCH(QString, picture);
    QFETCH(QString, read);
    const QString image = u"ImageName_PC/ann"_s;
    QFile::remove(path());
    if (before != "-")
      QVERIFY(WriteFile(path(), before));
    QVERIFY(SystemWriteProfileValue(path(), Section, image, picture));
    // First settles what Windows itself makes of the file it wrote. If this fails, the expected
    // value is wrong and not our reader.
    QCOMPARE(SystemProfileValue(path(), Section, image), read);
    const TIniFile ours(path(), Section, {image, u"Opacity"_s});
    QCOMPARE(ours.Value(image), read);
    // Tests the raw bytes, so the UTF-16LE row is left out: its characters have zero bytes in
    // between and the search does not match.
    if (before.contains("Opacity=20"))
      QCOMPARE(ours.ReadInteger(u"Opacity"_s, 0), 20);
  }
#endif

  void saveFailure_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    const QString noFolder = u"\nThe folder does not exist."_s;
    // The name is taken by a folder. The empty reason means that the message ends after the path,
    // without a second line.
    QTest::newRow("a folder of that name") << u"folder.ini"_s << QString();
    QTest::newRow("parent is a file") << u"plain.txt/StempoCards.ini"_s << noFolder;
    QTest::newRow("missing folder") << u"missing/StempoCards.ini"_s << noFolder;
  }
  void saveFailure() {
    QFETCH(QString, target);
    QFETCH(QString, reason);
    // Runs for each row in the same folder. mkpath() also succeeds when the folder exists already,
    // where mkdir() would fail from the second row on.
    QVERIFY(QDir(Dir.path()).mkpath(u"folder.ini"_s));
    QVERIFY(WriteFile(path(u"plain.txt"_s), "keep"));
    const QString file = path(target);
    TIniFile ini(file, Section, {u"Opacity"_s});
    ini.WriteInteger(u"Opacity"_s, 1);
    try {
      ini.Save();
      QFAIL("saved where it cannot");
    } catch (const TUserError &error) {
      QCOMPARE(error.Message, u"Unable to write to "_s +
                                  QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()) +
                                  reason);
    }
    // The failed save must not have removed or replaced what stood in its way, neither the folder
    // nor the file used as a parent.
    QVERIFY(QFileInfo(path(u"folder.ini"_s)).isDir());
    QCOMPARE(ReadFile(path(u"plain.txt"_s)), QByteArray("keep"));
  }

#ifdef Q_OS_UNIX
  void unreadableFileNotReplaced() {
    STEMPO_REQUIRE_ORDINARY_USER("root may read any file");
    const QByteArray old("[Settings]\nOpacity=20\n");
    QVERIFY(WriteFile(path(), old));
    // The owner may still write, so a save that ignored the failed reading could replace the file
    // and lose every line it had not seen.
    QVERIFY(QFile::setPermissions(path(), QFile::WriteOwner));
    TIniFile ini(path(), Section, {u"Opacity"_s});
    QVERIFY(ini.CouldNotRead());
    QCOMPARE(ini.Value(u"Opacity"_s), std::nullopt);
    ini.WriteInteger(u"Opacity"_s, 50);
    QVERIFY_THROWS_EXCEPTION(TUserError, ini.Save());
    // Reading has to be allowed again before the test itself can look at the contents.
    QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(ReadFile(path()), old);
  }

  void pipeOfThatName() {
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. The constructor and CouldNotRead() must therefore answer without such a wait, or
    // the test would hang.
    QVERIFY(mkfifo(QFile::encodeName(path(u"pipe.ini"_s)).constData(), 0600) == 0);
    TIniFile ini(path(u"pipe.ini"_s), Section, {u"Opacity"_s});
    QVERIFY(ini.CouldNotRead());
  }

  void readOnlyFolderKeepsOldFile() {
    STEMPO_REQUIRE_ORDINARY_USER("root may write into a read-only folder");
    // Uses a folder of its own, since the shared one must stay writable for the other tests.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"StempoCards.ini"_s);
    const QByteArray old("[Settings]\nOpacity=20\n");
    QVERIFY(WriteFile(file, old));
    // Without write permission no file can be created, renamed or removed in the folder, but the
    // old file can still be reached and is itself writable. The save is expected to fail all the
    // same and not to write into the old file directly.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    TIniFile ini(file, Section, {u"Opacity"_s});
    ini.WriteInteger(u"Opacity"_s, 50);
    QVERIFY_THROWS_EXCEPTION(TUserError, ini.Save());
    // Write permission is given back so that QTemporaryDir can delete the file and the folder when
    // it goes out of scope.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(ReadFile(file), old);
  }
#endif
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated moc code has to be included
// at the end, where the class is already complete.
STEMPO_TEST_MAIN(TestIniFile)
#include "test_ini_file.moc"
