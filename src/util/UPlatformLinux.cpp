// SPDX-License-Identifier: GPL-3.0-or-later
// Linux side of the platform layer: POSIX, /proc and sysfs, standard library only.
#include "UPlatform.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/magic.h>
#include <pwd.h>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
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

struct Mount {
  std::string Device; // "major:minor"
  std::string MountPoint;
  std::string FsType;
};

// mountinfo writes blanks, tabs, newlines and backslashes in paths as \ooo.
std::string unescapeOctal(std::string_view text) {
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
bool parseMountLine(const std::string &line, Mount &mount) {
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
  mount.MountPoint = unescapeOctal(fields[4]);
  mount.FsType = fields[dash + 1];
  return true;
}

bool holds(const std::string &mountPoint, const std::string &path) {
  if (mountPoint == "/")
    return true;
  return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
         (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

bool isNetworkFs(const std::string &type) {
  static const char *const Types[] = {"nfs",         "nfs4",      "cifs",        "smb3",
                                      "smbfs",       "ncpfs",     "9p",          "afs",
                                      "ceph",        "glusterfs", "lustre",      "coda",
                                      "davfs",       "sshfs",     "fuse.sshfs",  "fuse.glusterfs",
                                      "fuse.davfs2", "fuse.s3fs", "fuse.rclone", "fuse.cephfs"};
  for (const char *t : Types)
    if (type == t)
      return true;
  return false;
}

std::string firstLineOf(const fs::path &file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

int blockDeviceClass(const Mount &mount, const std::string &sysfsRoot) {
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
  if (firstLineOf(disk / "removable") == "1")
    return DriveRemovable;
  // USB sticks and card readers often say "not removable"; their place on the bus tells.
  for (const fs::path &part : device) {
    const std::string p = part.string();
    if (p.size() > 3 && p.rfind("usb", 0) == 0 && p[3] >= '0' && p[3] <= '9')
      return DriveRemovable;
  }
  return DriveFixed;
}

struct UserEntry {
  std::string Name;
  std::string Home;
};

// The user database's entry of the user the program runs as: the password file, or whatever
// the system's name service has in its place.
std::optional<UserEntry> userEntry() {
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
    return UserEntry{found->pw_name ? found->pw_name : "", found->pw_dir ? found->pw_dir : ""};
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
  const std::optional<UserEntry> user = userEntry();
  return user && !user->Name.empty() ? user->Name : "Unknown";
}

std::string HomeFolder() {
  const char *home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/')
    return home;
  const std::optional<UserEntry> user = userEntry();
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
  Mount best;
  bool found = false;
  for (std::string line; std::getline(in, line);) {
    Mount mount;
    if (!parseMountLine(line, mount) || !holds(mount.MountPoint, resolved))
      continue;
    if (!found || mount.MountPoint.size() >= best.MountPoint.size()) {
      best = mount;
      found = true;
    }
  }
  if (!found)
    return DriveUnknown;
  if (isNetworkFs(best.FsType))
    return DriveRemote;
  if (best.FsType == "tmpfs" || best.FsType == "ramfs")
    return DriveRamDisk;
  return blockDeviceClass(best, sysfsRoot);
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

std::optional<FileId> FileIdOf(const std::string &path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0)
    return std::nullopt;
  return FileId{static_cast<unsigned long long>(info.st_dev),
                static_cast<unsigned long long>(info.st_ino)};
}

} // namespace platform
