#include "shell/UCommandLine.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv) {
  // Export, --help and --version need no window; they are done before any
  // application object exists.
  if (const std::optional<int> status = RunCommandLine(argc, argv))
    return *status;
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Stempo Cards"));
  window.resize(784, 604);
  window.show();
  return app.exec();
}
