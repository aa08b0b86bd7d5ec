// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"
#include "util/UDriveInfo.h"
#include "util/UPlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

#ifdef Q_OS_UNIX
// Each drive class from a made-up mount table and sysfs tree.
class TestDriveInfo : public QObject {
  Q_OBJECT

  QTemporaryDir Root;
  QString Data; // the folder whose drive class is asked for
  QString Sysfs;

  bool write(const QString &path, const QByteArray &content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
  }
  // A block device under sysfs: devices/<place>, with dev/block/<number> linking to it.
  bool addBlock(const QString &number, const QString &place, const QByteArray &removable,
                bool partition) {
    const QString device = Sysfs + u"/devices/"_s + place;
    const QString disk = partition ? QFileInfo(device).path() : device;
    if (!QDir().mkpath(device) || !write(disk + u"/removable"_s, removable))
      return false;
    if (partition && !write(device + u"/partition"_s, "1"))
      return false;
    QDir().mkpath(Sysfs + u"/dev/block"_s);
    return QFile::link(u"../../devices/"_s + place, Sysfs + u"/dev/block/"_s + number);
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(Root.isValid());
    const QString root = QFileInfo(Root.path()).canonicalFilePath();
    Data = root + u"/my data"_s;
    Sysfs = root + u"/sys"_s;
    QVERIFY(write(Data + u"/file.txt"_s, "x"));
    QVERIFY(addBlock(u"8:1"_s, u"pci0/ata1/host0/block/sda/sda1"_s, "0\n", true));
    QVERIFY(addBlock(u"8:17"_s, u"pci0/usb2/2-1/2-1:1.0/host6/block/sdb/sdb1"_s, "0\n", true));
    QVERIFY(addBlock(u"179:1"_s, u"platform/mmc0/block/mmcblk0/mmcblk0p1"_s, "1\n", true));
    QVERIFY(addBlock(u"11:0"_s, u"pci0/ata2/host1/block/sr0"_s, "1\n", false));
  }

  void classes_data() {
    QTest::addColumn<QString>("mounts"); // %1 is the folder asked for, escaped as mountinfo does
    QTest::addColumn<QString>("path");   // relative to the folder; empty for the folder itself
    QTest::addColumn<int>("type");
    const QString rootLine = u"1 0 0:20 / / rw - overlay overlay rw\n"_s;
    auto on = [&](const QString &device, const QString &fsType) {
      return rootLine + u"50 1 %1 / %2 rw shared:5 - %3 /dev/x rw\n"_s.arg(device, u"%1"_s, fsType);
    };
    QTest::newRow("fixed disk") << on(u"8:1"_s, u"ext4"_s) << u"file.txt"_s << 3;
    QTest::newRow("USB stick saying not removable")
        << on(u"8:17"_s, u"vfat"_s) << u"file.txt"_s << 2;
    QTest::newRow("card saying removable") << on(u"179:1"_s, u"exfat"_s) << QString() << 2;
    QTest::newRow("optical disc") << on(u"11:0"_s, u"iso9660"_s) << QString() << 5;
    QTest::newRow("DVD udf") << on(u"11:0"_s, u"udf"_s) << QString() << 5;
    QTest::newRow("nfs4") << on(u"0:50"_s, u"nfs4"_s) << QString() << 4;
    QTest::newRow("cifs") << on(u"0:51"_s, u"cifs"_s) << QString() << 4;
    QTest::newRow("sshfs") << on(u"0:52"_s, u"fuse.sshfs"_s) << QString() << 4;
    QTest::newRow("9p") << on(u"0:53"_s, u"9p"_s) << QString() << 4;
    QTest::newRow("tmpfs") << on(u"0:54"_s, u"tmpfs"_s) << QString() << 6;
    QTest::newRow("ramfs") << on(u"0:55"_s, u"ramfs"_s) << QString() << 6;
    QTest::newRow("no block device") << rootLine << u"file.txt"_s << 3;
    QTest::newRow("missing path") << on(u"8:1"_s, u"ext4"_s) << u"gone.txt"_s << 1;
    QTest::newRow("no mount holds it")
        << u"50 1 8:1 / /elsewhere rw - ext4 /dev/sda1 rw\n"_s << QString() << 0;
    QTest::newRow("garbage table") << u"not a mount table\n\n- - -\n"_s << QString() << 0;
    QTest::newRow("later mount covers earlier")
        << on(u"8:1"_s, u"ext4"_s) + u"60 50 0:60 / %1 rw - tmpfs tmpfs rw\n"_s << QString() << 6;
    QTest::newRow("prefix is not a parent")
        << rootLine + u"50 1 0:61 / %1/file rw - nfs srv:/x rw\n"_s << u"file.txt"_s << 3;
  }
  void classes() {
    QFETCH(QString, mounts);
    QFETCH(QString, path);
    QFETCH(int, type);
    QString escaped = Data;
    escaped.replace(QLatin1Char(' '), u"\\040"_s);
    const QString table = Root.filePath(u"mountinfo"_s);
    QVERIFY(write(table, QString(mounts).replace(u"%1"_s, escaped).toUtf8()));
    const QString asked = path.isEmpty() ? Data : Data + QLatin1Char('/') + path;
    QCOMPARE(platform::DriveTypeOf(asked.toStdString(), table.toStdString(), Sysfs.toStdString()),
             type);
  }

  void unreadableTable() {
    QCOMPARE(platform::DriveTypeOf(Data.toStdString(), "/no/such/mountinfo", Sysfs.toStdString()),
             0);
  }

#else
// Windows asks the drive of the letter a path starts with; a path without one (a network
// share) names no drive.
class TestDriveInfo : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void classes_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("type");
    QTest::newRow("system drive") << u"C:\\Windows"_s << 3;
    QTest::newRow("letter alone, lower case") << u"c"_s << 3;
    QTest::newRow("forward slashes") << u"C:/Windows/notepad.exe"_s << 3;
    QTest::newRow("network share") << u"\\\\server\\share\\cards.ini"_s << 1;
    // A letter no drive has: the last free one, far from the letters Windows gives first.
    QString unused;
    for (char letter = 'Z'; letter > 'D' && unused.isEmpty(); --letter)
      if (!QFileInfo::exists(u"%1:/"_s.arg(QLatin1Char(letter))))
        unused = u"%1:\\x.ini"_s.arg(QLatin1Char(letter));
    QTest::newRow("letter without a drive") << unused << 1;
  }
  void classes() {
    QFETCH(QString, path);
    QFETCH(int, type);
    QVERIFY(!path.isEmpty());
    QCOMPARE(platform::DriveTypeOf(path.toStdString()), type);
  }
#endif

  void thisMachine() {
    const TDriveType own = DriveTypeOf(QCoreApplication::applicationFilePath());
    QVERIFY(own != TDriveType::Unknown && own != TDriveType::NoRootDir);
#ifdef Q_OS_UNIX
    QCOMPARE(DriveTypeOf(u"/no/such/folder/x"_s), TDriveType::NoRootDir);
#endif
    QCOMPARE(DriveTypeOf(QString()), TDriveType::NoRootDir);
  }
};

STEMPO_TEST_MAIN(TestDriveInfo)
#include "test_drive_info.moc"
