// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "TestMain.h"
#include "TestTools.h"
#ifdef Q_OS_UNIX
#include "UTmpfs.h"
#endif
#include "util/UErrors.h"
#include "util/UFileAccess.h"

#include <functional>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#else
#include <windows.h>
// windows.h's name for ReplaceFileW; the test calls the program's own.
#undef ReplaceFile
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

#ifdef Q_OS_UNIX
constexpr uid_t Nobody = 65534;
// A user who is neither root nor nobody, and has no entry in the user database.
constexpr uid_t Stranger = 4242;

// A character device of the test's own, in its own folder: the null device's numbers, so
// that a slip that opened it would read nothing and write nowhere. Making one needs root.
bool MakeDeviceNode(const QString &path) {
  return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

QByteArray Native(const QString &path) {
  return QFile::encodeName(path);
}

bool MakeSocket(const QString &path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray name = Native(path);
  if (fd < 0 || size_t(name.size()) >= sizeof address.sun_path)
    return false;
  std::copy(name.cbegin(), name.cend(), address.sun_path);
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

// What stands at a name, without following a link: its type and, for a file, its bytes.
QString Describe(const QString &path) {
  struct stat info {};
  if (::lstat(Native(path).constData(), &info) != 0)
    return u"nothing"_s;
  if (S_ISLNK(info.st_mode))
    return u"link to "_s + QFileInfo(path).symLinkTarget();
  if (S_ISREG(info.st_mode))
    return u"file "_s + QString::fromLatin1(ReadFile(path));
  return u"type %1"_s.arg(info.st_mode & S_IFMT, 0, 8);
}

// Runs write in a child process as the ordinary user nobody, and gives what it threw ("" when
// it went through). Root's pass of the suite runs this; the child has no root left.
QString WriteAsNobody(const std::function<void()> &write) {
  int pipe[2] = {};
  if (::pipe(pipe) != 0)
    return u"(no pipe)"_s;
  const pid_t child = fork();
  if (child == 0) {
    ::close(pipe[0]);
    QByteArray said;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(Nobody, Nobody, Nobody) != 0 ||
        ::setresuid(Nobody, Nobody, Nobody) != 0) {
      said = "(still root)";
    } else {
      try {
        write();
      } catch (const TUserError &error) {
        said = error.Message.toUtf8();
      }
    }
    const bool sent = ::write(pipe[1], said.constData(), size_t(said.size())) == said.size();
    ::_exit(sent ? 0 : 1);
  }
  ::close(pipe[1]);
  QByteArray said;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, got);
  ::close(pipe[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return u"(the child failed)"_s;
  return QString::fromUtf8(said);
}

// Another process that holds the lock on a folder (flock, as a program of ours or any other
// does) until the test lets go of it, or for a minute at most.
class TFolderLockHolder {
public:
  explicit TFolderLockHolder(const QString &folder) {
    int held[2] = {};
    int release[2] = {};
    if (::pipe(held) != 0 || ::pipe(release) != 0)
      return;
    Child = fork();
    if (Child == 0) {
      ::close(held[0]);
      ::close(release[1]);
      const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
      const bool locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
      if (!locked || ::write(held[1], "h", 1) != 1)
        ::_exit(1);
      pollfd wait{release[0], POLLIN, 0};
      ::poll(&wait, 1, 60000);
      ::_exit(0);
    }
    ::close(held[1]);
    ::close(release[0]);
    Release = release[1];
    char byte = 0;
    Held = Child > 0 && ::read(held[0], &byte, 1) == 1;
    ::close(held[0]);
  }
  ~TFolderLockHolder() {
    if (Release >= 0)
      ::close(Release);
    if (Child > 0)
      waitpid(Child, nullptr, 0);
  }
  TFolderLockHolder(const TFolderLockHolder &) = delete;
  TFolderLockHolder &operator=(const TFolderLockHolder &) = delete;

  bool Held = false;

private:
  pid_t Child = -1;
  int Release = -1;
};

#endif
} // namespace

class TestFileAccess : public QObject {
  Q_OBJECT

  QTemporaryDir Dir;

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(Dir.isValid());
    QVERIFY(WriteFile(Dir.filePath(u"plain.txt"_s), "plain"));
    QVERIFY(QDir(Dir.path()).mkdir(u"folder"_s));
#ifdef Q_OS_UNIX
    QVERIFY(mkfifo(QFile::encodeName(Dir.filePath(u"fifo.png"_s)).constData(), 0600) == 0);
#endif
  }

  // Nothing but a regular file opens, and nothing waits: a pipe without a writer would
  // block an ordinary open for ever.
  void opensOnlyRegularFiles_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("opens");
    QTest::newRow("regular file") << Dir.filePath(u"plain.txt"_s) << true;
    QTest::newRow("folder") << Dir.filePath(u"folder"_s) << false;
#ifdef Q_OS_UNIX
    QTest::newRow("pipe") << Dir.filePath(u"fifo.png"_s) << false;
    QTest::newRow("device") << Dir.filePath(u"device"_s) << false;
    QTest::newRow("/proc file") << u"/proc/self/status"_s << false;
    QTest::newRow("/sys file") << u"/sys/kernel/mm/transparent_hugepage/enabled"_s << false;
#else
    // A device name stands for the device in every folder.
    QTest::newRow("device name") << Dir.filePath(u"NUL"_s) << false;
#endif
    QTest::newRow("missing") << Dir.filePath(u"missing"_s) << false;
    QTest::newRow("empty name") << QString() << false;
  }
  void opensOnlyRegularFiles() {
    QFETCH(QString, path);
    QFETCH(bool, opens);
#ifdef Q_OS_UNIX
    if (QFileInfo(path).fileName() == u"device") {
      STEMPO_REQUIRE_ROOT("making a device node");
      QVERIFY(QFileInfo::exists(path) || MakeDeviceNode(path));
    }
#endif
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
    const QString plain = Dir.filePath(u"plain.txt"_s);
    QTest::newRow("same name") << plain << plain << true;
    QTest::newRow("through ..") << Dir.filePath(u"folder/../plain.txt"_s) << plain << true;
    if (CanMakeSymbolicLinks())
      QTest::newRow("symbolic link") << Dir.filePath(u"link.txt"_s) << plain << true;
    QTest::newRow("hard link") << Dir.filePath(u"hard.txt"_s) << plain << true;
    QTest::newRow("other file") << Dir.filePath(u"other.txt"_s) << plain << false;
#ifdef Q_OS_WIN
    QTest::newRow("other case") << Dir.filePath(u"PLAIN.txt"_s) << plain << true;
#else
    QTest::newRow("other case") << Dir.filePath(u"PLAIN.txt"_s) << plain << false;
#endif
    QTest::newRow("missing and present") << Dir.filePath(u"new.txt"_s) << plain << false;
    QTest::newRow("both missing, one place")
        << Dir.filePath(u"folder/../new.txt"_s) << Dir.filePath(u"new.txt"_s) << true;
    QTest::newRow("both missing, two places")
        << Dir.filePath(u"folder/new.txt"_s) << Dir.filePath(u"new.txt"_s) << false;
    QTest::newRow("empty") << QString() << QString() << false;
  }
  void sameFile() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    const QString plain = Dir.filePath(u"plain.txt"_s);
    MakeSymbolicLink(plain, Dir.filePath(u"link.txt"_s));
    MakeHardLink(plain, Dir.filePath(u"hard.txt"_s));
    WriteFile(Dir.filePath(u"other.txt"_s), "plain");
    QCOMPARE(IsSameFile(a, b), same);
    QCOMPARE(IsSameFile(b, a), same);
  }

#ifdef Q_OS_UNIX
  // What an output name may stand for. A refused target stays as it was, and nothing is
  // left beside it; a followed link keeps being a link.
  void outputTargets_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("needsRoot");
    QTest::addColumn<QString>("refusal"); // empty: the new contents arrive
    const QString notRegular = u"%1 is not a regular file; nothing was written."_s;
    QTest::newRow("new file") << "new" << false << QString();
    QTest::newRow("regular file") << "regular" << false << QString();
    QTest::newRow("folder") << "folder" << false << notRegular;
    QTest::newRow("pipe") << "fifo" << false << notRegular;
    QTest::newRow("socket") << "socket" << false << notRegular;
    QTest::newRow("device node") << "device" << true << notRegular;
    QTest::newRow("link to a device node") << "device link" << true << notRegular;
    QTest::newRow("link to a pipe") << "fifo link" << false << notRegular;
    QTest::newRow("link to a file") << "link" << false << QString();
    QTest::newRow("link to nothing")
        << "dangling" << false
        << u"%1 is a link to a file that does not exist; nothing was written."_s;
    QTest::newRow("shared folder, own link") << "sticky own" << false << QString();
    QTest::newRow("shared folder, link of the folder's owner")
        << "sticky owner" << true << QString();
    QTest::newRow("shared folder, link of another user")
        << "sticky foreign" << true
        << u"%1 is a link of another user in a shared folder; nothing was written."_s;
  }
  void outputTargets() {
    QFETCH(QString, kind);
    QFETCH(bool, needsRoot);
    QFETCH(QString, refusal);
    if (needsRoot)
      STEMPO_REQUIRE_ROOT("files of other users and device nodes");
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString folder = dir.path();
    // The file a link points at: a protected file only its owner may read.
    const QString protectedFile = dir.filePath(u"protected"_s);
    QVERIFY(WriteFile(protectedFile, "secret"));
    QVERIFY(QFile::setPermissions(protectedFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    if (kind.startsWith(u"sticky")) {
      folder = dir.filePath(u"shared"_s);
      QVERIFY(QDir().mkdir(folder));
      QCOMPARE(::chmod(Native(folder).constData(), 01777), 0);
      if (kind == u"sticky owner")
        QCOMPARE(::chown(Native(folder).constData(), Nobody, Nobody), 0);
    }
    const QString target = folder + u"/cards.pdf"_s;
    const QByteArray name = Native(target);
    if (kind == u"regular")
      QVERIFY(WriteFile(target, "old"));
    else if (kind == u"folder")
      QVERIFY(QDir().mkdir(target));
    else if (kind == u"fifo")
      QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    else if (kind == u"socket")
      QVERIFY(MakeSocket(target));
    else if (kind == u"device")
      QVERIFY(MakeDeviceNode(target));
    else if (kind == u"device link" || kind == u"fifo link") {
      // What the link leads to is the test's own: a link followed by mistake as root would
      // have the file put in its place.
      const QString node = dir.filePath(u"node"_s);
      QVERIFY(kind == u"device link" ? MakeDeviceNode(node)
                                     : ::mkfifo(Native(node).constData(), 0600) == 0);
      QVERIFY(QFile::link(node, target));
    } else if (kind == u"dangling")
      QVERIFY(QFile::link(dir.filePath(u"missing"_s), target));
    else if (kind != u"new")
      QVERIFY(QFile::link(protectedFile, target));
    if (kind == u"sticky owner" || kind == u"sticky foreign")
      QCOMPARE(::lchown(name.constData(), Nobody, Nobody), 0);
    const QString before = Describe(target);
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

    try {
      ReplaceFile(target, "new");
      QVERIFY2(refusal.isEmpty(), "written where it should have been refused");
    } catch (const TUserError &error) {
      QCOMPARE(error.Message, refusal.arg(target));
    }
    QStringList expectedEntries = entries;
    if (kind == u"new")
      expectedEntries.append(u"cards.pdf"_s);
    expectedEntries.sort();
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System),
             expectedEntries);
    if (!refusal.isEmpty()) {
      QCOMPARE(Describe(target), before);
      QCOMPARE(ReadFile(protectedFile), QByteArray("secret"));
    } else if (before.startsWith(u"link")) {
      QCOMPARE(Describe(target), before);
      QCOMPARE(ReadFile(protectedFile), QByteArray("new"));
    } else {
      QCOMPARE(Describe(target), u"file new"_s);
    }
  }

  // In a folder that everyone may write to and that has the sticky bit, as /tmp, a file or a
  // folder link of another user is never written through: it may be a trap laid for the
  // user (or for root). The folder's owner's files and links, and the user's own, are fine;
  // without the sticky bit the rule does not apply. The folder belongs to root; "another
  // user" is a third one.
  void sharedFolderLeavesOthersFilesAlone_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("asNobody"); // the write runs as nobody, else as root
    QTest::addColumn<QString>("refusal");
    const QString foreignFile =
        u"%1 is a file of another user in a shared folder; nothing was written."_s;
    const QString foreignLink =
        u"%1 is a link of another user in a shared folder; nothing was written."_s;
    QTest::newRow("another user's file, root writes") << "foreign file" << false << foreignFile;
    QTest::newRow("another user's file, a user writes") << "foreign file" << true << foreignFile;
    QTest::newRow("the user's own file") << "own file" << true << QString();
    QTest::newRow("root's file, in a folder of root") << "root file" << false << QString();
    QTest::newRow("another user's folder link, root writes")
        << "foreign folder link" << false << foreignLink;
    QTest::newRow("another user's folder link, a user writes")
        << "foreign folder link" << true << foreignLink;
    QTest::newRow("the user's own folder link") << "own folder link" << true << QString();
    QTest::newRow("another user's file, no sticky bit")
        << "foreign file, not sticky" << true << QString();
  }
  void sharedFolderLeavesOthersFilesAlone() {
    QFETCH(QString, kind);
    QFETCH(bool, asNobody);
    QFETCH(QString, refusal);
    STEMPO_REQUIRE_ROOT("files of other users");
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(::chmod(Native(dir.path()).constData(), 0755), 0); // nobody may pass
    const QString shared = dir.filePath(u"shared"_s);
    QVERIFY(QDir().mkdir(shared));
    QCOMPARE(::chmod(Native(shared).constData(), kind.endsWith(u"not sticky") ? 0777 : 01777), 0);
    const uid_t writer = asNobody ? Nobody : 0;
    const uid_t owner = kind.startsWith(u"foreign") ? Stranger
                        : kind.startsWith(u"own")   ? writer
                                                    : 0;
    // A folder link leads to a folder the writer may write in; the file is below it.
    QString target = shared + u"/cards.pdf"_s;
    QString written = target;
    if (kind.endsWith(u"folder link")) {
      const QString elsewhere = dir.filePath(u"elsewhere"_s);
      QVERIFY(QDir().mkdir(elsewhere));
      QCOMPARE(::chmod(Native(elsewhere).constData(), 0777), 0);
      const QString link = shared + u"/out"_s;
      QVERIFY(QFile::link(elsewhere, link));
      QCOMPARE(::lchown(Native(link).constData(), owner, owner), 0);
      target = link + u"/cards.pdf"_s;
      written = elsewhere + u"/cards.pdf"_s;
    }
    QVERIFY(WriteFile(written, "old"));
    QCOMPARE(::chmod(Native(written).constData(), 0666), 0);
    QCOMPARE(::chown(Native(written).constData(), owner, owner), 0);

    const auto write = [&target] { ReplaceFile(target, "new"); };
    QString said;
    if (asNobody) {
      said = WriteAsNobody(write);
    } else {
      try {
        write();
      } catch (const TUserError &error) {
        said = error.Message;
      }
    }
    QCOMPARE(said, refusal.isEmpty() ? QString() : refusal.arg(target));
    QCOMPARE(ReadFile(written), refusal.isEmpty() ? QByteArray("new") : QByteArray("old"));
    QCOMPARE(QDir(QFileInfo(written).path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"cards.pdf"_s});
  }

  // A set of files waits for another program that holds the folder's lock for as long as it
  // was told (a few seconds in the program), then says so; the targets stay as they were.
  // Once the lock is let go, the same set goes through.
  void heldFolderLockIsBusyNotAHang() {
    const QTemporaryDir dir;
    const QString front = dir.filePath(u"cards.png"_s);
    const QString back = dir.filePath(u"cards-back.png"_s);
    QVERIFY(WriteFile(front, "old front"));
    constexpr std::chrono::milliseconds turnWait(300);
    const auto writePair = [&] {
      TFileReplacement replacement(turnWait);
      replacement.Add(front).write("new front");
      replacement.Add(back).write("new back");
      replacement.Commit();
    };
    {
      const TFolderLockHolder holder(dir.path());
      QVERIFY(holder.Held);
      QElapsedTimer waited;
      waited.start();
      try {
        writePair();
        QFAIL("written while another program held the folder");
      } catch (const TUserError &error) {
        QCOMPARE(error.Message, u"Unable to write to %1\nAnother program is using "
                                "the file or its folder; try again in a moment."_s.arg(front));
      }
      QVERIFY2(waited.elapsed() >= turnWait.count() && waited.elapsed() < 10000,
               qPrintable(QString::number(waited.elapsed())));
      QCOMPARE(ReadFile(front), QByteArray("old front"));
      QVERIFY(!QFileInfo::exists(back));
    }
    writePair();
    QCOMPARE(ReadFile(front), QByteArray("new front"));
    QCOMPARE(ReadFile(back), QByteArray("new back"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{u"cards-back.png"_s, u"cards.png"_s}));
  }

  // One file alone takes no lock: its rename is whole. A program that holds the folder does
  // not keep the settings from being saved.
  void singleFileIgnoresTheLock() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"StempoCards.ini"_s);
    const TFolderLockHolder holder(dir.path());
    QVERIFY(holder.Held);
    QElapsedTimer waited;
    waited.start();
    ReplaceFile(path, "new");
    QVERIFY2(waited.elapsed() < 10000, qPrintable(QString::number(waited.elapsed())));
    QCOMPARE(ReadFile(path), QByteArray("new"));
  }

  // Two writers of one file at once each write a whole file; the last to finish wins. A
  // hidden name derived from the target would be taken by the first.
  void twoWritersOfOneFile() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"cards.pdf"_s);
    TFileReplacement first;
    TFileReplacement second;
    first.Add(path).write("first");
    second.Add(path).write("second");
    // Both hold their finished files under hidden names at once, as two long sets would.
    first.FinishLast();
    second.FinishLast();
    first.Commit();
    QCOMPARE(ReadFile(path), QByteArray("first"));
    second.Commit();
    QCOMPARE(ReadFile(path), QByteArray("second"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"cards.pdf"_s});
  }

  // A set whose files were each finished as they were written, then killed before its
  // renames, leaves hidden files; the next write into that folder (by another run) removes
  // them, but not those of a run that is still going, nor what is not a file.
  void leftoversOfAKilledSetGo() {
    const QTemporaryDir dir;
    const QString front = dir.filePath(u"cards.png"_s);
    const pid_t killed = fork();
    QVERIFY(killed >= 0);
    if (killed == 0) {
      TFileReplacement replacement;
      replacement.Add(front).write("front");
      replacement.FinishLast();
      replacement.Add(dir.filePath(u"cards-back.png"_s)).write("back");
      replacement.FinishLast();
      ::_exit(0); // as a kill would: no destructor runs
    }
    int status = 0;
    QCOMPARE(waitpid(killed, &status, 0), killed);
    const QStringList left =
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(left.size(), 2);
    // What a run that still goes on (the one that started this test) has there.
    const QString running = u".stempo-%1-0123456789abcdef.new"_s.arg(::getppid());
    QVERIFY(WriteFile(dir.filePath(running), "running"));
    const QString folder = u".stempo-%1-0123456789abcdef.old"_s.arg(killed);
    QVERIFY(QDir(dir.path()).mkdir(folder));

    ReplaceFile(dir.filePath(u"other.pdf"_s), "other");
    QStringList expected{running, folder, u"other.pdf"_s};
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             expected);
  }

  // A replaced file keeps its owner, group and mode: a user's file replaced by root stays
  // theirs, a read-only one stays read-only.
  void replacementKeepsOwnerAndMode_data() {
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("otherOwner");
    QTest::newRow("read-only") << 0444u << false;
    QTest::newRow("group-shared") << 0664u << false;
    QTest::newRow("another user's private file") << 0600u << true;
  }
  void replacementKeepsOwnerAndMode() {
    QFETCH(uint, mode);
    QFETCH(bool, otherOwner);
    if (otherOwner)
      STEMPO_REQUIRE_ROOT("a file of another user");
    const QString path = Dir.filePath(u"kept-%1.ini"_s.arg(mode, 0, 8));
    QVERIFY(WriteFile(path, "old"));
    const QByteArray name = Native(path);
    QCOMPARE(::chmod(name.constData(), mode), 0);
    if (otherOwner)
      QCOMPARE(::chown(name.constData(), Nobody, Nobody), 0);
    struct stat before {};
    QCOMPARE(::stat(name.constData(), &before), 0);
    ReplaceFile(path, "new");
    struct stat after {};
    QCOMPARE(::stat(name.constData(), &after), 0);
    QCOMPARE(ReadFile(path), QByteArray("new"));
    QVERIFY(after.st_ino != before.st_ino); // replaced, not written in place
    QCOMPARE(after.st_mode & 07777, mode_t(mode));
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
  }
#endif

  // The temporary file needs no room in the name: the longest name the file system takes
  // is replaced as often as any other.
  void longestNameIsReplacedAgain() {
    const QString path = Dir.filePath(QString(251, u'n') + u".pdf"_s);
    for (const QByteArray &contents : {QByteArray("one"), QByteArray("two"), QByteArray("three")}) {
      try {
        ReplaceFile(path, contents);
      } catch (const TUserError &error) {
        QFAIL(qPrintable(error.Message));
      }
      QCOMPARE(ReadFile(path), contents);
    }
    try {
      ReplaceFile(path + u"x"_s, "too long");
      QFAIL("a name longer than the file system takes was written");
    } catch (const TUserError &error) {
      QCOMPARE(error.Message, u"Unable to write to %1x\nThe file name is too long."_s.arg(
                                  QDir::toNativeSeparators(path)));
    }
  }

#ifdef Q_OS_UNIX
  // A program killed while it writes leaves nothing behind: the new contents have no name
  // until they are complete.
  void killedWriteLeavesNothing() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"cards.png"_s);
    QVERIFY(WriteFile(path, "old"));
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
      TFileReplacement replacement;
      replacement.Add(path).write(QByteArray(1 << 20, 'n'));
      ::_exit(0); // as a kill would: no destructor runs
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"cards.png"_s});
    QCOMPARE(ReadFile(path), QByteArray("old"));
  }
#endif

  // Two files replaced together: when the second cannot take its place, the first gets its
  // old contents back.
  void failedSecondRenamePutsTheFirstBack() {
    const QTemporaryDir dir;
    const QString first = dir.filePath(u"cards.png"_s);
    const QString second = dir.filePath(u"cards-back.png"_s);
    QVERIFY(WriteFile(first, "old front"));
    QVERIFY(WriteFile(second, "old back"));
    try {
      TFileReplacement replacement;
      replacement.Add(first).write("new front");
      replacement.Add(second).write("new back");
      // Someone puts a folder with contents where the back was: no rename can replace it.
      QVERIFY(QFile::remove(second));
      QVERIFY(QDir().mkdir(second));
      QVERIFY(WriteFile(second + u"/inside"_s, "x"));
      replacement.Commit();
      QFAIL("a file was renamed over a folder with contents");
    } catch (const TUserError &error) {
      QVERIFY2(error.Message.contains(QDir::toNativeSeparators(second)), qPrintable(error.Message));
    }
    QCOMPARE(ReadFile(first), QByteArray("old front"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{u"cards-back.png"_s, u"cards.png"_s}));
  }

  // A target that cannot take its new contents keeps its old ones, and the message names it.
  void failedReplacementKeepsEveryTarget() {
    const QString first = Dir.filePath(u"first.png"_s);
    const QString second = Dir.filePath(u"folder/missing/second.png"_s);
    QVERIFY(WriteFile(first, "old first"));
    try {
      TFileReplacement replacement;
      replacement.Add(first).write("new first");
      replacement.Add(second).write("new second");
      replacement.Commit();
      QFAIL("replaced a file in a folder that does not exist");
    } catch (const TUserError &error) {
      QCOMPARE(error.Message, u"Unable to write to "_s + QDir::toNativeSeparators(second) +
                                  u"\nThe folder does not exist."_s);
    }
    QCOMPARE(ReadFile(first), QByteArray("old first"));
    QCOMPARE(QDir(Dir.path()).entryList({u"first*"_s}, QDir::Files), QStringList{u"first.png"_s});
  }

#ifdef Q_OS_UNIX
  // The full disk: the first file fits, the second does not. Neither target changes and
  // no temporary file stays behind.
  void fullDiskKeepsOldFiles() {
    TSmallTmpfs disk(256);
    STEMPO_REQUIRE_TMPFS(disk);
    const QString first = disk.FilePath(u"cards.png"_s);
    const QString second = disk.FilePath(u"cards-back.png"_s);
    QVERIFY(WriteFile(first, "old front"));
    QVERIFY(WriteFile(second, "old back"));
    QVERIFY(disk.Fill());
    QVERIFY_THROWS_EXCEPTION(TUserError, ReplaceFile(first, QByteArray(64 << 10, 'n')));
    QCOMPARE(ReadFile(first), QByteArray("old front"));
    QFile::remove(disk.FilePath(u"filler"_s));
    // Room for one new file, not for two.
    QVERIFY(WriteFile(disk.FilePath(u"filler"_s), QByteArray(150 << 10, 'x')));
    try {
      TFileReplacement replacement;
      replacement.Add(first).write(QByteArray(60 << 10, 'f'));
      replacement.Add(second).write(QByteArray(60 << 10, 'b'));
      replacement.Commit();
      QFAIL("two files written onto a disk with room for one");
    } catch (const TUserError &error) {
      QVERIFY2(error.Message.startsWith(u"Unable to write to "_s), qPrintable(error.Message));
    }
    QCOMPARE(ReadFile(first), QByteArray("old front"));
    QCOMPARE(ReadFile(second), QByteArray("old back"));
    QCOMPARE(QDir(disk.FilePath(QString())).entryList(QDir::Files | QDir::Hidden).size(), 3);
  }
#endif

#ifdef Q_OS_WIN
  // What an output name may stand for on Windows. A refused target stays as it was and
  // nothing is left beside it; a followed link stays a link; a replaced file keeps its
  // attributes.
  void outputTargetsOnWindows_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal"); // empty: the new contents arrive
    QTest::addColumn<QString>("after");   // what stands at the name afterwards
    QTest::newRow("new file") << "new" << QString() << "file new";
    QTest::newRow("regular file") << "regular" << QString() << "file new";
    QTest::newRow("hidden file") << "hidden" << QString() << "hidden file new";
    QTest::newRow("read-only file")
        << "read-only" << u"Unable to write to %1\nYou have no permission to write there."_s
        << "read-only file old";
    QTest::newRow("folder") << "folder" << u"%1 is not a regular file; nothing was written."_s
                            << "folder";
    QTest::newRow("device name") << "device" << u"%1 is not a regular file; nothing was written."_s
                                 << "nothing";
    if (CanMakeSymbolicLinks()) {
      QTest::newRow("link to a file") << "link" << QString() << "link";
      QTest::newRow("link to nothing")
          << "dangling" << u"%1 is a link to a file that does not exist; nothing was written."_s
          << "link";
    }
  }
  void outputTargetsOnWindows() {
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    QFETCH(QString, after);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString linked = dir.filePath(u"linked.pdf"_s);
    QVERIFY(WriteFile(linked, "old"));
    QString target = dir.filePath(kind == u"device" ? u"NUL"_s : u"cards.pdf"_s);
    const auto attributesOf = [](const QString &path) {
      return GetFileAttributesW(
          reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()));
    };
    const auto setAttributes = [](const QString &path, DWORD attributes) {
      return SetFileAttributesW(
                 reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                 attributes) != 0;
    };
    if (kind == u"regular" || kind == u"hidden" || kind == u"read-only")
      QVERIFY(WriteFile(target, "old"));
    if (kind == u"hidden")
      QVERIFY(setAttributes(target, FILE_ATTRIBUTE_HIDDEN));
    if (kind == u"read-only")
      QVERIFY(setAttributes(target, FILE_ATTRIBUTE_READONLY));
    if (kind == u"folder")
      QVERIFY(QDir().mkdir(target));
    if (kind == u"link")
      QVERIFY(MakeSymbolicLink(linked, target));
    if (kind == u"dangling")
      QVERIFY(MakeSymbolicLink(dir.filePath(u"missing.pdf"_s), target));
    const QStringList entries =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

    try {
      ReplaceFile(target, "new");
      QVERIFY2(refusal.isEmpty(), "written where it should have been refused");
    } catch (const TUserError &error) {
      QCOMPARE(error.Message, refusal.arg(QDir::toNativeSeparators(target)));
    }
    QStringList expectedEntries = entries;
    if (kind == u"new")
      expectedEntries.append(u"cards.pdf"_s);
    expectedEntries.sort(Qt::CaseInsensitive);
    QStringList entriesAfter =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    entriesAfter.sort(Qt::CaseInsensitive);
    QCOMPARE(entriesAfter, expectedEntries);
    // A device name has no file of its own to look at: the folder's entries are its check.
    if (kind == u"device")
      return;
    const DWORD attributes = attributesOf(target);
    QString found = u"nothing"_s;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
      found = u"link"_s;
    else if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      found = u"folder"_s;
    else if (attributes != INVALID_FILE_ATTRIBUTES)
      found = QString::fromLatin1((attributes & FILE_ATTRIBUTE_HIDDEN) ? "hidden " : "") +
              QString::fromLatin1((attributes & FILE_ATTRIBUTE_READONLY) ? "read-only " : "") +
              u"file "_s + QString::fromLatin1(ReadFile(target));
    QCOMPARE(found, after);
    QCOMPARE(ReadFile(linked), QByteArray(kind == u"link" ? "new" : "old"));
    if (kind == u"read-only")
      setAttributes(target, FILE_ATTRIBUTE_NORMAL);
  }

  // A program stopped while it writes leaves nothing behind: the new contents are marked to
  // go with the file's last handle until they are complete. The child is this test again,
  // told by its environment to write and stop (see the hook below).
  void killedWriteLeavesNothing() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"cards.png"_s);
    QVERIFY(WriteFile(path, "old"));
    const TToolRun run = RunTool(QCoreApplication::applicationFilePath(), {},
                                 WithEnvironment(EnvironmentWith({},
                                                                 {{ u"STEMPO_KILLED_WRITE"_s,
                                                                    path }})));
    QCOMPARE(run.Status, 9);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"cards.png"_s});
    QCOMPARE(ReadFile(path), QByteArray("old"));
  }
#endif
};

#ifdef Q_OS_WIN
namespace {
// The child of killedWriteLeavesNothing: begins a replacement, writes, and ends as a killed
// program does, without a destructor or a flush.
void WriteAndStop() {
  const QString path = qEnvironmentVariable("STEMPO_KILLED_WRITE");
  if (path.isEmpty())
    return;
  auto *replacement = new TFileReplacement; // never freed: the process ends first
  replacement->Add(path).write(QByteArray(1 << 20, 'n'));
  TerminateProcess(GetCurrentProcess(), 9);
}
} // namespace
STEMPO_TEST_MAIN_WITH(TestFileAccess, {.BeforeApplication = WriteAndStop})
#else
STEMPO_TEST_MAIN(TestFileAccess)
#endif
#include "test_file_access.moc"
