// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one settings object of the program and its INI file: beside the program, or for an
// installed copy in the user's own folder (XDG configuration folder, %APPDATA% on Windows).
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
    // not in portable mode, that name in the user's folder (UserSettingsDirectory).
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
  // Writes the layout and the window's place alone, each when set, and leaves every other
  // key as the file has it: what the window keeps when it closes is no saving of settings
  // the user may not have meant to keep.
  void SaveWindowState() const;
  // Keeps what a printer learned of the stack's way (StackTurns) and writes that key alone,
  // as the window and the command line do after the two questions. Throws TUserError as Save.
  void KeepLearnedTurn(const QString &printer, const TLearnedTurn &learned);
  // Saves the settings into the file path, which from then on is the settings file: the
  // file of another class or card design. Throws TUserError, with nothing written, when
  // path is the background picture or the program.
  void SaveAs(const QString &path);
  const TEnvironment &Environment() const { return Env; }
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
  // The layout shown last, as the command line names one: a preset's number ("3") or a custom
  // layout ("double-landscape,10,2,1"); empty when none was kept.
  QString Layout;
  // The main window's place and size on this computer (QWidget::saveGeometry in base64);
  // empty when none was kept.
  QString WindowPlace;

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

// The header lines of a first start, in the language of the moment. Header lines equal to
// them are saved as no lines of the user's (no key in the file), so that they follow the
// language of the next start; a file's lines are read as written.
QStringList DefaultHeaderText();

// "-portable" or "/portable" in any case: the switch that keeps the settings file beside the
// program. It is no option of the command-line parser, which leaves it out; a bare word or
// "--portable" is not the switch.
bool IsPortableSwitch(const QString &argument);

// The environment the next GetSettings uses when it creates the object.
void SetSettingsEnvironment(const TSettings::TEnvironment &environment);
TSettings &GetSettings();
void FreeSettings();
// Makes the settings of the file path the program's settings, in place of the object
// GetSettings gave so far, which is freed. Throws TUserError, with the settings in use
// unchanged, when the file does not exist or cannot be read.
TSettings &OpenSettings(const QString &path);
