// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the two preview panes, the layout and language lists, the print
// commands, and the page drawing methods that the dialogs call back into.
#include "layouts/UStempoCartInfo.h"
#include "render/UAlignmentSheet.h"
#include "windows/UAnchors.h"

#include <QStringList>
#include <QWidget>
#include <memory>

namespace Ui {
class TfrmStempoCard;
}
class TPrintPreview;
class QPrinter;
class TPrinterPaperSource;
class TPrintCommands;

class TfrmStempoCard : public QWidget {
  Q_OBJECT
public:
  explicit TfrmStempoCard(QWidget *parent = nullptr);
  ~TfrmStempoCard() override;

  void CreatePreviews();
  void ArrangePreviews();
  void AddPreset(quint8 doubleSided, qint32 rowCount, qint32 cardCount, qint32 headerRows,
                 quint8 orientation);
  void FillCards();
  void FillLanguages();
  void ApplyCard(TStempoCartInfo info);
  void DrawFrontPage(TPrintPreview *preview);
  void DrawBackPage(TPrintPreview *preview);
  void RedrawPages();

  void FormCreate();
  void FormActivate();
  void FormResize();
  void FormDestroy();
  void cmbCartsSelect();
  void cmbLanguageSelect();
  void btnCloseClick();
  void btnSettingsClick();
  void lblCreditClick();
  void btnPrintAllClick();
  void btnPrintFrontClick();
  void btnPrintBackClick();
  void btnPrintSetupClick();
  // The alignment sheet of CurrentCard with the given shifts, through the print dialog.
  void PrintAlignmentSheet(const TPageShifts &shifts);
  // Run whenever the event loop is about to wait: the back page command is enabled
  // exactly while the back pane holds a page.
  void ApplicationEvents1Idle();

  QPrinter &Printer();

  TPrintPreview *FrontPreview = nullptr;
  TPrintPreview *BackPreview = nullptr;
  std::unique_ptr<QStringList> LanguageCodes;
  TStempoCartInfos Presets;
  TStempoCartInfo CurrentCard;
  std::unique_ptr<Ui::TfrmStempoCard> ui;
  // The print commands with their copy count and collate choice; a test answers
  // their dialogs through SetDialogs.
  std::unique_ptr<TPrintCommands> PrintCommands;

protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  TAnchors Anchors;
  bool Activated = false;
  std::unique_ptr<QPrinter> CurrentPrinter;
  std::unique_ptr<TPrinterPaperSource> PaperSource;
};

extern TfrmStempoCard *frmStempoCard;
