// SPDX-License-Identifier: GPL-3.0-or-later
// Printing the third preset (both sides, one copy) end to end: the dialog answered,
// both jobs spooled by a private CUPS server and each checked with it.
#include "../tests/support/UCupsServer.h"

#include "layouts/UStempoCartInfo.h"
#include "print/UPrintCommands.h"
#include "print/UPrinterPaperSource.h"
#include "session/UPrintSession.h"
#include "settings/TSettings.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Times whole print runs against a CUPS server that main starts and publishes through this
// pointer. It stays null when the server or its printer could not be set up, and the benchmark
// then reports an error instead of timing anything. Otherwise each iteration prints both sides
// through the real session and commands, and the server's job count confirms the result.
TCupsServer *Server = nullptr;

class TAnswerOnce : public TPrintDialogs {
public:
  // Accepts at once and hands back the copies and collation it was offered, so no window waits for
  // a user.
  TPrintDialogAnswer ExecPrint(QPrinter &, int copies, bool collate) override {
    return {true, copies, collate};
  }
  bool ExecPrinterSetup(QPrinter &) override { return false; }
};

void PrintPreset3(benchmark::State &state) {
  if (!Server) {
    state.SkipWithError("no private CUPS server");
    return;
  }
  QTemporaryDir work;
  TSettings::TEnvironment environment;
  // The settings file lies in the temporary folder, which keeps the user's own settings out of the
  // measurement.
  environment.IniPath = work.filePath(u"StempoCards.ini"_s);
  TSettings settings(environment);
  QPrinter printer(QPrinter::HighResolution);
  TPrinterPaperSource paper(printer);
  // The session and the commands reach settings and printer by reference, so those must be
  // declared first and outlive them.
  TPrintSession session([&]() -> TSettings & { return settings; }, &paper);
  session.SetCard(PresetTable().at(2));
  session.DrawShownSheet();
  TPrintCommands commands(
      session, [&]() -> QPrinter & { return printer; }, [] {}, std::make_unique<TAnswerOnce>());
  // Jobs of earlier repetitions are still counted by the server, so only the difference is
  // checked: 10 iterations must add 20.
  const qsizetype before = Server->JobFiles().size();
  for (auto _ : state)
    commands.PrintAll();
  if (Server->JobFiles().size() - before != 2 * qsizetype(state.iterations()))
    state.SkipWithError("the server did not get two jobs per run");
}
BENCHMARK(PrintPreset3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv) {
  // A platform chosen by the caller is kept. This must be set before QApplication is made, which
  // reads it.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // The server first: libcups keeps the server a thread first talked to.
  TCupsServer server;
  if (server.Start() && server.AddPrinter(u"StempoBench"_s, true))
    Server = &server;
  else
    fprintf(stderr, "bench_printing: %s\n", qPrintable(server.Reason()));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
