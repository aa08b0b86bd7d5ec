#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Stempo Cards"));
  window.resize(784, 604);
  window.show();
  return app.exec();
}
