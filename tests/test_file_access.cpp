// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "TestMain.h"
#include "UTmpfs.h"
#include "util/UErrors.h"
#include "util/UFileAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

class TestFileAccess : public QObject {
  Q_OBJECT

  QTemporaryDir Dir;

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(Dir.isValid());
    QVERIFY(WriteFile(Dir.filePath(QStringLiteral("plain.txt")), "plain"));
    QVERIFY(QDir(Dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(mkfifo(QFile::encodeName(Dir.filePath(QStringLiteral("fifo.png"))).constData(), 0600) ==
            0);
  }

  // Nothing but a regular file opens, and nothing waits: a pipe without a writer would
  // block an ordinary open for ever.
  void opensOnlyRegularFiles_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("opens");
    QTest::newRow("regular file") << Dir.filePath(QStringLiteral("plain.txt")) << true;
    QTest::newRow("pipe") << Dir.filePath(QStringLiteral("fifo.png")) << false;
    QTest::newRow("folder") << Dir.filePath(QStringLiteral("folder")) << false;
    QTest::newRow("device") << QStringLiteral("/dev/zero") << false;
    QTest::newRow("/proc file") << QStringLiteral("/proc/self/status") << false;
    QTest::newRow("/sys file") << QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")
                               << false;
    QTest::newRow("missing") << Dir.filePath(QStringLiteral("missing")) << false;
    QTest::newRow("empty name") << QString() << false;
  }
  void opensOnlyRegularFiles() {
    QFETCH(QString, path);
    QFETCH(bool, opens);
    QFile file;
    QCOMPARE(OpenRegularFile(file, path), opens);
    QCOMPARE(file.isOpen(), opens);
    if (opens)
      QCOMPARE(file.readAll(), QByteArray("plain"));
  }

  void sameFile_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    const QString plain = Dir.filePath(QStringLiteral("plain.txt"));
    QTest::newRow("same name") << plain << plain << true;
    QTest::newRow("through ..") << Dir.filePath(QStringLiteral("folder/../plain.txt")) << plain
                                << true;
    QTest::newRow("symbolic link") << Dir.filePath(QStringLiteral("link.txt")) << plain << true;
    QTest::newRow("hard link") << Dir.filePath(QStringLiteral("hard.txt")) << plain << true;
    QTest::newRow("other file") << Dir.filePath(QStringLiteral("other.txt")) << plain << false;
    QTest::newRow("other case") << Dir.filePath(QStringLiteral("PLAIN.txt")) << plain << false;
    QTest::newRow("missing and present")
        << Dir.filePath(QStringLiteral("new.txt")) << plain << false;
    QTest::newRow("both missing, one place") << Dir.filePath(QStringLiteral("folder/../new.txt"))
                                             << Dir.filePath(QStringLiteral("new.txt")) << true;
    QTest::newRow("both missing, two places") << Dir.filePath(QStringLiteral("folder/new.txt"))
                                              << Dir.filePath(QStringLiteral("new.txt")) << false;
    QTest::newRow("empty") << QString() << QString() << false;
  }
  void sameFile() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    const QString plain = Dir.filePath(QStringLiteral("plain.txt"));
    QFile::link(plain, Dir.filePath(QStringLiteral("link.txt")));
    ::link(QFile::encodeName(plain).constData(),
           QFile::encodeName(Dir.filePath(QStringLiteral("hard.txt"))).constData());
    WriteFile(Dir.filePath(QStringLiteral("other.txt")), "plain");
    QCOMPARE(IsSameFile(a, b), same);
    QCOMPARE(IsSameFile(b, a), same);
  }

  // A target that cannot take its new contents keeps its old ones, and the message names it.
  void failedReplacementKeepsEveryTarget() {
    const QString first = Dir.filePath(QStringLiteral("first.png"));
    const QString second = Dir.filePath(QStringLiteral("folder/missing/second.png"));
    QVERIFY(WriteFile(first, "old first"));
    try {
      TFileReplacement replacement;
      replacement.Add(first).write("new first");
      replacement.Add(second).write("new second");
      replacement.Commit();
      QFAIL("replaced a file in a folder that does not exist");
    } catch (const TUserError &error) {
      QCOMPARE(error.Message, QStringLiteral("Unable to write to ") + second);
    }
    QCOMPARE(ReadFile(first), QByteArray("old first"));
    QCOMPARE(QDir(Dir.path()).entryList({QStringLiteral("first*")}, QDir::Files),
             QStringList{QStringLiteral("first.png")});
  }

  // The full disk: the first file fits, the second does not. Neither target changes and
  // no temporary file stays behind.
  void fullDiskKeepsOldFiles() {
    TSmallTmpfs disk(256);
    STEMPO_REQUIRE_TMPFS(disk);
    const QString first = disk.FilePath(QStringLiteral("cards.png"));
    const QString second = disk.FilePath(QStringLiteral("cards-back.png"));
    QVERIFY(WriteFile(first, "old front"));
    QVERIFY(WriteFile(second, "old back"));
    QVERIFY(disk.Fill());
    QVERIFY_THROWS_EXCEPTION(TUserError, ReplaceFile(first, QByteArray(64 << 10, 'n')));
    QCOMPARE(ReadFile(first), QByteArray("old front"));
    QFile::remove(disk.FilePath(QStringLiteral("filler")));
    // Room for one new file, not for two.
    QVERIFY(WriteFile(disk.FilePath(QStringLiteral("filler")), QByteArray(150 << 10, 'x')));
    try {
      TFileReplacement replacement;
      replacement.Add(first).write(QByteArray(60 << 10, 'f'));
      replacement.Add(second).write(QByteArray(60 << 10, 'b'));
      replacement.Commit();
      QFAIL("two files written onto a disk with room for one");
    } catch (const TUserError &error) {
      QVERIFY2(error.Message.startsWith(QStringLiteral("Unable to write to ")),
               qPrintable(error.Message));
    }
    QCOMPARE(ReadFile(first), QByteArray("old front"));
    QCOMPARE(ReadFile(second), QByteArray("old back"));
    QCOMPARE(QDir(disk.FilePath(QString())).entryList(QDir::Files | QDir::Hidden).size(), 3);
  }
};

STEMPO_TEST_MAIN(TestFileAccess)
#include "test_file_access.moc"
