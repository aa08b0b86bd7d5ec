// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/USettingsDialogs.h"

#include "i18n/UTranslate.h"
#include "windows/UFontDialog.h"
#include "windows/UMessageBox.h"
#include "windows/UPictureDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

class TSystemSettingsDialogs final : public TSettingsDialogs {
public:
  std::optional<TFontValue> ChooseFont(QWidget *parent, const TFontValue &font) override {
    TFontDialog dialog(parent);
    dialog.SetFont(font);
    if (dialog.exec() != QDialog::Accepted)
      return std::nullopt;
    return dialog.Font();
  }

  std::optional<QString> ChoosePicture(QWidget *parent, const QString &fileName) override {
    TOpenPictureDialog dialog(parent, fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
      return std::nullopt;
    return QDir::toNativeSeparators(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
  }

  std::optional<QString> ChooseNamesFile(QWidget *parent) override {
    QFileDialog dialog(parent, Translate(QStringLiteral("Import names")));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({Translate(QStringLiteral("Class lists (*.csv *.tsv *.txt)")),
                           Translate(QStringLiteral("All files (*)"))});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
      return std::nullopt;
    return QDir::toNativeSeparators(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
  }

  void ShowMessage(QWidget *parent, const QString &text) override {
    ShowMessageBox(parent, TMessageKind::Warning, text);
  }
};

} // namespace

std::unique_ptr<TSettingsDialogs> MakeSettingsDialogs() {
  return std::make_unique<TSystemSettingsDialogs>();
}
