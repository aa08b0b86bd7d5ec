// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/UDriveInfo.h"

#include "util/UPlatform.h"

// Converts the platform layer's drive number to a TDriveType.
TDriveType DriveTypeOf(const QString &drive) {
  const int type = platform::DriveTypeOf(drive.toStdString());
  // The cast checks nothing itself, so -1 or 7 becomes Unknown here.
  return type >= 0 && type <= 6 ? static_cast<TDriveType>(type) : TDriveType::Unknown;
}
