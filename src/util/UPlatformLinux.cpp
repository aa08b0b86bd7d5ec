// SPDX-License-Identifier: GPL-3.0-or-later
// Linux side of the platform layer: POSIX, /proc and sysfs, standard library only.
#include "UPlatform.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/magic.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sstream>
#include <string_view>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/vfs.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int DriveUnknown = 0;
constexpr int DriveNoRootDir = 1;
constexpr int DriveRemovable = 2;
constexpr int DriveFixed = 3;
constexpr int DriveRemote = 4;
constexpr int DriveCdRom = 5;
constexpr int DriveRamDisk = 6;

struct TMount {
  std::string Device; // "major:minor"
  std::string MountPoint;
  std::string FsType;
};

// mountinfo writes blanks, tabs, newlines and backslashes in paths as \ooo.
std::string UnescapeOctal(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3' &&
        text[i + 2] >= '0' && text[i + 2] <= '7' && text[i + 3] >= '0' && text[i + 3] <= '7') {
      result += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 +
                                  (text[i + 3] - '0'));
      i += 3;
    } else {
      result += text[i];
    }
  }
  return result;
}

// One line: id parent major:minor root mount-point options [optional...] - type source super.
bool ParseMountLine(const std::string &line, TMount &mount) {
  std::istringstream in(line);
  std::vector<std::string> fields;
  for (std::string field; in >> field;)
    fields.push_back(field);
  if (fields.size() < 6)
    return false;
  size_t dash = 6;
  while (dash < fields.size() && fields[dash] != "-")
    ++dash;
  if (dash + 1 >= fields.size())
    return false;
  mount.Device = fields[2];
  mount.MountPoint = UnescapeOctal(fields[4]);
  mount.FsType = fields[dash + 1];
  return true;
}

bool Holds(const std::string &mountPoint, const std::string &path) {
  if (mountPoint == "/")
    return true;
  return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
         (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

bool IsNetworkFs(const std::string &type) {
  static const char *const types[] = {"nfs",         "nfs4",      "cifs",        "smb3",
                                      "smbfs",       "ncpfs",     "9p",          "afs",
                                      "ceph",        "glusterfs", "lustre",      "coda",
                                      "davfs",       "sshfs",     "fuse.sshfs",  "fuse.glusterfs",
                                      "fuse.davfs2", "fuse.s3fs", "fuse.rclone", "fuse.cephfs"};
  for (const char *t : types)
    if (type == t)
      return true;
  return false;
}

std::string FirstLineOf(const fs::path &file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

int BlockDeviceClass(const TMount &mount, const std::string &sysfsRoot) {
  std::error_code ec;
  const fs::path device = fs::canonical(fs::path(sysfsRoot) / "dev" / "block" / mount.Device, ec);
  if (ec)
    return DriveFixed; // no block device behind it (overlay, btrfs subvolume...): a local disk
  // The removable flag belongs to the whole disk, not to its partitions.
  fs::path disk = device;
  if (fs::exists(device / "partition", ec))
    disk = device.parent_path();
  const std::string name = disk.filename().string();
  if ((mount.FsType == "iso9660" || mount.FsType == "udf") && name.rfind("sr", 0) == 0)
    return DriveCdRom;
  if (FirstLineOf(disk / "removable") == "1")
    return DriveRemovable;
  // USB sticks and card readers often say "not removable"; their place on the bus tells.
  for (const fs::path &part : device) {
    const std::string p = part.string();
    if (p.size() > 3 && p.rfind("usb", 0) == 0 && p[3] >= '0' && p[3] <= '9')
      return DriveRemovable;
  }
  return DriveFixed;
}

struct TUserEntry {
  std::string Name;
  std::string Home;
};

// The user database's entry of the user the program runs as: the password file, or whatever
// the system's name service has in its place.
std::optional<TUserEntry> UserEntry() {
  long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 1024);
  for (;;) {
    passwd entry{};
    passwd *found = nullptr;
    const int error = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
    if (error == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (error != 0 || found == nullptr)
      return std::nullopt;
    return TUserEntry{found->pw_name ? found->pw_name : "", found->pw_dir ? found->pw_dir : ""};
  }
}

} // namespace

namespace platform {

std::string ComputerName() {
  char buffer[256] = {};
  if (gethostname(buffer, sizeof buffer - 1) != 0)
    return {};
  return buffer;
}

std::string UserName() {
  const std::optional<TUserEntry> user = UserEntry();
  return user && !user->Name.empty() ? user->Name : "Unknown";
}

std::string HomeFolder() {
  const char *home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/')
    return home;
  const std::optional<TUserEntry> user = UserEntry();
  return user && user->Home.size() > 0 && user->Home[0] == '/' ? user->Home : std::string();
}

int DriveTypeOf(const std::string &path) {
  return DriveTypeOf(path, "/proc/self/mountinfo", "/sys");
}

int DriveTypeOf(const std::string &path, const std::string &mountInfoFile,
                const std::string &sysfsRoot) {
  if (path.empty() || path.find('\0') != std::string::npos)
    return DriveNoRootDir;
  std::error_code ec;
  const std::string resolved = fs::canonical(path, ec).string();
  if (ec)
    return DriveNoRootDir;

  std::ifstream in(mountInfoFile);
  if (!in)
    return DriveUnknown;
  // The deepest mount point holding the path; of equal ones the later, which covers the other.
  TMount best;
  bool found = false;
  for (std::string line; std::getline(in, line);) {
    TMount mount;
    if (!ParseMountLine(line, mount) || !Holds(mount.MountPoint, resolved))
      continue;
    if (!found || mount.MountPoint.size() >= best.MountPoint.size()) {
      best = mount;
      found = true;
    }
  }
  if (!found)
    return DriveUnknown;
  if (IsNetworkFs(best.FsType))
    return DriveRemote;
  if (best.FsType == "tmpfs" || best.FsType == "ramfs")
    return DriveRamDisk;
  return BlockDeviceClass(best, sysfsRoot);
}

int OpenRegularFile(const std::string &path) {
  // Asked first so that a device is not even opened: opening some (tapes, modems) acts.
  struct stat before {};
  if (path.empty() || ::stat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode))
    return -1;
  // Without waiting, in case the name was given to a pipe in the meantime.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0)
    return -1;
  struct stat opened {};
  struct statfs volume {};
  bool regular =
      ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::fstatfs(fd, &volume) == 0;
  if (regular) {
    // Files there claim to be regular, but their contents are made while they are read, may
    // not end, and some wait for data that may never come.
    switch (static_cast<unsigned long>(volume.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
      regular = false;
      break;
    default:
      break;
    }
  }
  const int flags = regular ? ::fcntl(fd, F_GETFL) : -1;
  if (!regular || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void CloseFile(int descriptor) {
  if (descriptor >= 0)
    ::close(descriptor);
}

bool SyncFile(int descriptor) {
  return descriptor >= 0 && ::fsync(descriptor) == 0;
}

bool SyncFolder(const std::string &folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

bool X11DisplayAnswers() {
  // libxcb is what Qt's X11 platform connects with, so it is there wherever that is; asked
  // through dlopen so that the program does not link it.
  void *library = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr)
    return true;
  using TConnect = void *(*)(const char *, int *);
  using THasError = int (*)(void *);
  using TDisconnect = void (*)(void *);
  const auto connect = reinterpret_cast<TConnect>(::dlsym(library, "xcb_connect"));
  const auto hasError = reinterpret_cast<THasError>(::dlsym(library, "xcb_connection_has_error"));
  const auto disconnect = reinterpret_cast<TDisconnect>(::dlsym(library, "xcb_disconnect"));
  bool answers = true;
  if (connect != nullptr && hasError != nullptr && disconnect != nullptr) {
    // xcb_connect never returns null: a failed connection is an object in an error state.
    void *connection = connect(nullptr, nullptr);
    answers = hasError(connection) == 0;
    disconnect(connection);
  }
  ::dlclose(library);
  return answers;
}

bool InputIsTerminal() {
  return isatty(STDIN_FILENO) == 1;
}

void CopyToTerminal(const std::string &text) {
  // Standard error that is the controlling terminal already shows the text.
  if (isatty(STDERR_FILENO) == 1 && tcgetsid(STDERR_FILENO) != -1)
    return;
  const int terminal = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (terminal < 0)
    return;
  // Opened without waiting; written whole, as standard error is.
  ::fcntl(terminal, F_SETFL, ::fcntl(terminal, F_GETFL) & ~O_NONBLOCK);
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(terminal, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      break;
    done += size_t(written);
  }
  ::close(terminal);
}

namespace {

// The handler of Ctrl+C while a catch lives: it may run on any thread, so it wakes the reader
// through a pipe rather than by interrupting its wait, and a Ctrl+C before the reading began
// is waiting in the pipe when it does.
int InterruptPipe = -1;
int InterruptReader = -1;
struct sigaction PreviousInterrupt {};

void OnInterrupt(int) {
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = ::write(InterruptPipe, &byte, 1);
}

} // namespace

TInterruptCatch::TInterruptCatch() {
  if (InterruptPipe >= 0)
    return;
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
    return;
  InterruptReader = wake[0];
  InterruptPipe = wake[1];
  struct sigaction interrupt {};
  interrupt.sa_handler = OnInterrupt;
  sigemptyset(&interrupt.sa_mask);
  interrupt.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &interrupt, &PreviousInterrupt);
  Owner = true;
}

TInterruptCatch::~TInterruptCatch() {
  if (!Owner)
    return;
  ::sigaction(SIGINT, &PreviousInterrupt, nullptr);
  ::close(InterruptReader);
  ::close(InterruptPipe);
  InterruptReader = InterruptPipe = -1;
}

TLineRead ReadInputLine(std::string &line) {
  line.clear();
  const TInterruptCatch catching;
  if (InterruptPipe < 0)
    return TLineRead::End;
  TLineRead result = TLineRead::End;
  for (;;) {
    pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {InterruptReader, POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0) {
      if (errno == EINTR)
        continue;
      break;
    }
    if (waits[1].revents != 0) {
      result = TLineRead::Interrupted;
      break;
    }
    char byte = 0;
    const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
      continue;
    if (got <= 0) {
      result = line.empty() ? TLineRead::End : TLineRead::Line;
      break;
    }
    if (byte == '\n') {
      result = TLineRead::Line;
      break;
    }
    line += byte;
  }
  return result;
}

void UseParentConsole() {}

bool WriteToConsole(std::FILE *, const std::string &) {
  return false;
}

bool WaylandDisplayAnswers() {
  const char *display = std::getenv("WAYLAND_DISPLAY");
  std::string path = display != nullptr && *display != '\0' ? display : "wayland-0";
  if (path.front() != '/') {
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0')
      return false;
    path = std::string(runtime) + "/" + path;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path)
    return false;
  std::copy(path.begin(), path.end(), address.sun_path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return false;
  const bool answers = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  ::close(fd);
  return answers;
}

std::optional<TFileId> FileIdOf(const std::string &path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0)
    return std::nullopt;
  return TFileId{static_cast<unsigned long long>(info.st_dev),
                 static_cast<unsigned long long>(info.st_ino)};
}

} // namespace platform

// Replacing files ---------------------------------------------------------------------------

namespace {

platform::TWriteProblem ProblemOf(int error) {
  using platform::TWriteProblem;
  switch (error) {
  case 0:
    return TWriteProblem::None;
  case ENOSPC:
  case EDQUOT:
    return TWriteProblem::DiskFull;
  case EACCES:
  case EPERM:
    return TWriteProblem::NoPermission;
  case EROFS:
    return TWriteProblem::ReadOnly;
  case ENAMETOOLONG:
    return TWriteProblem::NameTooLong;
  case EFBIG:
    return TWriteProblem::TooLarge;
  case ENOENT:
  case ENOTDIR:
    return TWriteProblem::NoFolder;
  case EISDIR:
    return TWriteProblem::NotRegular;
  default:
    return TWriteProblem::Other;
  }
}

// The mask new files get, read without changing it (umask() sets while it reads).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Umask:", 0) == 0)
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// A folder that everyone may write to and that has the sticky bit, as /tmp: others may put
// links and files there under any name, and the kernel follows such a link, or opens such a
// file for writing, only when it is the user's own or the folder owner's.
bool IsShared(const struct stat &folder) {
  return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
}
bool IsForeign(const struct stat &entry, const struct stat &folder) {
  return IsShared(folder) && entry.st_uid != ::geteuid() && entry.st_uid != folder.st_uid;
}

constexpr int MaxLinkHops = 40;

// Opens folder as an O_PATH descriptor one name at a time, so that a link on the way is
// followed only as the kernel's protected-symlinks rule would follow it for an open: a
// rename never follows the target's own name, but the folders before it are followed by the
// kernel without that rule when they are opened in one call.
int OpenFolder(const std::string &folder, int &hops, platform::TWriteProblem &problem) {
  std::vector<std::string> rest; // the names still to walk, the next one last
  const auto push = [&rest](const std::string &path) {
    std::vector<std::string> names;
    for (size_t start = 0; start <= path.size();) {
      const size_t slash = std::min(path.find('/', start), path.size());
      names.push_back(path.substr(start, slash - start));
      start = slash + 1;
    }
    rest.insert(rest.end(), names.rbegin(), names.rend());
  };
  push(folder);
  int current = ::open(folder.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  const auto fail = [&](platform::TWriteProblem why) {
    if (current >= 0)
      ::close(current);
    problem = why;
    return -1;
  };
  if (current < 0)
    return fail(ProblemOf(errno));
  while (!rest.empty()) {
    const std::string name = rest.back();
    rest.pop_back();
    if (name.empty() || name == ".")
      continue;
    struct stat entry {};
    if (name != ".." && ::fstatat(current, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(entry.st_mode)) {
      struct stat here {};
      if (++hops > MaxLinkHops || ::fstat(current, &here) != 0)
        return fail(platform::TWriteProblem::Other);
      if (IsForeign(entry, here))
        return fail(platform::TWriteProblem::ForeignLink);
      std::vector<char> text(static_cast<size_t>(entry.st_size > 0 ? entry.st_size : 4095) + 1);
      const ssize_t length = ::readlinkat(current, name.c_str(), text.data(), text.size());
      if (length <= 0 || static_cast<size_t>(length) >= text.size())
        return fail(ProblemOf(length < 0 ? errno : EINVAL));
      const std::string link(text.data(), static_cast<size_t>(length));
      push(link);
      if (link.front() == '/') {
        ::close(current);
        current = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (current < 0)
          return fail(ProblemOf(errno));
      }
      continue;
    }
    // O_NOFOLLOW: a link put in the name's place since it was looked at is no folder.
    const int next = ::openat(current, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0)
      return fail(
          ProblemOf(errno == ENOENT || errno == ENOTDIR || errno == ELOOP ? ENOENT : errno));
    ::close(current);
    current = next;
  }
  return current;
}

// Hidden names beside the target that nobody can foresee, so that nobody can put a file or
// a link there first. The process number in the name tells whose a leftover is.
constexpr char HiddenPrefix[] = ".stempo-";

std::string RandomHiddenName(const char *suffix) {
  std::uint64_t random = 0;
  if (::getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    // getrandom does not fail on the kernels the program runs on; should it, the clock and a
    // counter still make a name that O_EXCL and link() refuse to share.
    static std::uint64_t Counter = 0;
    random =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (++Counter << 48);
  }
  char text[64];
  std::snprintf(text, sizeof text, "%s%ld-%016llx.%s", HiddenPrefix, static_cast<long>(::getpid()),
                static_cast<unsigned long long>(random), suffix);
  return text;
}

// Links a file under a fresh hidden name in folder; link(fn) makes the link, or fails with
// EEXIST when the name was taken meanwhile.
template <typename TLink>
platform::TWriteProblem LinkHidden(const char *suffix, std::string &name, TLink link) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    name = RandomHiddenName(suffix);
    if (link(name) == 0)
      return platform::TWriteProblem::None;
    if (errno != EEXIST) {
      const int error = errno;
      name.clear(); // not ours: nothing there to remove or rename later
      return ProblemOf(error);
    }
  }
  name.clear();
  return ProblemOf(EEXIST);
}

// A leftover of a replacement of the user's own whose process is gone: a regular file of the
// user, under a name this process never made.
bool IsLeftover(int folder, const char *name) {
  const std::string_view text(name);
  if (text.rfind(HiddenPrefix, 0) != 0 ||
      !(text.size() > 4 &&
        (text.substr(text.size() - 4) == ".new" || text.substr(text.size() - 4) == ".old")))
    return false;
  char *end = nullptr;
  const long pid = std::strtol(name + sizeof HiddenPrefix - 1, &end, 10);
  if (pid <= 0 || end == nullptr || *end != '-' || pid == static_cast<long>(::getpid()))
    return false;
  // A process that still runs may be writing it; one that cannot be asked (another user's,
  // as far as the user is concerned) runs.
  if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
    return false;
  struct stat info {};
  return ::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
         info.st_uid == ::geteuid();
}

// The folders of one process's replacements: one descriptor for each, however many files
// are written there (a class list of 10,000 sheets is 10,000 files), and one lock, since
// flock() locks held through two descriptors of one folder would wait on each other.
struct TSharedFolder {
  int Descriptor = -1;
  int Users = 0;
  int Lock = -1;
  int LockUsers = 0;
};
std::mutex FoldersMutex;
std::map<std::pair<dev_t, ino_t>, TSharedFolder> Folders;

std::pair<dev_t, ino_t> FolderKey(int folder) {
  struct stat info {};
  if (::fstat(folder, &info) != 0)
    return {0, 0};
  return {info.st_dev, info.st_ino};
}

// Takes the descriptor of an opened folder and gives the process's one descriptor of it.
int ShareFolder(int folder) {
  const std::pair<dev_t, ino_t> key = FolderKey(folder);
  const std::lock_guard<std::mutex> guard(FoldersMutex);
  TSharedFolder &shared = Folders[key];
  if (shared.Users++ == 0) {
    shared.Descriptor = folder;
    return folder;
  }
  ::close(folder);
  return shared.Descriptor;
}

void ReleaseFolder(int folder, bool turn) {
  if (folder < 0)
    return;
  const std::lock_guard<std::mutex> guard(FoldersMutex);
  for (auto it = Folders.begin(); it != Folders.end(); ++it) {
    TSharedFolder &shared = it->second;
    if (shared.Descriptor != folder)
      continue;
    if (turn && --shared.LockUsers == 0) {
      ::close(shared.Lock); // releases the flock
      shared.Lock = -1;
    }
    if (--shared.Users == 0) {
      ::close(folder);
      Folders.erase(it);
    }
    return;
  }
}

// A rename is durable once its folder is synced; Folder is an O_PATH descriptor, which
// cannot be synced itself.
void SyncFolderAt(int folder) {
  const int synced = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (synced >= 0) {
    ::fsync(synced);
    ::close(synced);
  }
}

platform::TWriteProblem TakeFolderTurn(int folder, std::chrono::milliseconds wait) {
  const std::lock_guard<std::mutex> guard(FoldersMutex);
  for (auto &[key, shared] : Folders) {
    if (shared.Descriptor != folder)
      continue;
    if (shared.LockUsers > 0) {
      ++shared.LockUsers;
      return platform::TWriteProblem::None;
    }
    const int lock = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Without a lock (a folder that cannot be read, a file system without locks) the set
    // goes on: the lock only keeps two sets of the same files from mixing.
    if (lock >= 0) {
      const auto until = std::chrono::steady_clock::now() + wait;
      auto pause = std::chrono::milliseconds(1);
      for (;;) {
        if (::flock(lock, LOCK_EX | LOCK_NB) == 0)
          break;
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR)
          break;
        if (std::chrono::steady_clock::now() >= until) {
          ::close(lock);
          return platform::TWriteProblem::Busy;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(100));
      }
    }
    shared.Lock = lock;
    ++shared.LockUsers;
    return platform::TWriteProblem::None;
  }
  return platform::TWriteProblem::Other;
}

} // namespace

namespace platform {

TReplacement::~TReplacement() {
  if (!Placed && !Temporary.empty() && Folder >= 0)
    ::unlinkat(Folder, Temporary.c_str(), 0);
  Close();
}

void TReplacement::Close() {
  if (Descriptor >= 0)
    ::close(Descriptor);
  Descriptor = -1;
  ReleaseFolder(Folder, Turn);
  Folder = -1;
  Turn = false;
}

TWriteProblem TReplacement::Begin(const std::string &target) {
  if (target.empty() || target.find('\0') != std::string::npos)
    return TWriteProblem::NoFolder;
  // Each link is followed by hand so that the rule the kernel applies to opens can be
  // applied to a rename, which never follows a link and so is not guarded by the kernel: in
  // a sticky world-writable folder, only a link of the user's own or of the folder's owner.
  std::string path = target;
  struct stat info {};
  struct stat dir {};
  bool linked = false;
  int hops = 0;
  int folder = -1;
  const auto fail = [&folder](TWriteProblem problem) {
    if (folder >= 0)
      ::close(folder);
    return problem;
  };
  for (;;) {
    if (hops > MaxLinkHops)
      return fail(TWriteProblem::Other);
    const size_t slash = path.find_last_of('/');
    const std::string folderPath =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    Name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (Name.empty() || Name == "." || Name == "..")
      return fail(TWriteProblem::NotRegular);
    if (folder >= 0)
      ::close(folder);
    TWriteProblem problem = TWriteProblem::None;
    folder = OpenFolder(folderPath, hops, problem);
    if (folder < 0)
      return problem;
    if (::fstat(folder, &dir) != 0)
      return fail(ProblemOf(errno));
    if (::fstatat(folder, Name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT)
        return fail(ProblemOf(errno));
      if (linked)
        return fail(TWriteProblem::DanglingLink);
      Existed = false;
      Resolved = path;
      break;
    }
    if (S_ISLNK(info.st_mode)) {
      if (IsForeign(info, dir))
        return fail(TWriteProblem::ForeignLink);
      std::vector<char> text(static_cast<size_t>(info.st_size > 0 ? info.st_size : 4095) + 1);
      const ssize_t length = ::readlinkat(folder, Name.c_str(), text.data(), text.size());
      if (length <= 0 || static_cast<size_t>(length) >= text.size())
        return fail(ProblemOf(length < 0 ? errno : EINVAL));
      const std::string link(text.data(), static_cast<size_t>(length));
      path = link.front() == '/' ? link : folderPath + "/" + link;
      linked = true;
      ++hops;
      continue;
    }
    if (!S_ISREG(info.st_mode))
      return fail(TWriteProblem::NotRegular);
    // The kernel's protected-regular rule, whatever the system's setting: another user's
    // file in a shared folder may be a trap laid for the user, and is theirs to keep.
    if (IsForeign(info, dir))
      return fail(TWriteProblem::ForeignFile);
    Existed = true;
    Resolved = path;
    break;
  }

  Folder = ShareFolder(folder);
  Descriptor = ::openat(Folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (Descriptor < 0) {
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
      return ProblemOf(errno);
    // A file system without nameless files: a hidden name from the start.
    const TWriteProblem problem = LinkHidden("new", Temporary, [this](const std::string &name) {
      Descriptor = ::openat(Folder, name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
      return Descriptor >= 0 ? 0 : -1;
    });
    if (problem != TWriteProblem::None)
      return problem;
  }
  if (Existed) {
    // As root the file stays its owner's; a user keeps the group where they belong to it,
    // and otherwise the file has the user's group, as a new one would.
    [[maybe_unused]] const bool groupKept =
        ::fchown(Descriptor, info.st_uid, info.st_gid) == 0 ||
        ::fchown(Descriptor, static_cast<uid_t>(-1), info.st_gid) == 0;
    // After the owner: a change of owner clears the set-id bits.
    ::fchmod(Descriptor, info.st_mode & 07777);
  } else {
    ::fchmod(Descriptor, 0666 & ~CurrentUmask());
  }
  return TWriteProblem::None;
}

TWriteProblem TReplacement::Write(const char *data, size_t size) {
  if (Descriptor < 0)
    return TWriteProblem::Other;
  while (size > 0) {
    const ssize_t written = ::write(Descriptor, data, size);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return ProblemOf(errno);
    }
    if (written == 0)
      return TWriteProblem::DiskFull;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return TWriteProblem::None;
}

TWriteProblem TReplacement::Finish() {
  if (Descriptor < 0)
    return TWriteProblem::Other;
  if (::fsync(Descriptor) != 0)
    return ProblemOf(errno);
  if (Temporary.empty()) {
    const std::string self = "/proc/self/fd/" + std::to_string(Descriptor);
    const TWriteProblem problem = LinkHidden("new", Temporary, [&](const std::string &name) {
      if (::linkat(AT_FDCWD, self.c_str(), Folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
      if (errno == EEXIST)
        return -1;
      return ::linkat(Descriptor, "", Folder, name.c_str(), AT_EMPTY_PATH);
    });
    if (problem != TWriteProblem::None)
      return problem;
  }
  // Some file systems (NFS) report a failed write only when the file is closed.
  const int descriptor = Descriptor;
  Descriptor = -1;
  if (::close(descriptor) != 0 && errno != EINTR)
    return ProblemOf(errno);
  return TWriteProblem::None;
}

TWriteProblem TReplacement::TakeTurn(std::chrono::milliseconds wait) {
  if (Folder < 0)
    return TWriteProblem::Other;
  if (Turn)
    return TWriteProblem::None;
  const TWriteProblem problem = TakeFolderTurn(Folder, wait);
  Turn = problem == TWriteProblem::None;
  return problem;
}

void TReplacement::SweepLeftovers() const {
  if (Folder < 0)
    return;
  const int listing = ::openat(Folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR *entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (entries == nullptr) {
    if (listing >= 0)
      ::close(listing);
    return;
  }
  std::vector<std::string> leftovers;
  while (const dirent *entry = ::readdir(entries))
    if (IsLeftover(Folder, entry->d_name))
      leftovers.emplace_back(entry->d_name);
  ::closedir(entries);
  for (const std::string &name : leftovers)
    ::unlinkat(Folder, name.c_str(), 0);
}

TWriteProblem TReplacement::KeepOld() {
  if (!Existed)
    return TWriteProblem::None;
  return LinkHidden("old", Old, [this](const std::string &name) {
    return ::linkat(Folder, Name.c_str(), Folder, name.c_str(), 0);
  });
}

TWriteProblem TReplacement::PutInPlace() {
  if (Temporary.empty() || Descriptor >= 0)
    return TWriteProblem::Other;
  if (::renameat(Folder, Temporary.c_str(), Folder, Name.c_str()) != 0)
    return ProblemOf(errno);
  Placed = true;
  Temporary.clear();
  SyncFolderAt(Folder);
  return TWriteProblem::None;
}

bool TReplacement::Restore() {
  if (!Placed)
    return true;
  const bool restored = Old.empty() ? (!Existed && ::unlinkat(Folder, Name.c_str(), 0) == 0)
                                    : ::renameat(Folder, Old.c_str(), Folder, Name.c_str()) == 0;
  if (restored) {
    Old.clear();
    Placed = false;
    SyncFolderAt(Folder);
  }
  return restored;
}

void TReplacement::DropOld() {
  if (!Old.empty())
    ::unlinkat(Folder, Old.c_str(), 0);
  Old.clear();
}

} // namespace platform
