// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: draws the program's SVG icon as PNG files for the hicolor theme,
// render-icons SVG OUTPUT-FOLDER NAME SIZE..., giving OUTPUT-FOLDER/SIZExSIZE/apps/NAME.png,
// or, for the Windows program, as one icon file of every size,
// render-icons --ico SVG FILE.ico SIZE... (sizes up to 256).
// The same SVG image plugin draws the window icon, so every size looks alike.
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QtEndian>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

QImage Draw(const QString &svg, int size) {
  QImageReader reader(svg, "svg");
  reader.setScaledSize(QSize(size, size));
  const QImage image = reader.read();
  if (image.isNull())
    std::fprintf(stderr, "render-icons: cannot draw %s at %d: %s\n", qPrintable(svg), size,
                 qPrintable(reader.errorString()));
  return image;
}

template <typename T> void Append(QByteArray &bytes, T value) {
  const T little = qToLittleEndian(value);
  bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
}

// An icon file whose images are PNG files, which Windows reads since Vista: a header, one
// directory entry per image, then the images.
int WriteIco(const QString &svg, const QString &file, const QStringList &sizes) {
  QList<QByteArray> pngs;
  QList<int> sides;
  for (const QString &sizeText : sizes) {
    const int size = sizeText.toInt();
    const QImage image = Draw(svg, size);
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || size > 256 || !buffer.open(QIODevice::WriteOnly) ||
        !image.save(&buffer, "PNG"))
      return 1;
    pngs.append(png);
    sides.append(size);
  }
  QByteArray ico;
  Append<quint16>(ico, 0); // reserved
  Append<quint16>(ico, 1); // an icon, not a cursor
  Append<quint16>(ico, quint16(pngs.size()));
  quint32 offset = quint32(6 + 16 * pngs.size());
  for (qsizetype i = 0; i < pngs.size(); ++i) {
    const auto side = quint8(sides[i] == 256 ? 0 : sides[i]); // 0 stands for 256
    Append<quint8>(ico, side);
    Append<quint8>(ico, side);
    Append<quint8>(ico, 0);  // no palette
    Append<quint8>(ico, 0);  // reserved
    Append<quint16>(ico, 1); // colour planes
    Append<quint16>(ico, 32);
    Append<quint32>(ico, quint32(pngs[i].size()));
    Append<quint32>(ico, offset);
    offset += quint32(pngs[i].size());
  }
  for (const QByteArray &png : std::as_const(pngs))
    ico.append(png);
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(ico) != ico.size() || !out.flush()) {
    std::fprintf(stderr, "render-icons: cannot write %s\n", qPrintable(file));
    return 1;
  }
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() >= 5 && arguments[1] == QLatin1String("--ico"))
    return WriteIco(arguments[2], arguments[3], arguments.mid(4));
  if (arguments.size() < 5) {
    std::fputs("usage: render-icons SVG OUTPUT-FOLDER NAME SIZE...\n"
               "       render-icons --ico SVG FILE.ico SIZE...\n",
               stderr);
    return 2;
  }
  for (const QString &sizeText : arguments.mid(4)) {
    const int size = sizeText.toInt();
    const QImage image = Draw(arguments[1], size);
    const QString folder = u"%1/%2x%2/apps"_s.arg(arguments[2]).arg(size);
    const QString file = folder + u'/' + arguments[3] + u".png"_s;
    if (image.isNull() || !QDir().mkpath(folder) || !image.save(file, "PNG")) {
      std::fprintf(stderr, "render-icons: cannot make %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
