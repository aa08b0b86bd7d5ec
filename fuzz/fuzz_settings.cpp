// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as the settings file: Load, Save, Load again. The second load must
// give the fields of the first.
#include "settings/TSettings.h"
#include "util/UErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> folder;

TSettings::Environment environment(bool portable) {
  return {folder->filePath(QStringLiteral("StempoCards.ini")),
          portable ? QStringList{QStringLiteral("/portable")} : QStringList(),
          folder->filePath(QStringLiteral("StempoCards"))};
}

TSettings withoutPicture(TSettings settings) {
  settings.BackgroundBitmap = QImage();
  return settings;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  // Saving syncs to disk; a memory file system keeps that cheap.
  const bool shm = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
  folder = std::make_unique<QTemporaryDir>(shm ? QStringLiteral("/dev/shm/stempo-fuzz-XXXXXX")
                                               : QDir::tempPath() +
                                                     QStringLiteral("/stempo-fuzz-XXXXXX"));
  return folder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const bool portable = size > 0 && (data[0] & 1);
  {
    QFile file(environment(portable).IniPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      std::abort();
    file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
  }
  TSettings first(environment(portable));
  first.Load();
  try {
    first.Save();
  } catch (const TUserError &) {
    return 0; // too large to be ours: nothing to compare
  }
  TSettings second(environment(portable));
  second.Load();
  if (!(withoutPicture(second) == withoutPicture(first)))
    std::abort();
  return 0;
}
