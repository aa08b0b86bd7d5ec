// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for the start-up: a bare Qt Widgets window of the main window's size, ended at
// its first paint. Links nothing of ours.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class TBareWindow : public QWidget {
protected:
  bool event(QEvent *event) override {
    if (event->type() == QEvent::Paint && !Quitting) {
      Quitting = true;
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return QWidget::event(event);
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
