// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "TestMain.h"
#include "UTmpfs.h"
#include "settings/UIniFile.h"
#include "util/UErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Section = QStringLiteral("Settings");

// text as UTF-16 with its byte-order mark.
QByteArray Utf16(const QString &text, bool bigEndian = false) {
  QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
  for (const QChar c : text) {
    const char high = char(c.unicode() >> 8);
    const char low = char(c.unicode() & 0xFF);
    bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1}
                       : QByteArray{&low, 1} + QByteArray{&high, 1};
  }
  return bytes;
}

} // namespace

class TestIniFile : public QObject {
  Q_OBJECT

  QTemporaryDir Dir;
  QString path(const QString &name = QStringLiteral("StempoCards.ini")) const {
    return Dir.filePath(name);
  }
  TIniFile iniWith(const QByteArray &bytes, const QStringList &keys) {
    WriteFile(path(), bytes);
    return TIniFile(path(), Section, keys);
  }

private Q_SLOTS:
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
    QTest::newRow("unclosed header is no header")
        << QByteArray("[Settings]\n[Other\nName=x\n") << "Name" << true << "x";
    QTest::newRow("CRLF") << QByteArray("[Settings]\r\nName=x y\r\n") << "Name" << true << "x y";
    QTest::newRow("no final line end") << QByteArray("[Settings]\nName=x") << "Name" << true << "x";
    QTest::newRow("byte-order mark")
        << QByteArray("\xEF\xBB\xBF[Settings]\nName=\xC3\xA9\n") << "Name" << true << "\u00E9";
    QTest::newRow("Windows-1252") << QByteArray("[Settings]\nName=M\xFCller \x80\x81.png\n")
                                  << "Name" << true << "M\u00FCller \u20AC\u0081.png";
    QTest::newRow("NUL in value") << QByteArray("[Settings]\nName=a\0b\n", 20) << "Name" << true
                                  << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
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
    QCOMPARE(ini.Value(key).has_value(), found);
    QCOMPARE(ini.ReadString(key, QStringLiteral("default")),
             found ? value : QStringLiteral("default"));
  }

  void readInteger_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << "12" << 12;
    QTest::newRow("negative") << "-12" << -12;
    QTest::newRow("leading zero") << "012" << 12;
    QTest::newRow("hex") << "0x0A" << 10;
    QTest::newRow("upper hex") << "0X0a" << 10;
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
    const QString key = QStringLiteral("FrontMoveX");
    const TIniFile ini = iniWith("[Settings]\nFrontMoveX=" + value.toUtf8() + "\n", {key});
    QCOMPARE(ini.ReadInteger(key, 7), expected);
    QCOMPARE(TIniFile(path(), Section, {QStringLiteral("Other")})
                 .ReadInteger(QStringLiteral("Other"), 7),
             7);
  }

  // Writing changes the value of the first line of a key and nothing else; a missing
  // key goes after the last entry of the section.
  void edit_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("other sections, comments, CRLF kept")
        << QByteArray("; made by hand\r\n[Other]\r\nA = 1\r\n\r\n[settings]\r\n"
                      "  opacity =  20 \r\n; a comment\r\nImageName_pc/ann=C:\\x.png\r\n"
                      "no equals sign\r\nOpacity=99\r\n\r\n; belongs to [Tail]\r\n[Tail]\r\nB=2")
        << QByteArray("; made by hand\r\n[Other]\r\nA = 1\r\n\r\n[settings]\r\n"
                      "  opacity =  35\r\n; a comment\r\nImageName_pc/ann=C:\\x.png\r\n"
                      "no equals sign\r\nOpacity=99\r\nName=new\r\n\r\n; belongs to [Tail]\r\n"
                      "[Tail]\r\nB=2");
    QTest::newRow("section at the end without line end")
        << QByteArray("[Settings]\nOpacity=20") << QByteArray("[Settings]\nOpacity=35\nName=new\n");
    QTest::newRow("header without line end")
        << QByteArray("[Settings]") << QByteArray("[Settings]\nOpacity=35\nName=new\n");
    QTest::newRow("no section") << QByteArray("[Other]\nA=1")
                                << QByteArray("[Other]\nA=1\n\n[Settings]\nOpacity=35\nName=new\n");
    QTest::newRow("empty file") << QByteArray() << QByteArray("[Settings]\nOpacity=35\nName=new\n");
    QTest::newRow("byte-order mark kept")
        << QByteArray("\xEF\xBB\xBF[Settings]\nOpacity=1\n")
        << QByteArray("\xEF\xBB\xBF[Settings]\nOpacity=35\nName=new\n");
    QTest::newRow("Windows-1252 kept")
        << QByteArray("[Other]\nA=\xE9\n[Settings]\nOpacity=1\n")
        << QByteArray("[Other]\nA=\xE9\n[Settings]\nOpacity=35\nName=new\n");
    QTest::newRow("second section of our name untouched")
        << QByteArray("[Settings]\nX=1\n[Settings]\nOpacity=1\n")
        << QByteArray("[Settings]\nX=1\nOpacity=35\nName=new\n[Settings]\nOpacity=1\n");
  }
  void edit() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    const QString opacity = QStringLiteral("Opacity");
    const QString name = QStringLiteral("Name");
    TIniFile ini = iniWith(before, {opacity, name});
    ini.WriteInteger(opacity, 35);
    ini.WriteString(name, QStringLiteral("new"));
    QCOMPARE(ini.Contents(), after);
    ini.Save();
    QCOMPARE(ReadFile(path()), after);
  }

  // The file keeps its encoding and every line it does not own; what an 8-bit file cannot
  // carry turns the whole file into UTF-16LE.
  void encodings_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("name"); // the value of Name as read
    QTest::addColumn<QString>("write");
    QTest::addColumn<QByteArray>("after");
    const QString other = QStringLiteral("; M\u00FCller \u20AC\r\n[Other]\r\nA=\u00E9\r\n");
    QTest::newRow("UTF-16LE")
        << Utf16(other + QStringLiteral("[Settings]\r\nName=\u0424\r\nOpacity=1\r\n")) << "\u0424"
        << "\u0416\U0001F600"
        << Utf16(other + QStringLiteral("[Settings]\r\nName=\u0416\U0001F600\r\nOpacity=35\r\n"));
    QTest::newRow("UTF-16BE")
        << Utf16(other + QStringLiteral("[Settings]\r\nName=x\r\n"), true) << "x"
        << "y" << Utf16(other + QStringLiteral("[Settings]\r\nName=y\r\nOpacity=35\r\n"), true);
    QTest::newRow("UTF-16LE, an unpaired surrogate elsewhere")
        << Utf16(QStringLiteral("[A]\nB=") + QChar(0xD800) + QStringLiteral("\n[Settings]\n")) << ""
        << "z"
        << Utf16(QStringLiteral("[A]\nB=") + QChar(0xD800) +
                 QStringLiteral("\n[Settings]\nName=z\nOpacity=35\n"));
    QTest::newRow("UTF-8 mark, a Windows-1252 byte in another section")
        << QByteArray("\xEF\xBB\xBF[Other]\nA=\xE9\n[Settings]\nName=M\xC3\xBCller\nOpacity=1\n")
        << "M\u00FCller"
        << "Gr\u00FC\u00DFe"
        << QByteArray("\xEF\xBB\xBF[Other]\nA=\xE9\n[Settings]\nName=Gr\xC3\xBC\xC3\x9F"
                      "e\nOpacity=35\n");
    QTest::newRow("no mark, a Windows-1252 byte and a UTF-8 line")
        << QByteArray("[Other]\nA=\xE9\n[Settings]\nName=M\xC3\xBCller\n") << "M\u00FCller"
        << "M\u00FCller" << QByteArray("[Other]\nA=\xE9\n[Settings]\nName=M\xFCller\nOpacity=35\n");
    QTest::newRow("Windows-1252 keeps its code page")
        << QByteArray("[Settings]\nName=Caf\xE9\n") << "Caf\u00E9"
        << "\u20AC 5" << QByteArray("[Settings]\nName=\x80 5\nOpacity=35\n");
    QTest::newRow("Windows-1252 cannot hold the value")
        << QByteArray("; \xE9\r\n[Settings]\r\nName=Caf\xE9\r\n") << "Caf\u00E9"
        << "\u041A\u0430"
        << Utf16(QStringLiteral("; \u00E9\r\n[Settings]\r\nName=\u041A\u0430\r\nOpacity=35\r\n"));
    QTest::newRow("Windows-1252 bytes that would read as UTF-8")
        << QByteArray("[Settings]\nName=\xE9\n") << "\u00E9"
        << "\u00C3\u00A9" << Utf16(QStringLiteral("[Settings]\nName=\u00C3\u00A9\nOpacity=35\n"));
    QTest::newRow("UTF-8 without mark stays UTF-8")
        << QByteArray("[Settings]\nName=\xC3\xA9\n") << "\u00E9"
        << "\u00FC" << QByteArray("[Settings]\nName=\xC3\xBC\nOpacity=35\n");
  }
  void encodings() {
    QFETCH(QByteArray, before);
    QFETCH(QString, name);
    QFETCH(QString, write);
    QFETCH(QByteArray, after);
    const QString key = QStringLiteral("Name");
    const QString opacity = QStringLiteral("Opacity");
    TIniFile ini = iniWith(before, {key, opacity});
    QCOMPARE(ini.ReadString(key, QString()), name);
    ini.WriteString(key, write);
    ini.WriteInteger(opacity, 35);
    QCOMPARE(ini.Contents(), after);
    ini.Save();
    QCOMPARE(ReadFile(path()), after);
    const TIniFile again(path(), Section, {key, opacity});
    QCOMPARE(again.Value(key), write);
    QCOMPARE(again.ReadInteger(opacity, 0), 35);
  }

  // Saving onto a full disk leaves the old file byte for byte and says so.
  void fullDiskKeepsOldFile() {
    TSmallTmpfs disk(64);
    STEMPO_REQUIRE_TMPFS(disk);
    const QString file = disk.FilePath(QStringLiteral("StempoCards.ini"));
    const QByteArray old("[Settings]\nOpacity=20\n");
    QVERIFY(WriteFile(file, old));
    QVERIFY(disk.Fill());
    TIniFile ini(file, Section, {QStringLiteral("Opacity"), QStringLiteral("Name")});
    ini.WriteString(QStringLiteral("Name"), QString(9000, u'x'));
    try {
      ini.Save();
      QFAIL("saved onto a full disk");
    } catch (const TUserError &error) {
      QCOMPARE(error.Message, QStringLiteral("Unable to write to ") + file +
                                  QStringLiteral("\nThe disk is full."));
    }
    QCOMPARE(ReadFile(file), old);
  }

  void nothingWrittenNothingChanged() {
    const QByteArray bytes("[A]\r\nx=1\n\n[Settings]\r\nOpacity=1\r\n\xE9");
    const TIniFile ini = iniWith(bytes, {QStringLiteral("Opacity")});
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
    QTest::newRow("carriage return inside") << "C:\\a\r\\b.png";
    QTest::newRow("carriage return last") << "a\r";
  }
  void valueRoundTrip() {
    QFETCH(QString, value);
    const QString key = QStringLiteral("Name");
    TIniFile ini = iniWith("[Settings]\nName=old\n", {key});
    ini.WriteString(key, value);
    ini.Save();
    QCOMPARE(TIniFile(path(), Section, {key}).Value(key), value);
    QFile::remove(path());
    TIniFile fresh(path(), Section, {key});
    fresh.WriteString(key, value);
    fresh.Save();
    QCOMPARE(TIniFile(path(), Section, {key}).Value(key), value);
  }

  // A line break cannot live in a line; it must not start a section of its own either.
  void lineBreakInValue() {
    const QString key = QStringLiteral("Name");
    TIniFile ini = iniWith(QByteArray(), {key, QStringLiteral("Opacity")});
    ini.WriteString(key, QStringLiteral("a\n[Other]\nOpacity=5"));
    QCOMPARE(ini.Contents(), QByteArray("[Settings]\nName=a\n"));
  }

  void saveFailure_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    const QString noFolder = QStringLiteral("\nThe folder does not exist.");
    QTest::newRow("a folder of that name") << QStringLiteral("folder.ini") << QString();
    QTest::newRow("parent is a file") << QStringLiteral("plain.txt/StempoCards.ini") << noFolder;
    QTest::newRow("missing folder") << QStringLiteral("missing/StempoCards.ini") << noFolder;
  }
  void saveFailure() {
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QVERIFY(QDir(Dir.path()).mkpath(QStringLiteral("folder.ini")));
    QVERIFY(WriteFile(path(QStringLiteral("plain.txt")), "keep"));
    const QString file = path(target);
    TIniFile ini(file, Section, {QStringLiteral("Opacity")});
    ini.WriteInteger(QStringLiteral("Opacity"), 1);
    try {
      ini.Save();
      QFAIL("saved where it cannot");
    } catch (const TUserError &error) {
      QCOMPARE(error.Message,
               QStringLiteral("Unable to write to ") + QFileInfo(file).absoluteFilePath() + reason);
    }
    QVERIFY(QFileInfo(path(QStringLiteral("folder.ini"))).isDir());
    QCOMPARE(ReadFile(path(QStringLiteral("plain.txt"))), QByteArray("keep"));
  }

  void unreadableFileNotReplaced() {
    STEMPO_REQUIRE_ORDINARY_USER("root may read any file");
    const QByteArray old("[Settings]\nOpacity=20\n");
    QVERIFY(WriteFile(path(), old));
    QVERIFY(QFile::setPermissions(path(), QFile::WriteOwner));
    TIniFile ini(path(), Section, {QStringLiteral("Opacity")});
    QVERIFY(ini.CouldNotRead());
    QCOMPARE(ini.Value(QStringLiteral("Opacity")), std::nullopt);
    ini.WriteInteger(QStringLiteral("Opacity"), 50);
    QVERIFY_THROWS_EXCEPTION(TUserError, ini.Save());
    QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(ReadFile(path()), old);
  }

  void pipeOfThatName() {
    QVERIFY(mkfifo(QFile::encodeName(path(QStringLiteral("pipe.ini"))).constData(), 0600) == 0);
    TIniFile ini(path(QStringLiteral("pipe.ini")), Section, {QStringLiteral("Opacity")});
    QVERIFY(ini.CouldNotRead());
  }

  void readOnlyFolderKeepsOldFile() {
    STEMPO_REQUIRE_ORDINARY_USER("root may write into a read-only folder");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("StempoCards.ini"));
    const QByteArray old("[Settings]\nOpacity=20\n");
    QVERIFY(WriteFile(file, old));
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    TIniFile ini(file, Section, {QStringLiteral("Opacity")});
    ini.WriteInteger(QStringLiteral("Opacity"), 50);
    QVERIFY_THROWS_EXCEPTION(TUserError, ini.Save());
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(ReadFile(file), old);
  }
};

STEMPO_TEST_MAIN(TestIniFile)
#include "test_ini_file.moc"
