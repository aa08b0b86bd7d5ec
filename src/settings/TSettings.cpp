#include "settings/TSettings.h"

#include "i18n/UTranslate.h"

#include <memory>

namespace {
std::unique_ptr<TSettings> theSettings;
TSettings::Environment nextEnvironment;
} // namespace

TSettings::TSettings()
    : TSettings(Environment{}) {}

TSettings::TSettings(const Environment &environment)
    : Env(environment) {
  HeaderFont.Name = QStringLiteral("Verdana");
  HeaderFont.Size = 12;
  NumberFont.Name = QStringLiteral("Verdana");
  NumberFont.Size = 20;
  HeaderText = {Translate(QStringLiteral("Stempo Card")),
                Translate(QStringLiteral("Schoolname")),
                QString(),
                Translate(QStringLiteral("Name:")),
                QString(),
                QStringLiteral("____________")};
}

void SetSettingsEnvironment(const TSettings::Environment &environment) {
  nextEnvironment = environment;
}

TSettings &GetSettings() {
  if (!theSettings) {
    // Published before Load, so that anything Load reaches through GetSettings
    // finds this object instead of making a second one.
    theSettings = std::make_unique<TSettings>(nextEnvironment);
    theSettings->Load();
  }
  return *theSettings;
}

void FreeSettings() {
  auto old = std::move(theSettings);
  old.reset();
}

// File access follows with the INI reader and writer.
void TSettings::Load() {}
void TSettings::Save() const {}
void TSettings::ReloadBackground() {}
QString TSettings::GetMachineKey() {
  return MachineKey;
}
QString TSettings::IniPath() const {
  return Env.IniPath;
}
