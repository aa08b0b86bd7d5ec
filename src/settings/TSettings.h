// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one settings object of the program and its INI file: beside the program, or for an
// installed copy in the user's XDG configuration folder.
#include "render/UPageStyle.h"
#include "render/UStackTurn.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

class TSettings : public TPageStyle {
public:
  // Where the object reads and writes, and the command line that decides portable
  // mode. The program uses the defaults; tests and the command-line tools set their own.
  struct TEnvironment {
    // Empty: the program file's path with ".ini" for its extension; for an installed copy
    // not in portable mode, that name in <XDG configuration folder>/stempocards.
    QString IniPath;
    // The parameters after the program path; none: those the program was started with.
    std::optional<QStringList> Arguments;
    QString ProgramPath; // empty: the running program's path
    // The user named the file: Load throws TUserError when it does not exist, cannot be
    // read, is no regular file or is too large, instead of keeping the defaults.
    bool Strict = false;

    bool operator==(const TEnvironment &) const = default;
  };

  TSettings();
  explicit TSettings(const TEnvironment &environment);

  bool operator==(const TSettings &) const = default;

  void Load(); // throws TUserError only in strict mode (see Environment)
  // Throws TUserError on failure ("Unable to write to %s" and the reason): the message ends
  // with a line saying that the values stay in this object for the rest of the run.
  void Save() const;
  void ReloadBackground();
  QString GetMachineKey();
  QString IniPath() const;

  QString MachineKey;
  bool Portable = false;
  QString ImageName;
  qint32 Opacity = 20;
  // How each printer takes the printed stack back for two-sided printing by hand, by the
  // printer's name.
  QMap<QString, TLearnedTurn> StackTurns;

private:
  QString ProgramPath() const;
  QString MachineKeyNow() const;
  QStringList FileKeys(const QString &machineKey) const;
  void WriteFile() const;

  TEnvironment Env;
};

// The machine key of a computer and user: "computer/user" cut to 40 UTF-16 units,
// one fewer when the cut would split a surrogate pair.
QString MachineKeyOf(const QString &computerName, const QString &userName);

// "-portable" or "/portable" in any case: the switch that keeps the settings file beside the
// program. It is no option of the command-line parser, which leaves it out; a bare word or
// "--portable" is not the switch.
bool IsPortableSwitch(const QString &argument);

// The environment the next GetSettings uses when it creates the object.
void SetSettingsEnvironment(const TSettings::TEnvironment &environment);
TSettings &GetSettings();
void FreeSettings();
