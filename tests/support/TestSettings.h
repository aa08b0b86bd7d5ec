// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Settings for tests: the defaults with no file behind them, or a settings file of the test's
// own in a folder of its own, which the settings object of the program reads.
#include "settings/TSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The defaults, read from and written to no file.
TSettings FilelessSettings();
// The defaults with fonts every test machine has, so that drawn text does not depend on the
// machine's choice of a default font.
TSettings MachineFreeSettings();
// Gives settings those fonts.
void UseMachineFreeFonts(TSettings &settings);

class TSettingsFolder {
public:
  bool IsValid() const { return Dir.isValid(); }
  QString Path() const { return Dir.path(); }
  QString FilePath(const QString &name) const { return Dir.filePath(name); }
  // StempoCards.ini, the name the program gives its settings file.
  QString IniPath() const { return FilePath(QStringLiteral("StempoCards.ini")); }
  TSettings::TEnvironment Environment(const QStringList &arguments = {}) const;
  // Writes the settings file; false when it could not.
  bool Write(const QByteArray &ini) const;
  // A settings file of its own name, for the program's --settings; empty when it could not be
  // written.
  QString WriteFile(const QString &name, const QByteArray &ini) const;
  // The program's settings object, made anew on its next use, reads this folder's file.
  void Use(const QStringList &arguments = {}) const;

  // Frees the program's settings object when it ends, so that the next case starts anew.
  struct TInUse {
    TInUse() = default;
    TInUse(const TInUse &) = delete;
    TInUse &operator=(const TInUse &) = delete;
    ~TInUse() { FreeSettings(); }
  };
  // For the windows of one case: the program's settings come from the named file in this
  // folder, and its catalogues from the (empty) locale folder here, until the result ends.
  [[nodiscard]] TInUse UseForWindows(const QString &name) const;

private:
  QTemporaryDir Dir;
};
