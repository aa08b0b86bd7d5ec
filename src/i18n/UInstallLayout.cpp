// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/UInstallLayout.h"

#include <QDir>
#include <QFileInfo>

std::optional<QString> InstalledDataDirectory(const QString &programDirectory) {
  const QDir bin(programDirectory);
  if (bin.dirName() != QLatin1String("bin"))
    return std::nullopt;
  const QString data =
      QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../share/stempocards")));
  if (!QFileInfo(data).isDir())
    return std::nullopt;
  return data;
}

QString UserConfigDirectory() {
  const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
    return QDir::cleanPath(configured);
  return QDir::homePath() + QStringLiteral("/.config");
}
