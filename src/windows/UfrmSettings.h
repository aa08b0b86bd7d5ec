// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings dialog: edits copies of the settings in its controls; only OK stores them.
#include "render/UAlignmentSheet.h"
#include "render/UPictures.h"
#include "util/UUtils.h"
#include "windows/USettingsDialogs.h"

#include <QDateTime>
#include <QDialog>
#include <QImage>
#include <functional>
#include <memory>

namespace Ui {
class TfrmSettings;
}
class QLabel;
class TSettings;

class TfrmSettings : public QDialog {
  Q_OBJECT
public:
  // settings gives the settings object the dialog edits; dialogs are the font and picture
  // dialogs and the message box (the real ones when empty); printAlignmentSheet prints the
  // alignment sheet of the main window's layout with the shifts it is given.
  TfrmSettings(std::function<TSettings &()> settings, std::unique_ptr<TSettingsDialogs> dialogs,
               std::function<void(const TPageShifts &)> printAlignmentSheet,
               QWidget *parent = nullptr);
  ~TfrmSettings() override;

  void FormCreate();
  void FormShow();
  void SettingsToControls();
  void ControlsToSettings();
  // Shows the picture of the file, faded by the opacity in percent, or nothing.
  void UpdatePreview(const QString &fileName, int opacity);

  void btnSelectFontHeaderClick();
  void btnSelectFontNumbersClick();
  void btnSelectImageClick();
  void edtImageNameExit();
  void tbOpacityChange();
  void btnOkClick();
  // Puts the name field at the cursor of the header lines.
  void btnInsertNameFieldClick();
  // Replaces the class list in the dialog with the names of a file the user picks, from the
  // columns the user confirms (the headings' guess first); a file that gives none leaves the
  // list as it was and says why, and a cancel leaves it as it was.
  void btnImportNamesClick();
  // Whether the class list in the editor is short enough to be kept; when it is not, the
  // user is told so.
  bool ClassListFits();
  // The cards per sheet of the main window's layout, for the sheets the class list makes.
  void SetCardCount(int cardCount);
  // How many names the list holds and how many sheets they make.
  void ShowClassListCount();
  // Prints the alignment sheet with the shifts typed in the edits, not yet stored.
  void btnPrintAlignmentSheetClick();
  // The shifts as the edits hold them; an edit that is not an integer gives the
  // stored value.
  TPageShifts ShiftsInControls() const;
  // The slider's value as a number beside it.
  void ShowOpacity();

protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  std::unique_ptr<Ui::TfrmSettings> ui;
  std::function<TSettings &()> Settings;
  std::function<void(const TPageShifts &)> PrintAlignmentSheet;
  int CardCount = 1;

  // The picture of the preview, shrunk to the preview's size, and the file it came from.
  struct TPreviewSource {
    QString Path;
    QDateTime Modified;
    qint64 Size = -1;
    QSize Box;
    QImage Shrunk;
    bool SameFile(const TPreviewSource &other) const {
      return Path == other.Path && Modified == other.Modified && Size == other.Size &&
             Box == other.Box;
    }
  };
  TPreviewSource PreviewSource;

  void SelectFont(QLabel *label);

  std::unique_ptr<TSettingsDialogs> Dialogs;
};

// A font label carries the font being edited and shows it, colour included.
void SetLabelFont(QLabel &label, const TFontValue &font);
TFontValue LabelFont(const QLabel &label);
