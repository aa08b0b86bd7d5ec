// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the two preview panes, the layout and language lists, the print
// commands, and the page drawing methods that the dialogs call back into. It owns its two
// dialogs (the settings and the custom layout dialog) and is given everything else.
#include "layouts/UStempoCartInfo.h"
#include "print/UPrintCommands.h"
#include "render/UAlignmentSheet.h"
#include "session/UPrintSession.h"
#include "windows/UAnchors.h"
#include "windows/USettingsDialogs.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TfrmStempoCard;
}
class QAction;
class QMenu;
class QShortcut;
class TCurrentPrinter;
class TPrintPreview;
class TSettings;
class TfrmCustomStempoCard;
class TfrmSettings;

// What the main window works with, handed in by whoever puts the program together. The
// dialogs left empty are the real ones; a test hands in scripted answers.
struct TMainWindowContext {
  // The printer the pages are drawn for; outlives the window.
  TCurrentPrinter &Printer;
  // The settings object, asked for when the pages are first drawn.
  std::function<TSettings &()> Settings;
  std::unique_ptr<TPrintDialogs> PrintDialogs;
  std::unique_ptr<TSettingsDialogs> SettingsDialogs;
};

class TfrmStempoCard : public QWidget {
  Q_OBJECT
public:
  explicit TfrmStempoCard(TMainWindowContext context, QWidget *parent = nullptr);
  ~TfrmStempoCard() override;

  // The layout the pages are drawn in.
  const TStempoCartInfo &CurrentCard() const { return CurrentCardValue; }
  // The one way the pages are drawn: the front pane, then the back pane.
  void RedrawPages();
  // Makes info the current layout and draws it; the custom layout dialog applies each
  // complete choice through here.
  void ApplyCard(TStempoCartInfo info);
  // The settings and custom layout dialogs, in this order, as children of the window. Made
  // on an idle moment after the panes' first paint, which does not need them, or at their
  // first use before; a caller that reaches them earlier (a test) makes them here.
  void MakeDialogs();

Q_SIGNALS:
  // Once, when the work that waited for the panes' first paint is done (on the idle moments
  // after that paint).
  void Started();

protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void CreatePreviews();
  void ArrangePreviews();
  void AddPreset(quint8 doubleSided, qint32 rowCount, qint32 cardCount, qint32 headerRows,
                 quint8 orientation);
  void FillCards();
  void FillLanguages();
  // After the panes' first paint: asks the print system for the printer's paper, which the
  // first pages were drawn without, and draws them again when it is another.
  void UsePrinterPaper();
  // The shown sheet's sides into the panes, which hold the session's documents.
  void DrawShownSheet();
  // Shows the sheet chooser with a class list (and nothing without one), listing the sheets
  // of the run and keeping the shown sheet within it.
  void FillSheets();
  void cmbSheetSelect();
  // Shows the sheet step sheets after the shown one, within the run.
  void StepSheet(int step);

  void FormCreate();
  void FormActivate();
  void FormResize();
  void FormDestroy();
  void cmbCartsSelect();
  // The custom layout dialog; Cancel in it puts back the layout shown before.
  void OpenCustomCard();
  void cmbLanguageSelect();
  void btnCloseClick();
  void btnSettingsClick();
  void lblCreditClick();
  void btnPrintAllClick();
  void btnPrintFrontClick();
  void btnPrintBackClick();
  void btnPrintSetupClick();
  // The alignment sheet of the current layout with the given shifts, through the print dialog.
  void PrintAlignmentSheet(const TPageShifts &shifts);
  // Run whenever the event loop is about to wait: the back page command is enabled
  // exactly while the back pane holds a page. After the panes' first paint it also starts, a
  // step each time, what waited for that paint.
  void ApplicationEvents1Idle();

  // The commands of the "More" menu, which also answer their keys from anywhere in the window.
  void FillMenu();
  // Writes what the panes show, every sheet of the run, to a PDF or PNG file the user names.
  void SaveAsPdf();
  // Makes another settings file the one in use, with its layout if it keeps one.
  void OpenSettingsFile();
  // Saves the settings into a file the user names, which is the settings file from then on.
  void SaveSettingsAs();
  // "Stempo Cards", with the name of the settings file once the user opened or saved one.
  void ShowTitle();
  // The layout and the window's place kept in the settings at the last close, when there are.
  void RestoreWindow();
  // A first start on a screen smaller than the designed window: the panes give way.
  void FitToScreen();
  // Shows card as the current layout: its preset's entry in the layout list, or "Custom...".
  void ShowCard(const TStempoCartInfo &card);

  std::unique_ptr<Ui::TfrmStempoCard> ui;
  TCurrentPrinter &Printer;
  std::function<TSettings &()> Settings;
  TAnchors Anchors;
  bool Activated = false;
  TPrintPreview *FrontPreview = nullptr;
  TPrintPreview *BackPreview = nullptr;
  std::unique_ptr<QStringList> LanguageCodes;
  TStempoCartInfos Presets;
  TStempoCartInfo CurrentCardValue;
  // The layout list's entry of the layout the panes show, to go back to when the custom
  // layout dialog is cancelled; and whether the list moved by a browsing key (arrows, Home,
  // End, Page Up, Page Down), which passes "Custom..." without opening its dialog.
  int ShownCartIndex = 0;
  bool BrowsingCarts = false;
  // Page Up and Page Down turn the sheets, only while there is a class list: without one the
  // keys stay with the control that has the focus, as before.
  QList<QShortcut *> SheetKeys;
  // What a print or an export needs: the run of the layout drawn, the sheet the panes show
  // (whose sides they hold), and the plan of the print commands.
  std::unique_ptr<TPrintSession> Session;
  // The print commands with their copy count and collate choice.
  std::unique_ptr<TPrintCommands> PrintCommands;
  // Children of the window, made after it as the program's start-up order has them.
  TfrmSettings *frmSettings = nullptr;
  TfrmCustomStempoCard *frmCustomStempoCard = nullptr;
  // The file choosers and messages, owned by the settings dialog once it is made.
  TSettingsDialogs *Dialogs = nullptr;
  std::unique_ptr<TSettingsDialogs> DialogsForSettings;
  // The custom layout the custom layout dialog opens with, when it is not made yet.
  std::optional<TStempoCartInfo> CustomCardToShow;
  // The start-up: until the panes' first paint (of pages on the guessed paper), then a step at
  // each idle moment after it for what waited for that paint.
  enum class TStart { Painting, Painted, PaperKnown, Started };
  TStart StartState = TStart::Painting;
  bool StartStepQueued = false;
  QMenu *MoreMenu = nullptr;
  // The settings file the user opened or saved as, shown in the title; empty for the usual one.
  QString NamedSettingsFile;
  // The layout and place as the settings kept them, so that a close without a change writes
  // nothing.
  QString KeptLayout;
  QString KeptPlace;
};
