// SPDX-License-Identifier: GPL-3.0-or-later
// The program as it starts, ended once both preview panes have painted a page: the same
// main and the same libraries as StempoCards, with an observer that the program does not
// know of. A start-up function installs it when the application object is made.
#include "app/UCommandLine.h"
#include "app/UProgram.h"
#include "windows/TPrintPreview.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSet>
#include <QTimer>

namespace {

class TQuitAfterFirstPaint : public QObject {
public:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Paint)
      if (auto *pane = qobject_cast<TPrintPreview *>(watched); pane && pane->PageCount() > 0) {
        Painted.insert(pane);
        if (Painted.size() == 2)
          QTimer::singleShot(0, qApp, &QCoreApplication::quit);
      }
    return false;
  }

private:
  QSet<QObject *> Painted;
};

void WatchPanes() {
  qApp->installEventFilter(new TQuitAfterFirstPaint);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchPanes)

int main(int argc, char **argv) {
  if (const std::optional<int> status = RunCommandLine(argc, argv))
    return *status;
  return RunProgram(argc, argv);
}
