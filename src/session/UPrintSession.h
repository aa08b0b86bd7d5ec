// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a print or an export of the current settings needs, without a window: the layout and
// the run of sheets it makes, the sheet the panes show, the pages of each print job, the
// export request, and what each printer taught the program about taking its stack back. The
// main window and the command line both drive it: the window copies its controls' values in,
// and the dialogs (or the terminal) answer its questions; sending the jobs is print/'s part.
#include "layouts/UStempoCartInfo.h"
#include "render/UAlignmentSheet.h"
#include "render/UCardRun.h"
#include "render/UExport.h"
#include "render/UStackTurn.h"
#include "session/UPrintJobs.h"

#include <QPageSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class TSettings;

// When print all and the alignment sheet print a layout's backs by hand: on a printer that
// prints one side (or whose two-sided printing the user turned off in the print dialog), never
// (the command line's --print keeps its job order), or always (its --by-hand).
enum class TByHand { OneSidedPrinters, Never, Always };

// What the print dialog and the command line chose for one print command.
struct TPrintOptions {
  int Copies = 1;
  bool Collate = false;
  // Each sheet copy as one two-sided job; only where the dialog offered it.
  bool TwoSided = false;
  TByHand ByHand = TByHand::OneSidedPrinters;
  // A file instead of a printer: it takes the pages as one document.
  bool ToFile = false;
};

// The jobs of one print command, in the order they go out, and what its pause needs.
struct TPlannedPrint {
  QList<TPrintJob> Jobs;
  // A pause among the jobs: the backs go out by hand, after the stack is put back.
  bool ByHand = false;
  // Whether the pages lie landscape, for which the way the stack goes back in is told.
  bool Landscape = false;
};

// What the user saw holding a sheet printed by hand against the light.
struct TBacksSeen {
  bool OnTheOtherSide = true;
  bool Upright = true;
};

// The questions of two-sided printing by hand: Qt's dialogs answer them in the window, the
// terminal on the command line.
class TPrintQuestions {
public:
  virtual ~TPrintQuestions() = default;
  // After the fronts: tells how the printed stack goes back into printer (a queue's name),
  // whose way is learned, for pages of that stance; false when the user cancels, and no back
  // is printed.
  virtual bool TurnStack(const QString &printer, const TLearnedTurn &learned, bool landscape) {
    Q_UNUSED(printer);
    Q_UNUSED(learned);
    Q_UNUSED(landscape);
    return true;
  }
  // After the backs, until the user said a printer's backs came out right: what the user saw
  // on a printed sheet; none when the user cancels, and nothing is learned.
  virtual std::optional<TBacksSeen> CheckBacks() { return std::nullopt; }
};

// An export's own choices: the file and its format; for the command line also a standard
// paper, the resolution and the alignment sheet instead of the cards.
struct TExportChoice {
  QString Output;
  TExportFormat Format = TExportFormat::Pdf;
  // None: on the paper the session records its pages for, as the panes show them.
  std::optional<QPageSize::PageSizeId> Paper;
  int Dpi = DefaultExportDpi;
  bool AlignmentSheet = false;
};

class TPrintSession {
public:
  // settings is asked for at each use (the window's settings object may be replaced). paper
  // is the printer the pages are recorded for (none: a fixed A4 sheet); front and back hold
  // the shown sheet's sides (none: documents of the session's own). All three outlive it.
  explicit TPrintSession(std::function<TSettings &()> settings, TPaperSource *paper = nullptr,
                         TPageDocument *front = nullptr, TPageDocument *back = nullptr);
  ~TPrintSession();
  TPrintSession(const TPrintSession &) = delete;
  TPrintSession &operator=(const TPrintSession &) = delete;

  // The layout of the run; the window copies its choice in each time it draws.
  const TStempoCartInfo &Card() const { return CardValue; }
  void SetCard(const TStempoCartInfo &card) { CardValue = card; }
  // The file the class list was read from (the command line's --names): an export never
  // writes over it.
  void SetClassListFile(const QString &file) { ClassListFile = file; }
  // The settings object is about to be replaced: the run, which reads it, goes with it.
  void DropRun();

  // The sheets of the run of the layout and the settings as they are now.
  int SheetCount();
  // The sheet whose sides Front and Back hold, from 0; ShowSheet keeps it within the run.
  int ShownSheet() const { return Sheet; }
  void ShowSheet(int sheet);
  TPageDocument &Front() { return *FrontDocument; }
  TPageDocument &Back() { return *BackDocument; }
  // Whether the back page command has a page to print.
  bool CanPrintBack() const { return BackDocument->PageCount() > 0; }
  // Records the shown sheet's sides: the front into Front, then the back into Back, as
  // DrawFrontPage and DrawBackPage do.
  void DrawShownSheet();

  // The jobs of a print command with options, for the run: the shown sheet's pages as drawn,
  // any other sheet's recorded on the paper as it is now.
  TPlannedPrint Plan(TPrintCommandKind command, const TPrintOptions &options);
  // The alignment sheet of the layout with shifts, recorded now on the paper as it is now.
  TPlannedPrint PlanAlignmentSheet(const TPageShifts &shifts, const TPrintOptions &options);

  // The way printer (a queue's name) takes its stack back as the settings keep it: none yet
  // is the first guess, unconfirmed.
  TLearnedTurn LearnedTurn(const QString &printer) const;
  // The way the shown sheet's fronts go back into printer for their backs.
  TStackTurn TurnForBacks(const QString &printer) const;
  // The pause of two-sided printing by hand: questions tells the way; false: no back.
  bool TurnStack(TPrintQuestions &questions, const QString &printer, bool landscape) const;
  // After the backs by hand: until the way is confirmed, questions asks what came out, and
  // the way those answers correct is kept in the settings file (TSettings::KeepLearnedTurn).
  void BacksPrinted(TPrintQuestions &questions, const QString &printer, bool landscape);

  // The export request of choice: the layout, the files the pages are drawn from (the settings
  // file, its background picture, the class list file), which the export never writes over.
  TExportRequest ExportRequest(const TExportChoice &choice) const;
  // Writes it (ExportPages): on choice's paper, or on the session's as the panes show it.
  void Export(const TExportChoice &choice);

private:
  // The run of the layout and settings, made anew when either changed; it keeps its header
  // size for as long as the settings and the paper give the same one.
  TCardRun &Run();
  TPlannedPrint Planned(TPrintCommandKind command, const TPrintOptions &options,
                        const TRunSides &sides);

  std::function<TSettings &()> Settings;
  std::unique_ptr<TPaperSource> OwnPaper;
  TPaperSource &Paper;
  std::unique_ptr<TPageDocument> OwnFront;
  std::unique_ptr<TPageDocument> OwnBack;
  TPageDocument *FrontDocument;
  TPageDocument *BackDocument;
  TStempoCartInfo CardValue;
  QString ClassListFile;
  int Sheet = 0;
  std::unique_ptr<TCardRun> RunValue;
  TStempoCartInfo RunCard;
  const TSettings *RunSettings = nullptr;
};
