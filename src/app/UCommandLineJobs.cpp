// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UCommandLineJobs.h"

#include "app/UTerminal.h"
#include "classlist/UClassList.h"
#include "i18n/UTranslate.h"
#include "print/UPrintCommands.h"
#include "print/UPrintQueue.h"
#include "print/UPrinterOptions.h"
#include "print/UPrinterPaperSource.h"
#include "render/UAlignmentSheet.h"
#include "render/UPictureReader.h"
#include "render/UStackTurn.h"
#include "settings/TSettings.h"
#include "util/UErrors.h"
#include "util/UPlatform.h"
#include "util/UUtils.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

// Why the picture the settings name is not in their background, or none when it is there or
// none is named. The settings load it without a word, as the window wants; asking the loader
// again costs little, since a picture that failed stopped where it failed (its size, its
// completeness, or the damage the decoder met), within the bounds of a picture's reading.
std::optional<QString> BackgroundProblem(const TSettings &settings) {
  if (settings.ImageName.isEmpty() || !settings.BackgroundBitmap.isNull())
    return std::nullopt;
  if (!IsExistingFile(settings.ImageName))
    return Translate(u"The file does not exist."_s);
  std::optional<QString> problem;
  LoadPictureAsBitmap(settings.ImageName, true,
                      [&problem](const QString &message) { problem = message; });
  return problem;
}

// Runs a command-line job with the settings of the choice loaded; any error ends it with
// its message on stderr and exit status 1.
int RunWithSettings(const TSettingsChoice &choice, const std::function<void(TSettings &)> &job) {
  try {
    TSettings::TEnvironment environment;
    environment.IniPath = choice.File;
    environment.Arguments = choice.Arguments;
    environment.Strict = !choice.File.isEmpty();
    SetSettingsEnvironment(environment);
    TSettings &settings = GetSettings();
    // The pages are drawn without the picture, which the user may not notice in a file
    // they do not open at once; the reason goes to stderr and the command goes on.
    if (const std::optional<QString> problem = BackgroundProblem(settings))
      Warn(FormatText(Translate(u"The background picture %s is not drawn. %s"_s),
                      {QDir::toNativeSeparators(settings.ImageName), *problem}));
    if (choice.NamesFile.isEmpty()) {
      job(settings);
    } else {
      // Read before anything is drawn, so that a bad file prints and writes nothing.
      TSettings named = settings;
      named.ClassList = ReadClassList(choice.NamesFile, choice.NameColumns).Names;
      job(named);
    }
  } catch (const TUserError &error) {
    FreeSettings();
    // A command the user stopped (at the pause of --by-hand) says so to the user at the
    // keyboard too, as the window says it in a box.
    if (error.Kind == TUserError::TKind::Information) {
      TellUser(u"StempoCards: "_s + error.Message);
      return 1;
    }
    return Fail(error.Message);
  } catch (const std::exception &error) {
    FreeSettings();
    return Fail(ExceptionText(error));
  }
  FreeSettings();
  return 0;
}

// The print dialog's part on the command line: its answer is given up front. The session asks
// the questions of two-sided printing by hand on the terminal.
class TCommandLineAnswer : public TPrintDialogs {
public:
  TCommandLineAnswer(int copies, bool collate, bool duplex)
      : Copies(copies)
      , Collate(collate)
      , Duplex(duplex) {}
  TPrintDialogAnswer ExecPrint(QPrinter &, int, bool) override {
    return {true, Copies, Collate, Duplex};
  }
  bool ExecPrinterSetup(QPrinter &) override { return false; }
  // The window's progress as a line per job; Ctrl+C is the cancel.
  bool JobProgress(int job, int total) override {
    if (job > 0)
      PrintLine(stderr, FormatText(Translate(u"Print job %s of %s"_s),
                                   {QString::number(job), QString::number(total)}));
    return true;
  }
  // --by-hand: the window's pause on the terminal, then Enter; Ctrl+C is its Cancel.
  bool TurnStack(const QString &printer, const TLearnedTurn &learned, bool landscape) override {
    Q_UNUSED(printer);
    // Before the instruction shows: a Ctrl+C the moment it does is the pause's Cancel.
    const platform::TInterruptCatch catching;
    TellUser(PauseText(learned, landscape));
    TellUser(StackTurnText(TurnFor(learned, landscape)));
    if (!learned.Confirmed)
      TellUser(FirstTimeText());
    TellUser(Translate(u"Then press Enter to print the back pages, or Ctrl+C to stop."_s));
    std::string line;
    return platform::ReadInputLine(line) == platform::TLineRead::Line;
  }
  // The window's two questions on the terminal; Ctrl+C is their Cancel, which keeps nothing.
  std::optional<TBacksSeen> CheckBacks() override {
    const platform::TInterruptCatch catching;
    TellUser(Translate(u"Hold a printed sheet against the light and answer, so that "
                       "the program knows this printer's way next time."_s));
    const std::optional<bool> otherSide = AskYesNo(Translate(
        u"Are the back pages on the other side of the paper? Type %s or %s and press Enter."_s));
    if (!otherSide)
      return std::nullopt;
    const std::optional<bool> upright = AskYesNo(
        Translate(u"Do the back pages stand the same way up as the front pages? Type %s or "
                  "%s and press Enter."_s));
    if (!upright)
      return std::nullopt;
    return TBacksSeen{*otherSide, *upright};
  }

private:
  int Copies;
  bool Collate;
  bool Duplex;
};

// Qt keeps its default printer when given a name it does not know, which would print on
// another printer than the one asked for. The print system itself takes a queue's name in
// any case, and so does the program.
void UsePrinterNamed(QPrinter &printer, const QString &name) {
  const QStringList names = QPrinterInfo::availablePrinterNames();
  const auto known = std::find_if(names.cbegin(), names.cend(), [&](const QString &known) {
    return known.compare(name, Qt::CaseInsensitive) == 0;
  });
  if (known == names.cend()) {
    if (!PrintSystemAnswers())
      throw TUserError(PrintSystemUnreachableText());
    throw TUserError(FormatText(Translate(u"There is no printer named \"%s\"."_s), {name}));
  }
  printer.setPrinterName(*known);
}

} // namespace

int Export(const TStempoCartInfo &card, const TExportChoice &choice,
           const TSettingsChoice &settingsChoice) {
  return RunWithSettings(settingsChoice, [&](TSettings &settings) {
    TPrintSession session([&settings]() -> TSettings & { return settings; });
    session.SetCard(card);
    session.SetClassListFile(settingsChoice.NamesFile);
    session.Export(choice);
  });
}

int Print(const TPrintRequest &request, const TSettingsChoice &choice) {
  return RunWithSettings(choice, [&](TSettings &settings) {
    QPrinter printer(QPrinter::HighResolution);
    if (!request.Printer.isEmpty())
      UsePrinterNamed(printer, request.Printer);
    if (request.Duplex && !CanPrintTwoSided(printer))
      throw TUserError(
          FormatText(Translate(u"The printer \"%s\" cannot print on both sides of the paper."_s),
                     {printer.printerName()}));
    if (request.Paper)
      printer.setPageSize(QPageSize(*request.Paper));
    else
      UseQueuePaper(printer);
    TPrinterPaperSource paper(printer);
    TPrintSession session([&settings]() -> TSettings & { return settings; }, &paper);
    session.SetCard(request.Card);
    TPrintCommands commands(
        session, [&printer]() -> QPrinter & { return printer; }, [&] { session.DrawShownSheet(); },
        std::make_unique<TCommandLineAnswer>(request.Copies, request.Collate, request.Duplex));
    // Scripts rely on --print's job order, front and back after each other, which is right
    // for a printer with a duplex unit or a virtual printer.
    commands.SetByHand(request.Sides == TPrintSides::ByHand ? TByHand::Always : TByHand::Never);
    if (request.AlignmentSheet) {
      commands.PrintAlignmentSheet(ShiftsOf(settings));
      return;
    }
    session.DrawShownSheet();
    if (request.Sides == TPrintSides::FrontsOnly) {
      commands.PrintFront();
      // The backs follow in a second run, so the way the stack goes back in is said now.
      if (session.CanPrintBack()) {
        PrintLine(stderr,
                  Translate(u"The front pages are printed. Put the printed stack back into the "
                            "printer as follows, then print the back pages with --backs-only:"_s));
        PrintLine(stderr, StackTurnText(session.TurnForBacks(PrintQueueName(printer))));
      }
    } else if (request.Sides == TPrintSides::BacksOnly)
      commands.PrintBack();
    else
      commands.PrintAll();
  });
}
