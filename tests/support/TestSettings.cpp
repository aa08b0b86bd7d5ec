// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSettings.h"

#include "TestFiles.h"
#include "i18n/UTranslate.h"

using namespace Qt::Literals::StringLiterals;

// Builds settings that read nothing of the machine's, and points the program's shared settings
// object at files in a temporary folder.
TSettings FilelessSettings() {
  return TSettings(
      TSettings::TEnvironment{u"/nonexistent/StempoCards.ini"_s, QStringList(), QString()});
}

TSettings MachineFreeSettings() {
  TSettings settings = FilelessSettings();
  UseMachineFreeFonts(settings);
  return settings;
}

void UseMachineFreeFonts(TSettings &settings) {
  settings.HeaderFont.Name = u"Liberation Sans"_s;
  settings.NumberFont.Name = u"Liberation Sans"_s;
}

TSettings::TEnvironment TSettingsFolder::Environment(const QStringList &arguments) const {
  TSettings::TEnvironment environment;
  environment.IniPath = IniPath();
  if (!arguments.isEmpty())
    environment.Arguments = arguments;
  return environment;
}

bool TSettingsFolder::Write(const QByteArray &ini) const {
  // The :: picks the helper of TestFiles.h; the bare name would find the member WriteFile.
  return ::WriteFile(IniPath(), ini);
}

QString TSettingsFolder::WriteFile(const QString &name, const QByteArray &ini) const {
  const QString path = FilePath(name);
  return ::WriteFile(path, ini) ? path : QString();
}

void TSettingsFolder::Use(const QStringList &arguments) const {
  // Freed first, since an object already made would keep what it read from the earlier
  // environment.
  FreeSettings();
  SetSettingsEnvironment(Environment(arguments));
}

TSettingsFolder::TInUse TSettingsFolder::UseForWindows(const QString &name) const {
  SetLocaleDirectory(FilePath(u"locale"_s));
  SetSettingsEnvironment({FilePath(name), {}, {}});
  // Made directly in the caller's variable, as TInUse cannot be copied, so the settings are freed
  // once, when that variable ends.
  return {};
}
