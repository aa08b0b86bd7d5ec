// SPDX-License-Identifier: GPL-3.0-or-later
// Linux side of the platform layer: POSIX, /proc and sysfs, standard library only.
#include "UPlatform.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/magic.h>
#include <map>
#include <mutex>
#include <pwd.h>
#include <sstream>
#include <string_view>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/vfs.h>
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

// A short hidden name beside the target, the same for every replacement of it, so that one
// cut short is cleared away by the next; short, so that any target name leaves room for it.
std::string HiddenName(const std::string &name, const char *suffix) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : name) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char text[40];
  std::snprintf(text, sizeof text, ".%016llx.%s", static_cast<unsigned long long>(hash), suffix);
  return text;
}

// Writers of one process lock a folder once: flock() locks held through two descriptors of
// one folder would wait on each other.
struct TFolderLock {
  int Descriptor = -1;
  int Users = 0;
};
std::mutex FolderLocksMutex;
std::map<std::pair<dev_t, ino_t>, TFolderLock> FolderLocks;

int LockFolder(int folder) {
  struct stat info {};
  if (::fstat(folder, &info) != 0)
    return -1;
  const std::lock_guard<std::mutex> guard(FolderLocksMutex);
  TFolderLock &lock = FolderLocks[{info.st_dev, info.st_ino}];
  if (lock.Users == 0) {
    lock.Descriptor = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Without a lock (a folder that cannot be read, a file system without locks) the write
    // goes on: the lock only keeps two writers of one set of files from mixing them.
    if (lock.Descriptor >= 0)
      while (::flock(lock.Descriptor, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ++lock.Users;
  return lock.Descriptor;
}

void UnlockFolder(int descriptor) {
  if (descriptor < 0)
    return;
  const std::lock_guard<std::mutex> guard(FolderLocksMutex);
  for (auto it = FolderLocks.begin(); it != FolderLocks.end(); ++it) {
    if (it->second.Descriptor != descriptor)
      continue;
    if (--it->second.Users == 0) {
      ::close(descriptor); // releases the flock
      FolderLocks.erase(it);
    }
    return;
  }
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
  UnlockFolder(Lock);
  Lock = -1;
  if (Folder >= 0)
    ::close(Folder);
  Folder = -1;
}

TWriteProblem TReplacement::Begin(const std::string &target) {
  if (target.empty() || target.find('\0') != std::string::npos)
    return TWriteProblem::NoFolder;
  // Each link is followed by hand so that the rule the kernel applies to opens can be
  // applied to a rename, which never follows a link and so is not guarded by the kernel: in
  // a sticky world-writable folder, only a link of the user's own or of the folder's owner.
  std::string path = target;
  struct stat info {};
  bool linked = false;
  for (int hops = 0;; ++hops) {
    if (hops > 40)
      return TWriteProblem::Other;
    const size_t slash = path.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    Name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (Name.empty() || Name == "." || Name == "..")
      return TWriteProblem::NotRegular;
    if (Folder >= 0)
      ::close(Folder);
    Folder = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (Folder < 0)
      return ProblemOf(errno == ENOENT || errno == ENOTDIR ? ENOENT : errno);
    if (::fstatat(Folder, Name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT)
        return ProblemOf(errno);
      if (linked)
        return TWriteProblem::DanglingLink;
      Existed = false;
      Resolved = path;
      break;
    }
    if (S_ISLNK(info.st_mode)) {
      struct stat dir {};
      if (::fstat(Folder, &dir) != 0)
        return ProblemOf(errno);
      const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
      if (shared && info.st_uid != ::geteuid() && info.st_uid != dir.st_uid)
        return TWriteProblem::ForeignLink;
      std::vector<char> text(static_cast<size_t>(info.st_size > 0 ? info.st_size : 4095) + 1);
      const ssize_t length = ::readlinkat(Folder, Name.c_str(), text.data(), text.size());
      if (length <= 0 || static_cast<size_t>(length) >= text.size())
        return ProblemOf(length < 0 ? errno : EINVAL);
      const std::string link(text.data(), static_cast<size_t>(length));
      path = link.front() == '/' ? link : folder + "/" + link;
      linked = true;
      continue;
    }
    if (!S_ISREG(info.st_mode))
      return TWriteProblem::NotRegular;
    Existed = true;
    Resolved = path;
    break;
  }

  Lock = LockFolder(Folder);
  const std::string temporary = HiddenName(Name, "new");
  ::unlinkat(Folder, temporary.c_str(), 0);
  ::unlinkat(Folder, HiddenName(Name, "old").c_str(), 0);
  Descriptor = ::openat(Folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (Descriptor < 0) {
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
      return ProblemOf(errno);
    // A file system without nameless files: the short hidden name from the start.
    Descriptor = ::openat(Folder, temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (Descriptor < 0)
      return ProblemOf(errno);
    Temporary = temporary;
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
    const std::string temporary = HiddenName(Name, "new");
    const std::string self = "/proc/self/fd/" + std::to_string(Descriptor);
    if (::linkat(AT_FDCWD, self.c_str(), Folder, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0 &&
        ::linkat(Descriptor, "", Folder, temporary.c_str(), AT_EMPTY_PATH) != 0)
      return ProblemOf(errno);
    Temporary = temporary;
  }
  // Some file systems (NFS) report a failed write only when the file is closed.
  const int descriptor = Descriptor;
  Descriptor = -1;
  if (::close(descriptor) != 0 && errno != EINTR)
    return ProblemOf(errno);
  return TWriteProblem::None;
}

TWriteProblem TReplacement::KeepOld() {
  if (!Existed)
    return TWriteProblem::None;
  const std::string old = HiddenName(Name, "old");
  if (::linkat(Folder, Name.c_str(), Folder, old.c_str(), 0) != 0)
    return ProblemOf(errno);
  Old = old;
  return TWriteProblem::None;
}

TWriteProblem TReplacement::PutInPlace() {
  if (Temporary.empty() || Descriptor >= 0)
    return TWriteProblem::Other;
  if (::renameat(Folder, Temporary.c_str(), Folder, Name.c_str()) != 0)
    return ProblemOf(errno);
  Placed = true;
  Temporary.clear();
  if (Lock >= 0)
    ::fsync(Lock);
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
    if (Lock >= 0)
      ::fsync(Lock);
  }
  return restored;
}

void TReplacement::DropOld() {
  if (!Old.empty())
    ::unlinkat(Folder, Old.c_str(), 0);
  Old.clear();
}

} // namespace platform
