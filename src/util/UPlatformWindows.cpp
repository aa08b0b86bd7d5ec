// SPDX-License-Identifier: GPL-3.0-or-later
// Windows side of the platform layer: Win32 and the standard library only.
#include "UPlatform.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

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

std::optional<FileId> FileIdOf(const std::string &path) {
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
  return FileId{info.dwVolumeSerialNumber,
                (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

} // namespace platform
