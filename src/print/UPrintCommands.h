// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print commands without the window: the dialogs they ask (behind an interface a
// test answers), the jobs of the print session's plan (session/UPrintSession) sent to the
// print system, which is asked whether it took each one. The main window and the command
// line both print through here.
#include "print/TPrintDialogs.h"
#include "session/UPrintSession.h"

#include <QList>
#include <functional>
#include <memory>

class QPrinter;

// Sends pages to printer as one job: full page, each page stretched over the sheet,
// an empty job title and a copy count of 1; the printer's copy count is put back. The job
// carries one page per sheet at the page's own size (PrintSheetsAsRecorded).
// Throws TUserError when the printer or file cannot be opened.
void PrintPages(QPrinter &printer, const QList<TPageRecord> &pages);

// The queue's name as the print system knows it.
QString PrintQueueName(const QPrinter &printer);

// Sends each job in order (a job without pages sends nothing; a two-sided one through
// PrintTwoSided, any other through PrintPages) and asks the print system after each one; throws
// TUserError at the first refusal, jobs already sent stay sent. When the printer writes to a file,
// all the pages go into that one file in the same order instead, so no job overwrites the one
// before. With progress, a command of more than a few jobs asks it before each job; when it says
// stop, the command ends with a TUserError of the information kind that says how many jobs were
// sent. At a pause, pause is asked (none: go on); when it says stop, the command ends the same way,
// saying that no back page was printed.
void SendPrintJobs(QPrinter &printer, const QList<TPrintJob> &jobs,
                   const std::function<bool(int, int)> &progress = {},
                   const std::function<bool()> &pause = {});

// More jobs than this show their progress.
constexpr int ProgressFromJobs = 4;

// Sends pages as one two-sided job, as PrintPages does, with the sides value that
// turns the back upright behind the front: long edge for portrait pages, short edge
// for landscape. Throws TUserError when the printer cannot print both sides.
void PrintTwoSided(QPrinter &printer, const QList<TPageRecord> &pages);

// The three print commands and the printer setup over a print session: the dialogs answer,
// the session plans, the jobs go out here. The copy count and the collate choice live here
// between commands, as a dialog's last values would.
class TPrintCommands {
public:
  // redrawPages records the session's shown sheet again (the window also redraws its panes).
  TPrintCommands(TPrintSession &session, std::function<QPrinter &()> printer,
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
  // The alignment sheet of the session's layout with shifts, through the same print dialog:
  // recorded on the paper of the printer chosen there; one job per side and copy, in
  // print-all order.
  void PrintAlignmentSheet(const TPageShifts &shifts);

  void SetByHand(TByHand byHand) { ByHand = byHand; }

private:
  bool ExecPrintDialog(bool offerDuplex = false);
  void PrintSide(TPrintCommandKind command);
  TPrintOptions Options() const;
  void Run(const TPlannedPrint &planned);
  void Send(const QList<TPrintJob> &jobs, const std::function<bool()> &pause);

  TPrintSession &Session;
  std::function<QPrinter &()> Printer;
  std::function<void()> RedrawPages;
  std::unique_ptr<TPrintDialogs> Dialogs;
  int DialogCopies = 1;
  bool DialogCollate = false;
  bool DialogDuplex = false;
  TByHand ByHand = TByHand::OneSidedPrinters;
};
