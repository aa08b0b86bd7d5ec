// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"
#include "util/UDriveInfo.h"
#include "util/UPlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
    const QString device = Sysfs + QStringLiteral("/devices/") + place;
    const QString disk = partition ? QFileInfo(device).path() : device;
    if (!QDir().mkpath(device) || !write(disk + QStringLiteral("/removable"), removable))
      return false;
    if (partition && !write(device + QStringLiteral("/partition"), "1"))
      return false;
    QDir().mkpath(Sysfs + QStringLiteral("/dev/block"));
    return QFile::link(QStringLiteral("../../devices/") + place,
                       Sysfs + QStringLiteral("/dev/block/") + number);
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(Root.isValid());
    const QString root = QFileInfo(Root.path()).canonicalFilePath();
    Data = root + QStringLiteral("/my data");
    Sysfs = root + QStringLiteral("/sys");
    QVERIFY(write(Data + QStringLiteral("/file.txt"), "x"));
    QVERIFY(addBlock(QStringLiteral("8:1"), QStringLiteral("pci0/ata1/host0/block/sda/sda1"), "0\n",
                     true));
    QVERIFY(addBlock(QStringLiteral("8:17"),
                     QStringLiteral("pci0/usb2/2-1/2-1:1.0/host6/block/sdb/sdb1"), "0\n", true));
    QVERIFY(addBlock(QStringLiteral("179:1"),
                     QStringLiteral("platform/mmc0/block/mmcblk0/mmcblk0p1"), "1\n", true));
    QVERIFY(addBlock(QStringLiteral("11:0"), QStringLiteral("pci0/ata2/host1/block/sr0"), "1\n",
                     false));
  }

  void classes_data() {
    QTest::addColumn<QString>("mounts"); // %1 is the folder asked for, escaped as mountinfo does
    QTest::addColumn<QString>("path");   // relative to the folder; empty for the folder itself
    QTest::addColumn<int>("type");
    const QString rootLine = QStringLiteral("1 0 0:20 / / rw - overlay overlay rw\n");
    auto on = [&](const QString &device, const QString &fsType) {
      return rootLine + QStringLiteral("50 1 %1 / %2 rw shared:5 - %3 /dev/x rw\n")
                            .arg(device, QStringLiteral("%1"), fsType);
    };
    QTest::newRow("fixed disk") << on(QStringLiteral("8:1"), QStringLiteral("ext4"))
                                << QStringLiteral("file.txt") << 3;
    QTest::newRow("USB stick saying not removable")
        << on(QStringLiteral("8:17"), QStringLiteral("vfat")) << QStringLiteral("file.txt") << 2;
    QTest::newRow("card saying removable")
        << on(QStringLiteral("179:1"), QStringLiteral("exfat")) << QString() << 2;
    QTest::newRow("optical disc") << on(QStringLiteral("11:0"), QStringLiteral("iso9660"))
                                  << QString() << 5;
    QTest::newRow("DVD udf") << on(QStringLiteral("11:0"), QStringLiteral("udf")) << QString() << 5;
    QTest::newRow("nfs4") << on(QStringLiteral("0:50"), QStringLiteral("nfs4")) << QString() << 4;
    QTest::newRow("cifs") << on(QStringLiteral("0:51"), QStringLiteral("cifs")) << QString() << 4;
    QTest::newRow("sshfs") << on(QStringLiteral("0:52"), QStringLiteral("fuse.sshfs")) << QString()
                           << 4;
    QTest::newRow("9p") << on(QStringLiteral("0:53"), QStringLiteral("9p")) << QString() << 4;
    QTest::newRow("tmpfs") << on(QStringLiteral("0:54"), QStringLiteral("tmpfs")) << QString() << 6;
    QTest::newRow("ramfs") << on(QStringLiteral("0:55"), QStringLiteral("ramfs")) << QString() << 6;
    QTest::newRow("no block device") << rootLine << QStringLiteral("file.txt") << 3;
    QTest::newRow("missing path") << on(QStringLiteral("8:1"), QStringLiteral("ext4"))
                                  << QStringLiteral("gone.txt") << 1;
    QTest::newRow("no mount holds it")
        << QStringLiteral("50 1 8:1 / /elsewhere rw - ext4 /dev/sda1 rw\n") << QString() << 0;
    QTest::newRow("garbage table")
        << QStringLiteral("not a mount table\n\n- - -\n") << QString() << 0;
    QTest::newRow("later mount covers earlier")
        << on(QStringLiteral("8:1"), QStringLiteral("ext4")) +
               QStringLiteral("60 50 0:60 / %1 rw - tmpfs tmpfs rw\n")
        << QString() << 6;
    QTest::newRow("prefix is not a parent")
        << rootLine + QStringLiteral("50 1 0:61 / %1/file rw - nfs srv:/x rw\n")
        << QStringLiteral("file.txt") << 3;
  }
  void classes() {
    QFETCH(QString, mounts);
    QFETCH(QString, path);
    QFETCH(int, type);
    QString escaped = Data;
    escaped.replace(QLatin1Char(' '), QStringLiteral("\\040"));
    const QString table = Root.filePath(QStringLiteral("mountinfo"));
    QVERIFY(write(table, QString(mounts).replace(QStringLiteral("%1"), escaped).toUtf8()));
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
    QTest::newRow("system drive") << QStringLiteral("C:\\Windows") << 3;
    QTest::newRow("letter alone, lower case") << QStringLiteral("c") << 3;
    QTest::newRow("forward slashes") << QStringLiteral("C:/Windows/notepad.exe") << 3;
    QTest::newRow("network share") << QStringLiteral("\\\\server\\share\\cards.ini") << 1;
    // A letter no drive has: the last free one, far from the letters Windows gives first.
    QString unused;
    for (char letter = 'Z'; letter > 'D' && unused.isEmpty(); --letter)
      if (!QFileInfo::exists(QStringLiteral("%1:/").arg(QLatin1Char(letter))))
        unused = QStringLiteral("%1:\\x.ini").arg(QLatin1Char(letter));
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
    QCOMPARE(DriveTypeOf(QStringLiteral("/no/such/folder/x")), TDriveType::NoRootDir);
#endif
    QCOMPARE(DriveTypeOf(QString()), TDriveType::NoRootDir);
  }
};

STEMPO_TEST_MAIN(TestDriveInfo)
#include "test_drive_info.moc"
