// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The modal dialogs of the settings dialog and the main window's file commands, answered by
// a script.
#include "windows/USettingsDialogs.h"

#include <QList>
#include <QStringList>
#include <functional>

// Answers the file, font and picture dialogs and the message box as the test says.
class TScriptedDialogs final : public TSettingsDialogs {
public:
  std::optional<TFontValue> FontAnswer;
  std::optional<QString> PictureAnswer;
  std::optional<QString> NamesAnswer;
  std::optional<QString> ExportAnswer;
  std::optional<QString> SettingsFileAnswer;
  QList<TFontValue> FontsGiven;
  QStringList PicturesGiven;
  QStringList Messages;

  std::optional<TFontValue> ChooseFont(QWidget *, const TFontValue &font) override {
    FontsGiven.append(font);
    return FontAnswer;
  }
  std::optional<QString> ChoosePicture(QWidget *, const QString &fileName) override {
    PicturesGiven.append(fileName);
    return PictureAnswer;
  }
  std::optional<QString> ChooseNamesFile(QWidget *) override { return NamesAnswer; }
  // The columns of an import: the guess unless the test answers otherwise (it may run the
  // real dialog, RunNameColumnsDialog).
  std::function<std::optional<TNameColumns>(QWidget *, const TNameTable &, const TNameColumns &,
                                            const QString &)>
      NameColumnsAnswer;
  std::optional<TNameColumns> ChooseNameColumns(QWidget *parent, const TNameTable &table,
                                                const TNameColumns &guess,
                                                const QString &fileName) override {
    if (NameColumnsAnswer)
      return NameColumnsAnswer(parent, table, guess, fileName);
    return guess;
  }
  std::optional<QString> ChooseExportFile(QWidget *) override { return ExportAnswer; }
  std::optional<QString> ChooseSettingsFile(QWidget *, bool) override { return SettingsFileAnswer; }
  void ShowMessage(QWidget *, const QString &text) override { Messages.append(text); }
};
