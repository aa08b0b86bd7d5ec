// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/UInstallLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

using namespace Qt::Literals::StringLiterals;

std::optional<QString> InstalledDataDirectory(const QString &programDirectory) {
  const QDir bin(programDirectory);
  if (bin.dirName() != QLatin1String("bin"))
    return std::nullopt;
  const QString data = QDir::cleanPath(bin.absoluteFilePath(u"../share/stempocards"_s));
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
  return QDir::cleanPath(homeFolder) + u"/.config"_s;
}

QString DataFolder(const QString &programDirectory, const QString &name) {
  const QString beside = programDirectory + u'/' + name;
  if (!QFileInfo(beside).isDir())
    if (const std::optional<QString> data = InstalledDataDirectory(programDirectory))
      return *data + u'/' + name;
  return beside;
}

bool KeepsSettingsPerUser(const QString &programDirectory) {
#ifdef Q_OS_WIN
  // The installer (packaging/windows/StempoCards.nsi) puts its uninstaller beside the program.
  if (QFileInfo(programDirectory + u"/Uninstall.exe"_s).isFile())
    return true;
  // Whether a file can be made there is asked by making one: Windows decides by the folder's
  // access rules, which the attributes Qt reads do not show.
  QTemporaryFile probe(programDirectory + u"/~StempoCards-XXXXXX.tmp"_s);
  return !probe.open();
#else
  return InstalledDataDirectory(programDirectory).has_value();
#endif
}

std::optional<QString> UserSettingsDirectory(const QString &homeFolder) {
#ifdef Q_OS_WIN
  Q_UNUSED(homeFolder);
  const QString roaming = qEnvironmentVariable("APPDATA");
  if (roaming.isEmpty() || !QDir::isAbsolutePath(roaming))
    return std::nullopt;
  return QDir::cleanPath(QDir::fromNativeSeparators(roaming)) + u"/StempoCards"_s;
#else
  const std::optional<QString> config = UserConfigDirectory(homeFolder);
  if (!config)
    return std::nullopt;
  return *config + u"/stempocards"_s;
#endif
}
