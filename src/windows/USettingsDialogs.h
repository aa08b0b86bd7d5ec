// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The modal dialogs that the settings dialog and the main window's file commands open. A
// test replaces them
// with scripted answers; the program uses the real ones from MakeSettingsDialogs.
#include "classlist/UClassList.h"
#include "util/UUtils.h"

#include <QString>
#include <memory>
#include <optional>

class QWidget;

class TSettingsDialogs {
public:
  virtual ~TSettingsDialogs() = default;
  // The font the user confirmed, starting from font; none when the user cancelled.
  virtual std::optional<TFontValue> ChooseFont(QWidget *parent, const TFontValue &font) = 0;
  // The full name of the picture file the user confirmed, starting at fileName; none
  // when the user cancelled.
  virtual std::optional<QString> ChoosePicture(QWidget *parent, const QString &fileName) = 0;
  // The full name of the class list file (text or table) the user confirmed; none when the
  // user cancelled.
  virtual std::optional<QString> ChooseNamesFile(QWidget *parent) = 0;
  // The columns of the register table (read from fileName) that the class list takes its
  // names from, starting at guess; none when the user cancelled.
  virtual std::optional<TNameColumns> ChooseNameColumns(QWidget *parent, const TNameTable &table,
                                                        const TNameColumns &guess,
                                                        const QString &fileName) = 0;
  // The PDF or PNG file the user named for the pages, with the extension of the type chosen
  // when the name had none; none when the user cancelled.
  virtual std::optional<QString> ChooseExportFile(QWidget *parent) = 0;
  // A settings file to open (an existing one) or to save as; none when the user cancelled.
  virtual std::optional<QString> ChooseSettingsFile(QWidget *parent, bool save) = 0;
  // A warning about a file the user chose (a picture, a class list), in the program's message
  // box.
  virtual void ShowMessage(QWidget *parent, const QString &text) = 0;
};

// Our font dialog, the picture dialog with its preview, and a message box.
std::unique_ptr<TSettingsDialogs> MakeSettingsDialogs();
