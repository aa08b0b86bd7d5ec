// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The few facts the program asks of the operating system, behind one interface in
// standard C++ only, so that each side compiles without Qt. Texts are UTF-8.
#include <chrono>
#include <cstdio>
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

// Whether the X server named by $DISPLAY, or the Wayland compositor named by
// $WAYLAND_DISPLAY, takes a connection now. Qt aborts when the window's platform cannot
// connect, so the program asks first. True where it cannot be told (no client library).
bool X11DisplayAnswers();
bool WaylandDisplayAnswers();

// Whether standard input is a terminal, where a user can press Enter.
bool InputIsTerminal();

// Writes text also to the controlling terminal, for the user at the keyboard while standard
// error (where the caller writes it) goes to a file or a pipe: nothing when standard error is
// that terminal or there is none. The terminal is opened without waiting. Linux only.
void CopyToTerminal(const std::string &text);

enum class TLineRead { Line, End, Interrupted };
// Reads a line of standard input, without its end. Ctrl+C (SIGINT) meanwhile stops the
// reading instead of the program (Interrupted); End when the input ends first.
TLineRead ReadInputLine(std::string &line);

// While one lives, Ctrl+C does not stop the program but ends the current or the next
// ReadInputLine as Interrupted. Made before a question is shown, so that a Ctrl+C typed the
// moment it shows is its Cancel too. One made while another lives does nothing.
class TInterruptCatch {
public:
  TInterruptCatch();
  ~TInterruptCatch();
  TInterruptCatch(const TInterruptCatch &) = delete;
  TInterruptCatch &operator=(const TInterruptCatch &) = delete;

private:
  bool Owner = false;
};

// Windows: a window program has no console, so the command line's streams that lead nowhere
// are joined to the console of the command prompt the program was started from, if any;
// streams redirected to a file or a pipe stay as they are. Linux: nothing to do.
void UseParentConsole();
// Writes text (UTF-8) to stream when stream is a Windows console, which takes every
// character whatever its code page; false otherwise, and then nothing was written.
bool WriteToConsole(std::FILE *stream, const std::string &text);

// What tells two names of one existing file apart from two files: its volume and its
// number on that volume.
struct TFileId {
  unsigned long long Volume = 0;
  unsigned long long Number = 0;
  bool operator==(const TFileId &) const = default;
};
// None when the file does not exist or cannot be asked.
std::optional<TFileId> FileIdOf(const std::string &path);

// Why a file could not be written, as far as the program tells its user.
enum class TWriteProblem {
  None,
  NotRegular,   // the name is a folder, device, pipe or socket
  ForeignLink,  // a link in a shared sticky folder that neither the user nor the folder owns
  ForeignFile,  // a file in such a folder that neither the user nor the folder owns
  DanglingLink, // a link to nothing
  NameTooLong,
  NoFolder,
  NoPermission,
  ReadOnly,
  DiskFull,
  TooLarge, // larger than the file system or the process may make a file
  Busy,     // another program holds the folder or the file, and did not let go in time
  Other,
};

// The new contents of one file, being written beside it. The file has no name until it is
// complete where the file system allows that, and a hidden name chosen at random otherwise.
// A replacement keeps the target's owner, group and mode as far as the user may set
// them.
class TReplacement {
public:
  TReplacement() = default;
  ~TReplacement(); // a replacement not put in place leaves the target alone
  TReplacement(const TReplacement &) = delete;
  TReplacement &operator=(const TReplacement &) = delete;

  // Resolves target (links, those on the way included, are followed as the system's
  // protected-symlinks rule allows), checks that it is a regular file or missing, and opens
  // the file to write to. In a shared sticky folder a file of another user is refused, as the
  // system's protected-regular rule refuses to open it.
  TWriteProblem Begin(const std::string &target);
  // Writes all of it or reports why not.
  TWriteProblem Write(const char *data, size_t size);
  // Syncs the data, gives the file its hidden name beside the target and closes it, so that
  // a long set of files holds one open file at a time.
  TWriteProblem Finish();
  // For the files of a set: waits at most `wait` for the other programs that are putting
  // files in place in the target's folder, and from then on keeps them waiting until the
  // replacement ends; Busy when they did not let go. The replacements of one process that
  // share a folder take its turn once.
  TWriteProblem TakeTurn(std::chrono::milliseconds wait);
  // Keeps the target's present contents under a second hidden name, so that Restore can put
  // them back after PutInPlace; without a target there is nothing to keep.
  TWriteProblem KeepOld();
  // Puts the new contents in the target's place.
  TWriteProblem PutInPlace();
  // After PutInPlace: the kept old contents (or no file, when there was none) take the
  // target's place again.
  bool Restore();
  // Forgets the kept old contents once every file of a set is in place.
  void DropOld();
  // Removes from the target's folder what replacements of the user's own left there when
  // they were killed before their files took their places (Linux; elsewhere nothing).
  void SweepLeftovers() const;
  // The target after its links were followed.
  const std::string &Target() const { return Resolved; }

private:
  void Close();
  int Descriptor = -1;
  int Folder = -1;
  bool Turn = false;
  std::string Resolved; // the file's path, links followed
  std::string Name;     // its name in Folder
  std::string Temporary;
  std::string Old;
  bool Existed = false;
  bool Placed = false;
};

#ifndef _WIN32
// The same with the mount table (a mountinfo file) and the sysfs root given, so that
// each class can be shown with a small made-up system.
int DriveTypeOf(const std::string &path, const std::string &mountInfoFile,
                const std::string &sysfsRoot);
#endif

} // namespace platform
