// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for the start-up: a bare Qt Widgets window of the main window's size, ended at
// its first paint, after which it writes the wall clock (microseconds since the epoch) on
// stdout. Links nothing of ours.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace {

class TBareWindow : public QWidget {
protected:
  bool event(QEvent *event) override {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Paint && !Quitting) {
      Quitting = true;
      std::printf("%lld\n",
                  static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count()));
      std::fflush(stdout);
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return handled;
  }

private:
  bool Quitting = false;
};

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  TBareWindow window;
  window.resize(784, 604);
  window.show();
  return QApplication::exec();
}
