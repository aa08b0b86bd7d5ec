// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for the export's whole-process time: a program that only starts an
// offscreen Qt application and writes an empty one-page PDF.
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

int main(int argc, char **argv) {
  if (argc < 2)
    return 2;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QPdfWriter writer(QString::fromLocal8Bit(argv[1]));
  QPainter painter;
  if (!painter.begin(&writer))
    return 1;
  return painter.end() ? 0 : 1;
}
