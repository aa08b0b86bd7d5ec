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

std::wstring fromUtf8(const std::string &text) {
  if (text.empty())
    return {};
  const int length = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  if (size <= 0)
    return {};
  std::wstring result(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, result.data(), size);
  return result;
}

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

std::string HomeFolder() {
  // The size asked for includes the terminating null; the size given back then does not.
  const DWORD size = GetEnvironmentVariableW(L"USERPROFILE", nullptr, 0);
  if (size <= 1)
    return {};
  std::wstring folder(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(L"USERPROFILE", folder.data(), size);
  if (length == 0 || length >= size)
    return {};
  return toUtf8(folder.data(), static_cast<int>(length));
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
  const std::wstring wide = fromUtf8(path);
  if (wide.empty())
    return -1;
  // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open; a pipe or a device reports
  // another type than a disk file.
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

void CopyToTerminal(const std::string &text) {
  // The console shows standard error as it is.
  (void)text;
}

namespace {

volatile std::sig_atomic_t Interrupted = 0;

void OnInterrupt(int) {
  Interrupted = 1;
}

} // namespace

TLineRead ReadInputLine(std::string &line) {
  line.clear();
  Interrupted = 0;
  // Ctrl+C ends the console's read with the end of the input; the flag tells the two apart.
  const auto previous = std::signal(SIGINT, OnInterrupt);
  int byte = 0;
  while ((byte = std::getchar()) != EOF && byte != '\n')
    line += char(byte);
  std::signal(SIGINT, previous);
  if (Interrupted != 0)
    return TLineRead::Interrupted;
  return byte == EOF && line.empty() ? TLineRead::End : TLineRead::Line;
}

std::optional<TFileId> FileIdOf(const std::string &path) {
  const std::wstring wide = fromUtf8(path);
  if (wide.empty())
    return std::nullopt;
  HANDLE handle =
      CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const BOOL known = GetFileInformationByHandle(handle, &info);
  CloseHandle(handle);
  if (!known)
    return std::nullopt;
  return TFileId{info.dwVolumeSerialNumber,
                 (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

} // namespace platform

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
    return TWriteProblem::NoFolder;
  default:
    return TWriteProblem::Other;
  }
}

// A hidden name beside the target that nobody can foresee, so that nobody can put a file
// there first.
std::string HiddenName(const std::string &target, const char *suffix) {
  const size_t slash = target.find_last_of("\\/");
  const std::string folder =
      slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  unsigned int random[2] = {};
  for (unsigned int &part : random)
    if (rand_s(&part) != 0)
      part = static_cast<unsigned int>(GetTickCount64()) ^ GetCurrentProcessId();
  char text[48];
  snprintf(text, sizeof text, "~stempo-%08x%08x.%s", random[0], random[1], suffix);
  return folder + text;
}

} // namespace

namespace platform {

TReplacement::~TReplacement() {
  Close();
  if (!Placed && !Temporary.empty())
    DeleteFileW(fromUtf8(Temporary).c_str());
}

void TReplacement::Close() {
  if (Descriptor >= 0)
    _close(Descriptor);
  Descriptor = -1;
}

TWriteProblem TReplacement::Begin(const std::string &target) {
  const std::wstring wide = fromUtf8(target);
  if (wide.empty())
    return TWriteProblem::NoFolder;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
      return TWriteProblem::NotRegular;
    if (attributes & FILE_ATTRIBUTE_READONLY)
      return TWriteProblem::NoPermission;
    Existed = true;
  }
  Resolved = target;
  HANDLE handle = INVALID_HANDLE_VALUE;
  DWORD error = ERROR_FILE_EXISTS;
  // CREATE_NEW: a name taken meanwhile is never opened, another is chosen.
  for (int attempt = 0; attempt < 8 && error == ERROR_FILE_EXISTS; ++attempt) {
    Temporary = HiddenName(target, "new");
    handle = CreateFileW(fromUtf8(Temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_HIDDEN, nullptr);
    error = handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  }
  if (handle == INVALID_HANDLE_VALUE) {
    Temporary.clear();
    return ProblemOf(error);
  }
  Descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (Descriptor < 0) {
    CloseHandle(handle);
    return TWriteProblem::Other;
  }
  return TWriteProblem::None;
}

TWriteProblem TReplacement::Write(const char *data, size_t size) {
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
  const bool synced = _commit(Descriptor) == 0;
  Close();
  return synced ? TWriteProblem::None : TWriteProblem::Other;
}

// No folder lock on Windows: another program's file that is open there cannot be renamed
// over (the rename fails as busy), and two sets of the same files at once may mix, as they
// always could there.
TWriteProblem TReplacement::TakeTurn() {
  return TWriteProblem::None;
}

TWriteProblem TReplacement::KeepOld() {
  if (!Existed)
    return TWriteProblem::None;
  const std::string old = HiddenName(Resolved, "old");
  if (!CopyFileW(fromUtf8(Resolved).c_str(), fromUtf8(old).c_str(), TRUE))
    return ProblemOf(GetLastError());
  Old = old;
  return TWriteProblem::None;
}

TWriteProblem TReplacement::PutInPlace() {
  if (Temporary.empty() || Descriptor >= 0)
    return TWriteProblem::Other;
  if (!MoveFileExW(fromUtf8(Temporary).c_str(), fromUtf8(Resolved).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return ProblemOf(GetLastError());
  SetFileAttributesW(fromUtf8(Resolved).c_str(), FILE_ATTRIBUTE_NORMAL);
  Placed = true;
  Temporary.clear();
  return TWriteProblem::None;
}

bool TReplacement::Restore() {
  if (!Placed)
    return true;
  const bool restored = Old.empty()
                            ? (!Existed && DeleteFileW(fromUtf8(Resolved).c_str()))
                            : MoveFileExW(fromUtf8(Old).c_str(), fromUtf8(Resolved).c_str(),
                                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (restored) {
    Old.clear();
    Placed = false;
  }
  return restored;
}

// The random names say nothing of the program that made them; a leftover stays.
void TReplacement::SweepLeftovers() const {}

void TReplacement::DropOld() {
  if (!Old.empty())
    DeleteFileW(fromUtf8(Old).c_str());
  Old.clear();
}

} // namespace platform
