// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: draws the program's SVG icon as PNG files for the hicolor theme,
// render-icons SVG OUTPUT-FOLDER NAME SIZE..., giving OUTPUT-FOLDER/SIZExSIZE/apps/NAME.png.
// The same SVG image plugin draws the window icon, so every size looks alike.
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() < 5) {
    std::fputs("usage: render-icons SVG OUTPUT-FOLDER NAME SIZE...\n", stderr);
    return 2;
  }
  for (const QString &sizeText : arguments.mid(4)) {
    const int size = sizeText.toInt();
    QImageReader reader(arguments[1], "svg");
    reader.setScaledSize(QSize(size, size));
    const QImage image = reader.read();
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(arguments[2]).arg(size);
    const QString file = folder + u'/' + arguments[3] + QStringLiteral(".png");
    if (image.isNull() || !QDir().mkpath(folder) || !image.save(file, "PNG")) {
      std::fprintf(stderr, "render-icons: cannot make %s: %s\n", qPrintable(file),
                   qPrintable(reader.errorString()));
      return 1;
    }
  }
  return 0;
}
