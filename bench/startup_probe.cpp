// SPDX-License-Identifier: GPL-3.0-or-later
// The program as it starts, ended once both preview panes have painted a page: the same
// main and the same libraries as StempoCards, with an observer that the program does not
// know of. A start-up function installs it when the application object is made. After that
// paint it writes the wall clock (microseconds since the epoch) on stdout.
#include "app/UCommandLine.h"
#include "app/UProgram.h"
#include "windows/TPrintPreview.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// Milliseconds since the process started (its CPU clock counts from the start too, but
// the wall clock is what a user waits): from the process's start time in /proc.
double SinceStart() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  static const double start = [] {
    double ticks = 0;
    if (FILE *stat = std::fopen("/proc/self/stat", "r")) {
      // Field 22 is the start time in clock ticks since boot; the command name (field 2)
      // holds no blank here.
      for (int field = 1; field <= 22; ++field)
        if (std::fscanf(stat, field == 22 ? "%lf" : "%*s", &ticks) < 0)
          break;
      std::fclose(stat);
    }
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
  }();
  return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6 - start;
}

// With STEMPO_PROBE_PHASES set, the moments of the start-up on stderr.
void Mark(const char *what) {
  if (qEnvironmentVariableIsSet("STEMPO_PROBE_PHASES"))
    std::fprintf(stderr, "%7.1f ms  %s\n", SinceStart(), what);
}

// The wall clock in microseconds since the epoch, as bash's EPOCHREALTIME counts.
long long NowMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

class TQuitAfterFirstPaint : public QObject {
public:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("frmStempoCard"))
      Mark("main window shown");
    if (event->type() == QEvent::Paint)
      if (auto *pane = qobject_cast<TPrintPreview *>(watched); pane && pane->PageCount() > 0) {
        // The pane paints here and now, so that the moment taken is after its page is drawn,
        // as the bare window takes it after its own paint.
        static_cast<QObject *>(pane)->event(event);
        Painted.insert(pane);
        Mark("a pane painted");
        if (Painted.size() == 2) {
          std::printf("%lld\n", NowMicroseconds());
          std::fflush(stdout);
          QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return true;
      }
    return false;
  }

private:
  QSet<QObject *> Painted;
};

void WatchPanes() {
  Mark("application object made");
  qApp->installEventFilter(new TQuitAfterFirstPaint);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchPanes)

int main(int argc, char **argv) {
  Mark("main");
  if (const std::optional<int> status = RunCommandLine(argc, argv))
    return *status;
  return RunProgram(argc, argv);
}
