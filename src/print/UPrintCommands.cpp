// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/UPrintCommands.h"

#include "i18n/UTranslate.h"
#include "print/UPrintQueue.h"
#include "print/UPrinterOptions.h"
#include "print/UPrinterPaperSource.h"
#include "render/UExport.h"
#include "render/UPageRecord.h"
#include "util/UErrors.h"
#include "util/UFileAccess.h"
#include "widgets/UTempActions.h"

#include <QPrinter>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// What a recorded page was drawn for: the printer (or a file), its paper and orientation.
struct TPrinterChoice {
  QString Name;
  QPrinter::OutputFormat Format;
  QPageSize Paper;
  QPageLayout::Orientation Orientation;
  bool operator==(const TPrinterChoice &) const = default;
};

TPrinterChoice ChoiceOf(const QPrinter &printer) {
  const QPageLayout layout = printer.pageLayout();
  return {printer.printerName(), printer.outputFormat(), layout.pageSize(), layout.orientation()};
}

// Whether the recorded pages have the printer's sheet as it is now.
bool RecordedFor(const TPageDocument &document, QPrinter &printer) {
  if (document.PageCount() == 0)
    return true;
  const TPageRecord &page = document.Pages().first();
  return QSize(page.Width, page.Height) == TPrinterPaperSource(printer).PaperSizeLoMetric();
}

// Tells the dialogs that the command ended, also when it failed, so that no progress
// stays on the screen.
struct TProgressEnd {
  TPrintDialogs &Dialogs;
  ~TProgressEnd() { Dialogs.JobProgress(0, 0); }
};

enum class TWhen { BeforeJobs, AfterJob };

// A command that stops part way leaves the jobs it sent before in the queue, where the
// user finds them (or cancels them): the message says how many.
QString WithJobsSent(const QString &message, int sent) {
  if (sent <= 0)
    return message;
  return FormatText(Translate(u"%s\n\nPrint jobs already sent, which stay in the queue: %s."_s),
                    {message, QString::number(sent)});
}

// sent: the jobs of the command the queue holds. A queue that is gone took its jobs with it.
[[noreturn]] void ThrowProblem(const QString &printer, const TPrintQueueProblem &problem,
                               TWhen when, int sent) {
  QString message;
  switch (problem.Fault) {
  case TPrintQueueFault::Refused:
    message = Translate(u"The printer \"%s\" did not take the print job."_s);
    break;
  case TPrintQueueFault::NotAccepting:
    message = Translate(u"The printer \"%s\" does not accept print jobs."_s);
    break;
  case TPrintQueueFault::Stopped:
    message =
        when == TWhen::BeforeJobs
            ? Translate(u"The printer \"%s\" is stopped."_s)
            : Translate(u"The printer \"%s\" is stopped; the last print job waits in its queue."_s);
    break;
  case TPrintQueueFault::Unreachable:
    message = Translate(u"The printer \"%s\" cannot be reached."_s);
    break;
  case TPrintQueueFault::Gone:
    message = Translate(u"The printer \"%s\" no longer exists."_s);
    sent = 0;
    break;
  case TPrintQueueFault::SystemUnreachable:
    message = PrintSystemUnreachableText();
    break;
  }
  message = FormatText(message, {printer});
  if (!problem.Detail.empty())
    message = FormatText(Translate(u"%s\n\nThe print system says: %s"_s),
                         {message, QString::fromStdString(problem.Detail)});
  throw TUserError(WithJobsSent(message, sent));
}

} // namespace

// Qt adds "/instance" for a saved set of options, which belongs to the client side only.
QString PrintQueueName(const QPrinter &printer) {
  return printer.printerName().section(u'/', 0, 0);
}

void PrintPages(QPrinter &printer, const QList<TPageRecord> &pages) {
  if (pages.isEmpty())
    return;
  // The job carries one copy whatever the print dialog stored there: the program
  // makes its copies as jobs of their own, and N copies must not become N × N
  // sheets. The printer's settings are put back for the next dialog.
  struct TRestore {
    QPrinter &Printer;
    int Copies;
    QString Title;
    bool FullPage;
    ~TRestore() {
      Printer.setCopyCount(Copies);
      Printer.setDocName(Title);
      Printer.setFullPage(FullPage);
    }
  } restore{printer, printer.copyCount(), printer.docName(), printer.fullPage()};
  printer.setFullPage(true);
  printer.setDocName(QString());
  printer.setCopyCount(1);
  PrintSheetsAsRecorded(printer);
  if (!PaintPages(printer, pages)) {
    if (!printer.outputFileName().isEmpty())
      throw TUserError(UnableToWriteText(printer.outputFileName()));
    throw TUserError(Translate(u"The printer did not accept the print job."_s));
  }
}

void PrintTwoSided(QPrinter &printer, const QList<TPageRecord> &pages) {
  if (pages.isEmpty())
    return;
  // A portrait sheet turns over its long edge; a landscape page lies across the sheet
  // as it is fed, so the back turned over the page's left or right edge is turned over
  // the sheet's short edge.
  const bool landscape = pages.first().Width > pages.first().Height;
  const QPrinter::DuplexMode wanted =
      landscape ? QPrinter::DuplexShortSide : QPrinter::DuplexLongSide;
  const QPrinter::DuplexMode before = printer.duplex();
  struct TRestore {
    QPrinter &Printer;
    QPrinter::DuplexMode Mode;
    ~TRestore() { Printer.setDuplex(Mode); }
  } restore{printer, before};
  // Qt ignores a mode the printer does not offer, and would print one-sided.
  printer.setDuplex(wanted);
  if (printer.duplex() != wanted)
    throw TUserError(
        FormatText(Translate(u"The printer \"%s\" cannot print on both sides of the paper."_s),
                   {PrintQueueName(printer)}));
  PrintPages(printer, pages);
}

void SendPrintJobs(QPrinter &printer, const QList<TPrintJob> &jobs,
                   const std::function<bool(int, int)> &progress,
                   const std::function<bool()> &pause) {
  if (!printer.outputFileName().isEmpty()) {
    // A file takes one document: each job would open it afresh and overwrite the
    // sheets before it.
    // The program writes the file itself, through the same durable write as an export:
    // Qt's PDF printer writes in place, so a full disk would leave a broken file, and it
    // opens a pipe's name and waits there.
    QList<TPageRecord> sheets;
    for (const TPrintJob &job : jobs)
      sheets += job.Pages;
    if (!sheets.isEmpty())
      WritePdf(printer.outputFileName(), sheets);
    return;
  }
  const auto hasPages = [](const TPrintJob &job) { return !job.Pages.isEmpty(); };
  const bool anything = std::any_of(jobs.cbegin(), jobs.cend(), hasPages);
  if (!anything)
    return;
  // Without a printer Qt offers a PDF printer; with no file to write it would
  // paint nothing and say nothing.
  if (printer.outputFormat() == QPrinter::PdfFormat)
    throw TUserError(TPrinterPaperSource(printer).NotInstalledText());

  const QString queue = PrintQueueName(printer);
  const std::string queueName = queue.toStdString();
  // Asked first so that a stopped queue gets no job at all, and so that the status
  // read after the first job is that job's and not an older request's.
  if (const auto problem = CheckPrintQueue(queueName))
    ThrowProblem(queue, *problem, TWhen::BeforeJobs, 0);
  const int total = int(std::count_if(jobs.cbegin(), jobs.cend(), hasPages));
  int sent = 0;
  for (const TPrintJob &job : jobs) {
    if (job.Kind == TJobKind::Pause && pause && !pause())
      throw TUserError(FormatText(Translate(u"Printing was stopped before the back pages: %s "
                                            "print jobs of front pages were sent, and no back "
                                            "page was printed."_s),
                                  {QString::number(sent)}),
                       TUserError::TKind::Information);
    if (job.Pages.isEmpty())
      continue;
    if (progress && total > ProgressFromJobs && !progress(sent + 1, total))
      throw TUserError(
          FormatText(Translate(u"Printing was stopped: %s of %s print jobs were sent."_s),
                     {QString::number(sent), QString::number(total)}),
          TUserError::TKind::Information);
    try {
      if (job.Kind == TJobKind::TwoSided)
        PrintTwoSided(printer, job.Pages);
      else
        PrintPages(printer, job.Pages);
    } catch (const TUserError &error) {
      throw TUserError(WithJobsSent(error.Message, sent), error.Kind);
    }
    ++sent;
    // The painter reports success whatever the queue did with the job; a stopped queue
    // holds it, a refusal does not.
    if (const auto problem = CheckLastPrintJob(queueName))
      ThrowProblem(queue, *problem, TWhen::AfterJob,
                   problem->Fault == TPrintQueueFault::Stopped ? sent : sent - 1);
  }
}

TPrintCommands::TPrintCommands(TPrintSession &session, std::function<QPrinter &()> printer,
                               std::function<void()> redrawPages,
                               std::unique_ptr<TPrintDialogs> dialogs)
    : Session(session)
    , Printer(std::move(printer))
    , RedrawPages(std::move(redrawPages))
    , Dialogs(std::move(dialogs)) {}

TPrintCommands::~TPrintCommands() = default;

bool TPrintCommands::ExecPrintDialog(bool offerDuplex) {
  Dialogs->OfferDuplex(offerDuplex);
  QPrinter &printer = Printer();
  const TPrinterChoice before = ChoiceOf(printer);
  const TPrintDialogAnswer answer = Dialogs->ExecPrint(printer, DialogCopies, DialogCollate);
  if (!answer.Accepted)
    return false;
  DialogCopies = std::max(1, answer.Copies);
  DialogCollate = answer.Collate;
  DialogDuplex = offerDuplex && answer.Duplex;
  // The dialog may have chosen another printer, paper or orientation, and Qt's own
  // dialog puts the queue's default paper back on its own: a page recorded for
  // another sheet would be stretched over this one, so it is recorded again.
  if (ChoiceOf(printer) != before || !RecordedFor(Session.Front(), printer) ||
      !RecordedFor(Session.Back(), printer))
    RedrawPages();
  return true;
}

TPrintOptions TPrintCommands::Options() const {
  return {DialogCopies, DialogCollate, DialogDuplex, ByHand, !Printer().outputFileName().isEmpty()};
}

void TPrintCommands::PrintAll() {
  const auto cursor = WaitCursor(Qt::WaitCursor);
  DialogCopies = 1;
  if (!ExecPrintDialog(Session.CanPrintBack()))
    return;
  Run(Session.Plan(TPrintCommandKind::All, Options()));
}

void TPrintCommands::PrintSide(TPrintCommandKind command) {
  const auto cursor = WaitCursor(Qt::WaitCursor);
  if (!ExecPrintDialog())
    return;
  Run(Session.Plan(command, Options()));
}

void TPrintCommands::PrintFront() {
  PrintSide(TPrintCommandKind::Front);
}

void TPrintCommands::PrintBack() {
  PrintSide(TPrintCommandKind::Back);
}

void TPrintCommands::PrintAlignmentSheet(const TPageShifts &shifts) {
  const auto cursor = WaitCursor(Qt::WaitCursor);
  DialogCopies = 1;
  if (!ExecPrintDialog())
    return;
  // Planned after the dialog, so that the sheet is drawn on the paper of the printer chosen
  // there.
  Run(Session.PlanAlignmentSheet(shifts, Options()));
}

// The plan's jobs go out here; the session asks its questions at the pause and after it.
void TPrintCommands::Run(const TPlannedPrint &planned) {
  const QString queue = PrintQueueName(Printer());
  Send(planned.Jobs, [&] { return Session.TurnStack(*Dialogs, queue, planned.Landscape); });
  if (planned.ByHand)
    Session.BacksPrinted(*Dialogs, queue, planned.Landscape);
}

// Every command sends its jobs here, so that each shows its progress and can be cancelled.
void TPrintCommands::Send(const QList<TPrintJob> &jobs, const std::function<bool()> &pause) {
  const TProgressEnd end{*Dialogs};
  SendPrintJobs(
      Printer(), jobs, [this](int job, int total) { return Dialogs->JobProgress(job, total); },
      [&] {
        // The progress goes while the user turns the stack, and comes back for the backs.
        Dialogs->JobProgress(0, 0);
        return pause();
      });
}

void TPrintCommands::PrintSetup() {
  if (Dialogs->ExecPrinterSetup(Printer()))
    RedrawPages();
}
