// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/USettingsDialogs.h"

#include "i18n/UTranslate.h"
#include "windows/UFontDialog.h"
#include "windows/UMessageBox.h"
#include "windows/UPictureDialog.h"
#include "windows/UfrmNameColumns.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// The full name of the file the dialog was accepted with; none when cancelled.
std::optional<QString> ChosenFile(QFileDialog &dialog) {
  // An accepted dialog with no file in its selection counts as cancelled too, because first()
  // needs a non-empty list.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  // Qt hands out paths with forward slashes; on Windows C:/cards/a.pdf becomes C:\cards\a.pdf
  // here, while elsewhere the path keeps its slashes.
  return QDir::toNativeSeparators(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
}

// Holds no state between calls: the font and file choosers build their dialog on the stack, run it
// modally and copy the answer out before the dialog is destroyed.
class TSystemSettingsDialogs final : public TSettingsDialogs {
public:
  std::optional<TFontValue> ChooseFont(QWidget *parent, const TFontValue &font) override {
    TFontDialog dialog(parent);
    // Has to come before exec, since Font() applies the controls' choices to the font given here.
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
    QFileDialog dialog(parent, Translate(u"Import names"_s));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(
        {Translate(u"Class lists (*.csv *.tsv *.txt)"_s), Translate(u"All files (*)"_s)});
    return ChosenFile(dialog);
  }

  std::optional<TNameColumns> ChooseNameColumns(QWidget *parent, const TNameTable &table,
                                                const TNameColumns &guess,
                                                const QString &fileName) override {
    return RunNameColumnsDialog(parent, table, guess, fileName);
  }

  std::optional<QString> ChooseExportFile(QWidget *parent) override {
    QFileDialog dialog(parent, Translate(u"Save as PDF"_s));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList filters{Translate(u"PDF documents (*.pdf)"_s),
                              Translate(u"PNG pictures, a file per page (*.png)"_s)};
    dialog.setNameFilters(filters);
    // Matches the first filter, which is preselected without a filterSelected signal.
    dialog.setDefaultSuffix(u"pdf"_s);
    // The suffix follows the chosen type: "cards" becomes cards.png under the second filter and
    // cards.pdf under the first. The lambda holds references to two locals, which stay alive
    // because ChosenFile runs the dialog before this method returns.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &filters](const QString &filter) {
                       dialog.setDefaultSuffix(filter == filters.at(1) ? u"png"_s : u"pdf"_s);
                     });
    return ChosenFile(dialog);
  }

  std::optional<QString> ChooseSettingsFile(QWidget *parent, bool save) override {
    QFileDialog dialog(parent,
                       save ? Translate(u"Save settings as"_s) : Translate(u"Open settings"_s));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must accept a name that does not exist yet; opening must not.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters({Translate(u"Settings files (*.ini)"_s), Translate(u"All files (*)"_s)});
    // A name typed without an extension, such as "mine", comes back as mine.ini, even under the
    // filter for all files.
    dialog.setDefaultSuffix(u"ini"_s);
    return ChosenFile(dialog);
  }

  void ShowMessage(QWidget *parent, const QString &text) override {
    ShowMessageBox(parent, TMessageKind::Warning, text);
  }
};

} // namespace

// The caller owns the new object.
std::unique_ptr<TSettingsDialogs> MakeSettingsDialogs() {
  return std::make_unique<TSystemSettingsDialogs>();
}
