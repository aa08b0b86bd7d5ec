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

std::optional<QString> UserConfigDirectory(const QString &homeFolder) {
  const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
    return QDir::cleanPath(configured);
  // Qt's home path would be the root folder without HOME, and the settings would land in
  // /.config of every such user.
  if (homeFolder.isEmpty() || !QDir::isAbsolutePath(homeFolder))
    return std::nullopt;
  return QDir::cleanPath(homeFolder) + QStringLiteral("/.config");
}

QString DataFolder(const QString &programDirectory, const QString &name) {
  const QString beside = programDirectory + u'/' + name;
  if (!QFileInfo(beside).isDir())
    if (const std::optional<QString> data = InstalledDataDirectory(programDirectory))
      return *data + u'/' + name;
  return beside;
}
