// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/UPrintSession.h"

#include "render/UPaperSource.h"
#include "settings/TSettings.h"

#include <algorithm>

namespace {

// Whether the document's pages lie across the sheet, as its first page shows.
bool LiesLandscape(const TPageDocument &document) {
  // A document without pages counts as portrait, and so does a square page, since the width must
  // be strictly greater.
  return document.PageCount() > 0 &&
         document.Pages().first().Width > document.Pages().first().Height;
}

} // namespace

// Whatever the caller leaves null the session creates and owns; what is passed in stays the
// caller's and must outlive the session. The owning members have to be declared before Paper,
// FrontDocument and BackDocument, because members are initialised in declaration order and these
// three are taken from them.
TPrintSession::TPrintSession(std::function<TSettings &()> settings, TPaperSource *paper,
                             TPageDocument *front, TPageDocument *back)
    : Settings(std::move(settings))
    , OwnPaper(paper ? nullptr : std::make_unique<TFixedPaperSource>())
    , Paper(paper ? *paper : *OwnPaper)
    , OwnFront(front ? nullptr : std::make_unique<TPageDocument>())
    , OwnBack(back ? nullptr : std::make_unique<TPageDocument>())
    , FrontDocument(front ? front : OwnFront.get())
    , BackDocument(back ? back : OwnBack.get()) {
  // The session's own pages are recorded as the panes' are: on the printer's paper.
  for (TPageDocument *own : {OwnFront.get(), OwnBack.get()})
    if (own)
      own->UsePrinterOptions = true;
}

TPrintSession::~TPrintSession() = default;

// The run is kept between calls and rebuilt when the card differs from the one it was built for or
// the settings are another object. Only the address of the settings is compared, so values changed
// inside the same object go unnoticed here until DropRun is called. A rebuild destroys the old
// run, so the returned reference should not be held across calls.
TCardRun &TPrintSession::Run() {
  TSettings &settings = Settings();
  if (!RunValue || !(RunCard == CardValue) || RunSettings != &settings) {
    RunValue = std::make_unique<TCardRun>(CardValue, settings);
    RunCard = CardValue;
    RunSettings = &settings;
  }
  return *RunValue;
}

void TPrintSession::DropRun() {
  RunValue.reset();
  RunSettings = nullptr;
}

int TPrintSession::SheetCount() {
  return Run().SheetCount();
}

void TPrintSession::ShowSheet(int sheet) {
  // With three sheets, 7 becomes 2 and -1 becomes 0. The clamp needs a sheet count of at least
  // one, or its upper bound would lie below its lower. Only the index changes here; the two
  // documents keep their pages until DrawShownSheet.
  Sheet = std::clamp(sheet, 0, SheetCount() - 1);
}

void TPrintSession::DrawShownSheet() {
  Run().DrawPage(*FrontDocument, Paper, TPlanPage{Sheet, TSheetSide::Front});
  Run().DrawPage(*BackDocument, Paper, TPlanPage{Sheet, TSheetSide::Back});
}

// The shown sheet's pages are taken from the documents as they stand, so these must already be
// drawn for the current Sheet. The other sheets are recorded through the run while the jobs are
// being built, and the callback is not kept afterwards.
TPlannedPrint TPrintSession::Plan(TPrintCommandKind command, const TPrintOptions &options) {
  return Planned(command, options,
                 TRunSides{FrontDocument, BackDocument, SheetCount(), Sheet,
                           [this](const TPlanPage &page) { return Run().Page(Paper, page); }});
}

TPlannedPrint TPrintSession::PlanAlignmentSheet(const TPageShifts &shifts,
                                                const TPrintOptions &options) {
  TPageDocument front;
  TPageDocument back;
  front.UsePrinterOptions = true;
  back.UsePrinterOptions = true;
  // The run is one sheet, number 0, which is also the shown one, so the empty RecordPage is never
  // called.
  DrawAlignmentSheets(front, back, Paper, CardValue, shifts);
  // The jobs hold copies of the pages: the documents may go.
  return Planned(TPrintCommandKind::AlignmentSheet, options, TRunSides{&front, &back, 1, 0, {}});
}

TPlannedPrint TPrintSession::Planned(TPrintCommandKind command, const TPrintOptions &options,
                                     const TRunSides &sides) {
  TPrintChoices choices;
  choices.Command = command;
  choices.Copies = options.Copies;
  choices.Collate = options.Collate;
  choices.TwoSided = options.TwoSided;
  // The shown sheet's back document decides this for every sheet of the run.
  choices.HasBack = sides.Back->PageCount() > 0;
  choices.ToFile = options.ToFile;
  choices.Sheets = sides.Sheets;
  // Two-sided jobs need no hand.
  choices.ByHand = options.ByHand != TByHand::Never && !options.TwoSided;
  const QList<TPlanStep> steps = PlanPrint(choices);
  TPlannedPrint planned;
  // Read from the finished steps rather than from the option, since PlanPrint plans no pause for a
  // file, a layout without a back or a single-side command.
  planned.ByHand =
      std::any_of(steps.cbegin(), steps.cend(), [](const TPlanStep &step) { return step.Pause; });
  planned.Landscape = LiesLandscape(*sides.Front);
  planned.Jobs = PlannedJobs(steps, sides);
  return planned;
}

TLearnedTurn TPrintSession::LearnedTurn(const QString &printer) const {
  // A printer not yet in the map yields a default way: no turn, unconfirmed and without a stance.
  return Settings().StackTurns.value(printer);
}

TStackTurn TPrintSession::TurnForBacks(const QString &printer) const {
  return TurnFor(LearnedTurn(printer), LiesLandscape(*FrontDocument));
}

bool TPrintSession::TurnStack(TPrintQuestions &questions, const QString &printer,
                              bool landscape) const {
  return questions.TurnStack(printer, LearnedTurn(printer), landscape);
}

// The stance must be the one the backs were printed with, because the answers correct the turn
// that was told for it. If an unturned stack gave upright backs on the wrong side, TurnOver is
// kept as true but unconfirmed, so the question returns after the next backs.
void TPrintSession::BacksPrinted(TPrintQuestions &questions, const QString &printer,
                                 bool landscape) {
  const TLearnedTurn learned = LearnedTurn(printer);
  if (learned.Confirmed)
    return;
  const std::optional<TBacksSeen> seen = questions.CheckBacks();
  // Without an answer nothing is stored, and the printer's earlier way stays as it was.
  if (!seen)
    return;
  Settings().KeepLearnedTurn(printer,
                             CheckedTurn(learned, landscape, seen->OnTheOtherSide, seen->Upright));
}

TExportRequest TPrintSession::ExportRequest(const TExportChoice &choice) const {
  const TSettings &settings = Settings();
  TExportRequest request;
  request.Output = choice.Output;
  request.Format = choice.Format;
  request.Card = CardValue;
  // Without a chosen paper the request keeps its default one, and Export hands over the session's
  // paper source instead.
  if (choice.Paper)
    request.Paper = *choice.Paper;
  request.Dpi = choice.Dpi;
  request.AlignmentSheet = choice.AlignmentSheet;
  request.SettingsFile = settings.IniPath();
  request.BackgroundPicture = settings.ImageName;
  request.ClassListFile = ClassListFile;
  return request;
}

void TPrintSession::Export(const TExportChoice &choice) {
  const TExportRequest request = ExportRequest(choice);
  const TSettings &settings = Settings();
  if (choice.Paper)
    ExportPages(request, settings);
  else
    ExportPages(request, settings, Paper);
}
