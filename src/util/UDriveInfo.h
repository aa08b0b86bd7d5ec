// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The class of the drive a path lives on; portable mode asks whether it is removable.
#include <QString>

// Numbered as the Windows drive types.
enum class TDriveType {
  Unknown = 0,
  NoRootDir = 1,
  Removable = 2,
  Fixed = 3,
  Remote = 4,
  CdRom = 5,
  RamDisk = 6,
};

// On Windows only the drive letter (the first character) counts; elsewhere the
// mount that holds the path.
TDriveType DriveTypeOf(const QString &drive);
