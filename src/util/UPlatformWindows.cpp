// SPDX-License-Identifier: GPL-3.0-or-later
// Windows side of the platform layer: Win32 and the standard library only.
// Before any C runtime header: rand_s, the runtime's door to the system's random numbers.
#define _CRT_RAND_S
#include <stdlib.h>

#include "UPlatform.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <map>
#include <mutex>

namespace {

std::string toUtf8(const wchar_t *text, int length) {
  if (length <= 0)
    return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (size <= 0)
    return {};
  std::string result(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, result.data(), size, nullptr, nullptr);
  return result;
}

std::string toUtf8(const std::wstring &text) {
  return toUtf8(text.data(), static_cast<int>(text.size()));
}

// Empty for text that is not valid UTF-8: such a name would lead to another file.
std::wstring fromUtf8(const std::string &text) {
  if (text.empty())
    return {};
  const int length = static_cast<int>(text.size());
  const int size =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  if (size <= 0)
    return {};
  std::wstring result(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, result.data(), size);
  return result;
}

// The full path as the system takes it without its 260-character limit: "\\?\C:\...", or
// "\\?\UNC\server\share\..." for a network share. A device name (NUL, COM1), which Windows
// knows in every folder, stays the device's.
std::wstring SystemPath(const std::wstring &path) {
  if (path.empty() || path.rfind(L"\\\\?\\", 0) == 0)
    return path;
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0)
    return path;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size)
    return path;
  full.resize(length);
  if (full.rfind(L"\\\\.\\", 0) == 0)
    return full;
  if (full.rfind(L"\\\\", 0) == 0)
    return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::wstring SystemPath(const std::string &path) {
  return SystemPath(fromUtf8(path));
}

struct THandle {
  HANDLE Value = INVALID_HANDLE_VALUE;
  THandle() = default;
  explicit THandle(HANDLE value)
      : Value(value) {}
  ~THandle() {
    if (Value != INVALID_HANDLE_VALUE && Value != nullptr)
      CloseHandle(Value);
  }
  THandle(const THandle &) = delete;
  THandle &operator=(const THandle &) = delete;
  bool Valid() const { return Value != INVALID_HANDLE_VALUE && Value != nullptr; }
};

} // namespace

namespace platform {

std::string ComputerName() {
  wchar_t buffer[256];
  DWORD size = 256;
  if (!GetComputerNameW(buffer, &size))
    return {};
  return toUtf8(buffer, static_cast<int>(size));
}

std::string UserName() {
  wchar_t buffer[255];
  DWORD size = 255;
  if (!GetUserNameW(buffer, &size) || size == 0)
    return "Unknown";
  // The count includes the terminating null.
  return toUtf8(buffer, static_cast<int>(size) - 1);
}

namespace {

std::string Environment(const wchar_t *name) {
  // The size asked for includes the terminating null; the size given back then does not.
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size <= 1)
    return {};
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
  if (length == 0 || length >= size)
    return {};
  return toUtf8(value.data(), static_cast<int>(length));
}

} // namespace

std::string HomeFolder() {
  return Environment(L"USERPROFILE");
}

int DriveTypeOf(const std::string &path) {
  const std::wstring wide = fromUtf8(path);
  std::wstring root;
  if (!wide.empty())
    root += wide.front();
  root += L":\\";
  const UINT type = GetDriveTypeW(root.c_str());
  return type <= 6 ? static_cast<int>(type) : 0;
}

int OpenRegularFile(const std::string &path) {
  const std::wstring wide = SystemPath(path);
  if (wide.empty())
    return -1;
  // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open; a pipe or a device reports
  // another type than a disk file. Opening never waits on Windows.
  HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return -1;
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (fd < 0)
    CloseHandle(handle);
  return fd;
}

void CloseFile(int descriptor) {
  if (descriptor >= 0)
    _close(descriptor);
}

bool SyncFile(int descriptor) {
  return descriptor >= 0 && _commit(descriptor) == 0;
}

bool SyncFolder(const std::string &) {
  // A rename on NTFS is journalled with the folder; there is nothing to ask for.
  return true;
}

bool X11DisplayAnswers() {
  return true;
}

bool WaylandDisplayAnswers() {
  return true;
}

bool InputIsTerminal() {
  return _isatty(_fileno(stdin)) != 0;
}

namespace {

bool IsUsable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

void UseParentConsole() {
  // A window program has no console of its own. Output redirected to a file or a pipe is
  // there already; otherwise the streams that lead nowhere are joined to the console of the
  // command prompt that started the program, if any.
  const bool out = IsUsable(GetStdHandle(STD_OUTPUT_HANDLE));
  const bool err = IsUsable(GetStdHandle(STD_ERROR_HANDLE));
  const bool in = IsUsable(GetStdHandle(STD_INPUT_HANDLE));
  if ((out && err && in) || !AttachConsole(ATTACH_PARENT_PROCESS))
    return;
  FILE *reopened = nullptr;
  if (!out)
    _wfreopen_s(&reopened, L"CONOUT$", L"w", stdout);
  if (!err)
    _wfreopen_s(&reopened, L"CONOUT$", L"w", stderr);
  if (!in)
    _wfreopen_s(&reopened, L"CONIN$", L"r", stdin);
}

bool WriteToConsole(std::FILE *stream, const std::string &text) {
  const int descriptor = _fileno(stream);
  if (descriptor < 0)
    return false;
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
    return false;
  // A console takes UTF-16 whatever its code page, so every name comes out whole.
  std::fflush(stream);
  const std::wstring wide = fromUtf8(text);
  DWORD written = 0;
  return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) !=
         0;
}

void CopyToTerminal(const std::string &text) {
  // The console shows standard error as it is.
  (void)text;
}

namespace {

volatile std::sig_atomic_t Interrupted = 0;
bool Catching = false;
void (*PreviousInterrupt)(int) = nullptr;

void OnInterrupt(int) {
  Interrupted = 1;
}

} // namespace

TInterruptCatch::TInterruptCatch() {
  if (Catching)
    return;
  Interrupted = 0;
  PreviousInterrupt = std::signal(SIGINT, OnInterrupt);
  Catching = Owner = true;
}

TInterruptCatch::~TInterruptCatch() {
  if (!Owner)
    return;
  std::signal(SIGINT, PreviousInterrupt);
  Catching = false;
}

TLineRead ReadInputLine(std::string &line) {
  line.clear();
  const TInterruptCatch catching;
  // Ctrl+C ends the console's read with the end of the input; the flag tells the two apart.
  int byte = 0;
  while (Interrupted == 0 && (byte = std::getchar()) != EOF && byte != '\n')
    line += char(byte);
  if (Interrupted != 0)
    return TLineRead::Interrupted;
  return byte == EOF && line.empty() ? TLineRead::End : TLineRead::Line;
}

std::optional<TFileId> FileIdOf(const std::string &path) {
  const std::wstring wide = SystemPath(path);
  if (wide.empty())
    return std::nullopt;
  const THandle file(CreateFileW(wide.c_str(), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.Valid())
    return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.Value, &info))
    return std::nullopt;
  return TFileId{info.dwVolumeSerialNumber,
                 (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

} // namespace platform

// Replacing files ---------------------------------------------------------------------------

namespace {

platform::TWriteProblem ProblemOf(DWORD error) {
  using platform::TWriteProblem;
  switch (error) {
  case ERROR_SUCCESS:
    return TWriteProblem::None;
  case ERROR_DISK_FULL:
  case ERROR_HANDLE_DISK_FULL:
    return TWriteProblem::DiskFull;
  case ERROR_ACCESS_DENIED:
    return TWriteProblem::NoPermission;
  case ERROR_SHARING_VIOLATION:
  case ERROR_LOCK_VIOLATION:
    return TWriteProblem::Busy;
  case ERROR_WRITE_PROTECT:
    return TWriteProblem::ReadOnly;
  case ERROR_FILENAME_EXCED_RANGE:
    return TWriteProblem::NameTooLong;
  case ERROR_FILE_TOO_LARGE:
    return TWriteProblem::TooLarge;
  case ERROR_PATH_NOT_FOUND:
  case ERROR_FILE_NOT_FOUND:
  case ERROR_INVALID_DRIVE:
  case ERROR_BAD_NETPATH:
    return TWriteProblem::NoFolder;
  case ERROR_DIRECTORY:
    return TWriteProblem::NotRegular;
  default:
    return TWriteProblem::Other;
  }
}

// The folder part of a path, with its last separator; empty for a bare name.
std::wstring FolderOf(const std::wstring &path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// A hidden name beside the target that nobody can foresee, so that nobody can put a file
// there first.
std::wstring HiddenName(const std::wstring &target, const wchar_t *suffix) {
  unsigned int random[2] = {};
  for (unsigned int &part : random)
    if (rand_s(&part) != 0)
      part = static_cast<unsigned int>(GetTickCount64()) ^ GetCurrentProcessId();
  wchar_t text[48];
  swprintf(text, 48, L"~stempo-%08x%08x.%ls", random[0], random[1], suffix);
  return FolderOf(target) + text;
}

// The full path a handle leads to, links followed, in the form the system takes without a
// length limit ("\\\\?\\C:\\..." or "\\\\?\\UNC\\server\\...").
std::wstring FinalPath(HANDLE handle) {
  // Room for the longest path there is: not every implementation says how much it needs.
  std::wstring path(32768, L'\0');
  const DWORD length = GetFinalPathNameByHandleW(handle, path.data(), DWORD(path.size()), 0);
  if (length == 0 || length >= path.size())
    return {};
  path.resize(length);
  return SystemPath(path);
}

// A system path as the user knows it, without the prefix that lifts the length limit.
std::wstring UserPath(const std::wstring &path) {
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0)
    return L"\\\\" + path.substr(8);
  if (path.rfind(L"\\\\?\\", 0) == 0)
    return path.substr(4);
  return path;
}

// Whether a part of the path is longer than a name may be (255 characters on NTFS and FAT).
bool HasOverlongName(const std::wstring &path) {
  size_t start = 0;
  for (;;) {
    const size_t end = path.find_first_of(L"\\/", start);
    if ((end == std::wstring::npos ? path.size() : end) - start > 255)
      return true;
    if (end == std::wstring::npos)
      return false;
    start = end + 1;
  }
}

// Marks an open file to be deleted when it is closed, or no longer: the new contents vanish
// with a program that is stopped while it writes them.
bool DeleteWhenClosed(HANDLE file, bool remove) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = remove ? TRUE : FALSE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) !=
         0;
}

// Writers of one folder take turns, across programs: a named mutex per folder, taken once
// by a process however many of its replacements share the folder.
struct TFolderLock {
  HANDLE Mutex = nullptr;
  int Users = 0;
};
std::mutex FolderLocksMutex;
std::map<std::wstring, TFolderLock> FolderLocks;

// Waits at most `wait` for another program's turn in the folder; false when it did not let go
// (or there is no lock to be had, which cannot keep anyone waiting).
bool LockFolder(const std::wstring &target, std::wstring &folder, std::chrono::milliseconds wait) {
  folder = FolderOf(target);
  CharUpperBuffW(folder.data(), DWORD(folder.size())); // names differ in case only
  const std::lock_guard<std::mutex> guard(FolderLocksMutex);
  TFolderLock &lock = FolderLocks[folder];
  if (lock.Users == 0) {
    unsigned long long hash = 14695981039346656037ull;
    for (const wchar_t c : folder) {
      hash ^= static_cast<unsigned long long>(c);
      hash *= 1099511628211ull;
    }
    wchar_t name[64];
    swprintf(name, 64, L"Local\\StempoCards-folder-%016llx", hash);
    lock.Mutex = CreateMutexW(nullptr, FALSE, name);
    // Without a lock the write goes on: the lock only keeps two writers of one set of files
    // from mixing them. A mutex left by a program that ended is taken all the same.
    if (lock.Mutex != nullptr &&
        WaitForSingleObject(lock.Mutex, DWORD(wait.count())) == WAIT_TIMEOUT) {
      CloseHandle(lock.Mutex);
      FolderLocks.erase(folder);
      return false;
    }
  }
  ++lock.Users;
  return true;
}

void UnlockFolder(const std::wstring &folder) {
  if (folder.empty())
    return;
  const std::lock_guard<std::mutex> guard(FolderLocksMutex);
  const auto it = FolderLocks.find(folder);
  if (it == FolderLocks.end())
    return;
  if (--it->second.Users == 0) {
    if (it->second.Mutex != nullptr) {
      ReleaseMutex(it->second.Mutex);
      CloseHandle(it->second.Mutex);
    }
    FolderLocks.erase(it);
  }
}

} // namespace

namespace platform {

// The members are those of the Linux side, some in other roles: Name is the locked folder's
// key and Turn says whether it is held; Temporary and Old are full system paths; Folder
// holds whether the new file is still marked for deletion.
TReplacement::~TReplacement() {
  Close();
  if (!Placed && !Temporary.empty())
    DeleteFileW(fromUtf8(Temporary).c_str());
  if (Turn)
    UnlockFolder(fromUtf8(Name));
}

void TReplacement::Close() {
  if (Descriptor >= 0)
    _close(Descriptor);
  Descriptor = -1;
}

TWriteProblem TReplacement::Begin(const std::string &target) {
  const std::wstring given = fromUtf8(target);
  if (given.empty())
    return TWriteProblem::NoFolder;
  const std::wstring asked = SystemPath(given);
  if (HasOverlongName(asked))
    return TWriteProblem::NameTooLong;
  std::wstring resolved;
  {
    // Opened for nothing but its facts; a link is followed to the file it leads to, which
    // is replaced while the link stays a link.
    const THandle existing(
        CreateFileW(asked.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (existing.Valid()) {
      BY_HANDLE_FILE_INFORMATION info{};
      // A device (NUL, COM1, a printer port) or a pipe has no disk file behind it.
      if (GetFileType(existing.Value) != FILE_TYPE_DISK ||
          !GetFileInformationByHandle(existing.Value, &info) ||
          (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return TWriteProblem::NotRegular;
      // Windows keeps a read-only file from being replaced, as the user marked it.
      if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        return TWriteProblem::NoPermission;
      // Only a link needs the way to its file asked for.
      const DWORD own = GetFileAttributesW(asked.c_str());
      resolved = own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_REPARSE_POINT)
                     ? FinalPath(existing.Value)
                     : asked;
      if (resolved.empty())
        return ProblemOf(GetLastError());
      Existed = true;
    } else {
      const DWORD error = GetLastError();
      if (error != ERROR_FILE_NOT_FOUND)
        return ProblemOf(error);
      const DWORD attributes = GetFileAttributesW(asked.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return TWriteProblem::DanglingLink;
      resolved = asked;
      Existed = false;
    }
  }
  Resolved = toUtf8(UserPath(resolved));

  // Hidden, so that one left behind does not stand among the user's files; a new file made
  // there gets the folder's permissions, as the target would. CREATE_NEW: a name taken
  // meanwhile is never opened, another is chosen.
  std::wstring temporary;
  HANDLE handle = INVALID_HANDLE_VALUE;
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 8 && error == ERROR_FILE_EXISTS; ++attempt) {
    temporary = HiddenName(resolved, L"new");
    handle = CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                         CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    error = handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  }
  if (handle == INVALID_HANDLE_VALUE)
    return ProblemOf(error);
  Temporary = toUtf8(temporary);
  // Where the file system allows it, the new contents have no lasting name until they are
  // complete: a program stopped while it writes leaves nothing.
  Folder = DeleteWhenClosed(handle, true) ? 1 : -1;
  Descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (Descriptor < 0) {
    CloseHandle(handle);
    return TWriteProblem::Other;
  }
  return TWriteProblem::None;
}

TWriteProblem TReplacement::Write(const char *data, size_t size) {
  if (Descriptor < 0)
    return TWriteProblem::Other;
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(Descriptor));
  while (size > 0) {
    const DWORD chunk = static_cast<DWORD>(size > (1u << 30) ? (1u << 30) : size);
    DWORD written = 0;
    if (!WriteFile(handle, data, chunk, &written, nullptr))
      return ProblemOf(GetLastError());
    if (written == 0)
      return TWriteProblem::DiskFull;
    data += written;
    size -= written;
  }
  return TWriteProblem::None;
}

TWriteProblem TReplacement::Finish() {
  if (Descriptor < 0)
    return TWriteProblem::Other;
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(Descriptor));
  if (!FlushFileBuffers(handle))
    return ProblemOf(GetLastError());
  if (Folder > 0 && !DeleteWhenClosed(handle, false))
    return ProblemOf(GetLastError());
  Folder = -1;
  const int descriptor = Descriptor;
  Descriptor = -1;
  return _close(descriptor) == 0 ? TWriteProblem::None : TWriteProblem::Other;
}

TWriteProblem TReplacement::TakeTurn(std::chrono::milliseconds wait) {
  if (Resolved.empty())
    return TWriteProblem::Other;
  if (Turn)
    return TWriteProblem::None;
  std::wstring folder;
  if (!LockFolder(SystemPath(Resolved), folder, wait))
    return TWriteProblem::Busy;
  Name = toUtf8(folder);
  Turn = true;
  return TWriteProblem::None;
}

// The random names say nothing of the program that made them; a new file has no lasting name
// until it is complete (DeleteWhenClosed), so little is left behind.
void TReplacement::SweepLeftovers() const {}

TWriteProblem TReplacement::KeepOld() {
  // ReplaceFileW moves the old contents aside in the same step as it puts the new ones in.
  if (Existed)
    Old = toUtf8(HiddenName(SystemPath(Resolved), L"old"));
  return TWriteProblem::None;
}

TWriteProblem TReplacement::PutInPlace() {
  if (Temporary.empty() || Descriptor >= 0)
    return TWriteProblem::Other;
  const std::wstring target = SystemPath(Resolved);
  const std::wstring temporary = fromUtf8(Temporary);
  if (Existed) {
    // A folder that took the file's place meanwhile is left alone (ReplaceFileW would move it
    // aside where the old contents are kept).
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      return TWriteProblem::NotRegular;
    // The replaced file's owner, permissions, creation time and streams pass to the new
    // contents, as a rename would not do; its attributes (hidden, archive, ...) are given to
    // them here, which also takes off the mark of a temporary file.
    SetFileAttributesW(temporary.c_str(), attributes != INVALID_FILE_ATTRIBUTES
                                              ? attributes & ~FILE_ATTRIBUTE_READONLY
                                              : FILE_ATTRIBUTE_NORMAL);
    const std::wstring old = fromUtf8(Old);
    if (!ReplaceFileW(target.c_str(), temporary.c_str(), old.empty() ? nullptr : old.c_str(),
                      REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                      nullptr)) {
      const DWORD error = GetLastError();
      // The old contents were moved aside and the new ones could not follow: back they go.
      if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 && !old.empty())
        MoveFileExW(old.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
      Old.clear();
      return ProblemOf(error == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
                               error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 ||
                               error == ERROR_UNABLE_TO_REMOVE_REPLACED
                           ? ERROR_ACCESS_DENIED
                           : error);
    }
  } else {
    SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return ProblemOf(GetLastError());
  }
  Placed = true;
  Temporary.clear();
  return TWriteProblem::None;
}

bool TReplacement::Restore() {
  if (!Placed)
    return true;
  const std::wstring target = SystemPath(Resolved);
  const bool restored =
      Old.empty() ? (!Existed && DeleteFileW(target.c_str()))
                  : ReplaceFileW(target.c_str(), fromUtf8(Old).c_str(), nullptr,
                                 REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                                 nullptr, nullptr);
  if (restored) {
    Old.clear();
    Placed = false;
  }
  return restored;
}

void TReplacement::DropOld() {
  if (!Old.empty())
    DeleteFileW(fromUtf8(Old).c_str());
  Old.clear();
}

} // namespace platform
