// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print commands without the window: the dialogs they ask (print/TPrintDialogs, which a
// test answers), walking the print plan of the core (render/UPrintPlan) with the pages it
// names, sending them as print jobs and asking the print system whether it took each one.
// The main window and the command line both print through here.
#include "print/TPrintDialogs.h"
#include "render/TPageDocument.h"
#include "render/UPrintPlan.h"

#include <QList>
#include <functional>
#include <memory>

class QPrinter;

// What a print command needs of a side: its recorded pages, and how they go to
// a printer as one job (the preview's own Print in the window; PrintPages when empty).
struct TPrintSide {
  const TPageDocument *Document = nullptr;
  std::function<void(QPrinter &)> Print;
};

// One print job as it goes out: its pages, and how they go to a printer (PrintPages when
// empty). A pause has no pages: the jobs after it wait until the user says go.
struct TPrintJob {
  QList<TPageRecord> Pages;
  std::function<void(QPrinter &)> Print;
  bool Pause = false;
};

// What the print commands print: the sheets of a run. The sheet the panes show has its
// sides recorded there; any other sheet's page is recorded when a job needs it, on the
// paper the printer has then.
struct TRunSides {
  TPrintSide Front;
  TPrintSide Back;
  // The sheets of the run and the one whose sides Front and Back hold (none: one, sheet 0).
  std::function<int()> SheetCount;
  std::function<int()> ShownSheet;
  std::function<TPageRecord(const TPlanPage &)> RecordPage;

  int Sheets() const { return SheetCount ? SheetCount() : 1; }
  int Shown() const { return ShownSheet ? ShownSheet() : 0; }
};

// The jobs of the plan's steps, with the pages of the run: a job of one page of the shown
// sheet goes out through its side's Print, a two-sided job through PrintTwoSided. A page of
// another sheet is recorded once and shared by its copies.
QList<TPrintJob> PlannedJobs(const QList<TPlanStep> &steps, const TRunSides &run);

// Sends pages to printer as one job: full page, each page stretched over the sheet,
// an empty job title and a copy count of 1; the printer's copy count is put back. The job
// carries one page per sheet at the page's own size (PrintSheetsAsRecorded).
// Throws TUserError when the printer or file cannot be opened.
void PrintPages(QPrinter &printer, const QList<TPageRecord> &pages);

// The queue's name as the print system knows it.
QString PrintQueueName(const QPrinter &printer);

// Sends each job in order (a job without pages sends nothing) and asks the print
// system after each one; throws TUserError at the first refusal, jobs already sent
// stay sent. When the printer writes to a file, all the pages go into that one file in
// the same order instead, so no job overwrites the one before.
// With progress, a command of more than a few jobs asks it before each job; when it
// says stop, the command ends with a TUserError of the information kind that says how
// many jobs were sent. At a pause, pause is asked (none: go on); when it says stop, the
// command ends the same way, saying that no back page was printed.
void SendPrintJobs(QPrinter &printer, const QList<TPrintJob> &jobs,
                   const std::function<bool(int, int)> &progress = {},
                   const std::function<bool()> &pause = {});

// More jobs than this show their progress.
constexpr int ProgressFromJobs = 4;

// Sends pages as one two-sided job, as PrintPages does, with the sides value that
// turns the back upright behind the front: long edge for portrait pages, short edge
// for landscape. Throws TUserError when the printer cannot print both sides.
void PrintTwoSided(QPrinter &printer, const QList<TPageRecord> &pages);

// When print all and the alignment sheet print a layout's backs by hand: on a printer that
// prints one side (or whose two-sided printing the user turned off in the print dialog), never
// (the command line's --print keeps its job order), or always (its --by-hand).
enum class TByHand { OneSidedPrinters, Never, Always };

// The three print commands and the printer setup. The copy count and the collate
// choice live here between commands, as a dialog's last values would.
class TPrintCommands {
public:
  TPrintCommands(std::function<QPrinter &()> printer, TRunSides run,
                 std::function<void()> redrawPages, std::unique_ptr<TPrintDialogs> dialogs);
  ~TPrintCommands();

  // Each takes the busy cursor for its whole run; errors leave as TUserError. When
  // the print dialog returns another printer, paper or orientation than the pages
  // were recorded for, both pages are redrawn once before any job goes out.
  void PrintAll();
  void PrintFront();
  void PrintBack();
  // No busy cursor; OK redraws both pages for the chosen paper.
  void PrintSetup();
  // The alignment sheet through the same print dialog: draw records its sides on the
  // paper of the printer chosen there; one job per side and copy, in print-all order.
  void PrintAlignmentSheet(const std::function<void(TPageDocument &, TPageDocument &)> &draw);

  // Whether the back page command has a page to print.
  bool CanPrintBack() const;
  void SetByHand(TByHand byHand) { ByHand = byHand; }

private:
  bool ExecPrintDialog(bool offerDuplex = false);
  void PrintSide(TPrintCommandKind command);
  void Run(TPrintCommandKind command, const TRunSides &run);
  void Send(const QList<TPrintJob> &jobs, const std::function<bool()> &pause = {});

  std::function<QPrinter &()> Printer;
  TRunSides Sides;
  std::function<void()> RedrawPages;
  std::unique_ptr<TPrintDialogs> Dialogs;
  int DialogCopies = 1;
  bool DialogCollate = false;
  bool DialogDuplex = false;
  TByHand ByHand = TByHand::OneSidedPrinters;
};
