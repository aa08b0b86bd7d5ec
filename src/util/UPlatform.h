// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The few facts the program asks of the operating system, behind one interface in
// standard C++ only, so that each side compiles without Qt. Texts are UTF-8.
#include <optional>
#include <string>

namespace platform {

// The computer's name; empty when it cannot be had.
std::string ComputerName();
// The name of the user the program runs as; "Unknown" when it cannot be had.
std::string UserName();
// The home folder of the user the program runs as; empty when there is none. Linux: $HOME
// when it is an absolute path, otherwise the user database's entry (a job or a service may
// run without HOME), never a folder relative to where the program happens to start. Windows:
// the user's profile folder, as Windows names it in USERPROFILE.
std::string HomeFolder();
// The class of the drive that holds a path, as the Windows drive types number them:
// 0 unknown, 1 no root, 2 removable, 3 fixed, 4 remote, 5 CD-ROM, 6 RAM disk.
// Windows looks at the drive letter only (the first character).
int DriveTypeOf(const std::string &path);

// Opens a file for reading without ever waiting on the open: only a regular file opens. A
// pipe, a device, a folder or a live view of the system (/proc, /sys) gives -1 at once,
// without being opened where that can be told beforehand. The result is a C runtime file
// descriptor that the caller closes.
int OpenRegularFile(const std::string &path);
void CloseFile(int descriptor);
// Hands the data written to an open file descriptor to the disk; false when that fails.
bool SyncFile(int descriptor);
// Makes the latest renames inside a folder durable where the system allows it; false when it
// cannot be done.
bool SyncFolder(const std::string &folder);

// What tells two names of one existing file apart from two files: its volume and its
// number on that volume.
struct FileId {
  unsigned long long Volume = 0;
  unsigned long long Number = 0;
  bool operator==(const FileId &) const = default;
};
// None when the file does not exist or cannot be asked.
std::optional<FileId> FileIdOf(const std::string &path);

#ifndef _WIN32
// The same with the mount table (a mountinfo file) and the sysfs root given, so that
// each class can be shown with a small made-up system.
int DriveTypeOf(const std::string &path, const std::string &mountInfoFile,
                const std::string &sysfsRoot);
#endif

} // namespace platform
