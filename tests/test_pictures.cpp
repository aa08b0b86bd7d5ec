// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExifFixture.h"
#include "TestMain.h"
#include "i18n/UTranslate.h"
#include "render/UPictureReader.h"
#include "render/UPictures.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks the loading, fading and drawing of pictures, with fixtures encoded in memory or put
// together byte by byte. A fixture is written into a temporary folder that the whole class shares
// and is read back through Load, which keeps the bitmap and the messages for comparison. A loaded
// bitmap has 32 bits per pixel with its alpha; fading changes the colours and keeps that alpha,
// and stretched drawing makes the pixels opaque. Some tests load a file both silently and with
// messages, since only the messages may differ. The folder has to exist before any test writes to
// it.
QByteArray Encode(const QImage &image, const char *format, int quality = -1) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, quality);
  return bytes;
}

// Writes in place, so the array must already be long enough for the value at this offset. BMP
// numbers are little-endian, whatever the byte order of the machine.
void PutU16(QByteArray &bytes, int at, quint16 value) {
  qToLittleEndian(value, bytes.data() + at);
}
void PutU32(QByteArray &bytes, int at, quint32 value) {
  qToLittleEndian(value, bytes.data() + at);
}

// A BMP written byte by byte as other programs write it: 24 or 32 bits per pixel,
// uncompressed with the short header, or 32 bits with the long (v5) header and an
// alpha mask. The fourth byte of a 32-bit pixel is the image's alpha.
QByteArray MakeBmp(const QImage &image, int bits, bool topDown = false, bool v5 = false) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  const int infoSize = v5 ? 124 : 40;
  // BMP rows are padded to a multiple of four bytes: two 24-bit pixels take 6 bytes, and (48 + 31)
  // / 32 * 4 gives 8.
  const int stride = (argb.width() * bits + 31) / 32 * 4;
  const int dataStart = 14 + infoSize;
  // The array is made at full size and filled with zeros, so the header fields not set below and
  // the padding at the row ends are 0.
  QByteArray bytes(dataStart + stride * argb.height(), '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutU32(bytes, 2, quint32(bytes.size()));
  PutU32(bytes, 10, quint32(dataStart));
  PutU32(bytes, 14, quint32(infoSize));
  PutU32(bytes, 18, quint32(argb.width()));
  // A negative height marks a file whose first row is the top one. The conversion to quint32 keeps
  // the bits of the negative number.
  PutU32(bytes, 22, quint32(topDown ? -argb.height() : argb.height()));
  PutU16(bytes, 26, 1);
  PutU16(bytes, 28, quint16(bits));
  PutU32(bytes, 30, v5 ? 3 : 0);
  if (v5) {
    // The masks describe the byte order the pixel loop writes: blue, green, red, alpha from the
    // lowest byte up.
    PutU32(bytes, 54, 0x00FF0000);
    PutU32(bytes, 58, 0x0000FF00);
    PutU32(bytes, 62, 0x000000FF);
    PutU32(bytes, 66, 0xFF000000);
    PutU32(bytes, 70, 0x73524742); // sRGB
  }
  for (int row = 0; row < argb.height(); ++row) {
    // A file stored from the bottom up begins with the last row of the picture: with two rows,
    // file row 0 holds y = 1.
    const int y = topDown ? row : argb.height() - 1 - row;
    char *out = bytes.data() + dataStart + row * stride;
    for (int x = 0; x < argb.width(); ++x) {
      const QRgb p = argb.pixel(x, y);
      *out++ = char(qBlue(p));
      *out++ = char(qGreen(p));
      *out++ = char(qRed(p));
      if (bits == 32)
        *out++ = char(qAlpha(p));
    }
  }
  return bytes;
}

// Only the headers of a 32-bit BMP that declares the given size.
QByteArray BmpHeader(int width, int height) {
  // A file of one pixel has 54 bytes of headers and 4 bytes of pixel data. The cut removes the
  // pixel, so the image's unset content does not matter.
  QByteArray bytes = MakeBmp(QImage(1, 1, QImage::Format_ARGB32), 32).left(54);
  PutU32(bytes, 18, quint32(width));
  PutU32(bytes, 22, quint32(height));
  return bytes;
}

// 2 × 2, 8 bits run-length coded with two colours: top row red, blue; bottom row blue, blue.
QByteArray MakeRle8Bmp() {
  const QByteArray data = QByteArray::fromHex("0201"     // bottom row: two pixels of colour 1
                                              "0000"     // end of line
                                              "01000101" // top row: colour 0, then colour 1
                                              "0000"     // end of line
                                              "0001");   // end of bitmap
  QByteArray bytes(14 + 40 + 8, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  // The colour table ends at 14 + 40 + 8 = 62, the present size of the array. The pixel data are
  // appended there at the end, so this must be read before they are added.
  PutU32(bytes, 10, quint32(bytes.size()));
  PutU32(bytes, 14, 40);
  PutU32(bytes, 18, 2);
  PutU32(bytes, 22, 2);
  PutU16(bytes, 26, 1);
  PutU16(bytes, 28, 8);
  PutU32(bytes, 30, 1);
  PutU32(bytes, 46, 2);
  PutU32(bytes, 54, 0x00FF0000); // colour 0: red (blue, green, red, 0)
  PutU32(bytes, 58, 0x000000FF); // colour 1: blue
  return bytes + data;
}

// The checksum of PNG chunks, taken bit by bit from the lowest bit. Subtracting that bit from 0
// gives a mask of all ones or all zeros, so the constant is mixed in only when the bit is set.
quint32 Crc32(const QByteArray &bytes) {
  quint32 crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= uchar(c);
    for (int k = 0; k < 8; ++k)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A real small PNG whose header then declares another size (with a valid checksum).
QByteArray PngDeclaring(int width, int height) {
  QByteArray bytes = Encode(QImage(4, 4, QImage::Format_RGB32), "png");
  // The header chunk has its type at 12, its 13 bytes of data from 16 and its checksum at 29. The
  // checksum covers type and data, 17 bytes from 12, so it has to be computed after both sizes are
  // in place. With the old one a reader could reject the header as damaged instead of looking at
  // the size.
  qToBigEndian(quint32(width), bytes.data() + 16);
  qToBigEndian(quint32(height), bytes.data() + 20);
  qToBigEndian(Crc32(bytes.mid(12, 17)), bytes.data() + 29);
  return bytes;
}

// A real small JPEG whose frame header then declares another size.
QByteArray JpegDeclaring(int width, int height) {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::gray);
  QByteArray bytes = Encode(image, "jpeg");
  // The marker FFC0 opens the frame header. Two bytes of marker, two of length and one of sample
  // precision come before the height at 5, and the width follows at 7, both big-endian. Without
  // the marker the result is empty.
  const qsizetype frame = bytes.indexOf(QByteArray::fromHex("FFC0"));
  if (frame < 0)
    return {};
  qToBigEndian(quint16(height), bytes.data() + frame + 5);
  qToBigEndian(quint16(width), bytes.data() + frame + 7);
  return bytes;
}

QImage Sample() {
  // Flat blocks of colour as large as JPEG's colour blocks, so that JPEG keeps them close.
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(qRgba(200, 40, 40, 255));
  QPainter painter(&image);
  painter.fillRect(16, 0, 16, 16, QColor(20, 180, 60));
  painter.fillRect(0, 16, 16, 16, QColor(30, 30, 220));
  painter.fillRect(16, 16, 16, 16, Qt::white);
  return image;
}

// Grey blocks: no colour for JPEG to blur across block edges.
QImage Greys() {
  QImage image = Sample();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // The grey goes into all three channels, and qRgb sets the alpha to 255, so the picture
      // stays opaque.
      const int grey = qGray(image.pixel(x, y));
      image.setPixel(x, y, qRgb(grey, grey, grey));
    }
  return image;
}

// Pixels that do not compress, so that most of a JPEG is picture data.
QImage Noise() {
  QImage image(64, 64, QImage::Format_RGB32);
  // The fixed start value gives the same picture on each run, so a file cut at a given share of
  // its length ends at the same place. The lowest 8 bits of the state are dropped, as they repeat
  // after a few steps in this kind of generator.
  quint32 state = 12345;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      state = state * 1664525u + 1013904223u;
      image.setPixel(x, y, state >> 8);
    }
  return image;
}

// Needs four values, taken row by row: {0, 1, 128, 255} puts 0 and 1 in the top row and 128 and
// 255 below. The format does not multiply colours by the alpha, so a pixel with alpha 0 still has
// its colour bytes.
QImage WithAlphas(const QList<int> &alphas) {
  QImage image(2, 2, QImage::Format_ARGB32);
  const QList<QRgb> colours = {qRgb(10, 20, 30), qRgb(200, 100, 50), qRgb(0, 0, 0),
                               qRgb(255, 255, 255)};
  for (int i = 0; i < 4; ++i)
    image.setPixel(i % 2, i / 2, (colours[i] & 0x00FFFFFFu) | (quint32(alphas[i]) << 24));
  return image;
}

// What one load left behind. Without a bitmap the picture was refused, and the messages, in the
// order they came, tell a silent refusal from an explained one.
struct TLoadResult {
  std::optional<TBitmap32> Bitmap;
  QStringList Messages;
};

// Passes a report function that adds each message to the result, so a test can compare the exact
// texts and their number.
TLoadResult Load(const QString &path, bool showErrors) {
  TLoadResult result;
  result.Bitmap = LoadPictureAsBitmap(
      path, showErrors, [&result](const QString &message) { result.Messages << message; });
  return result;
}

} // namespace

class TestPictures : public QObject {
  Q_OBJECT
  QTemporaryDir Dir;

  // A name used before is overwritten. A failed write aborts the whole run, because a missing
  // fixture could otherwise pass for a refused picture. The file is closed when the method
  // returns, so the loader finds all the bytes.
  QString Write(const QString &name, const QByteArray &bytes) {
    const QString path = Dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
      qFatal("cannot write the fixture %s", qPrintable(path));
    return path;
  }

private Q_SLOTS:
  // Qt Test calls this method before the tests and runs none of them if it fails.
  void initTestCase() { QVERIFY(Dir.isValid()); }

  void opacityTable_data() {
    QTest::addColumn<int>("opacity");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<QList<int>>("results"); // for channels 0, 128, 255
    // Colours fade towards 254, not 255: even at full opacity 255 becomes 254 and 128 becomes 127,
    // while 0 stays 0.
    QTest::newRow("100%, alpha 255") << 255 << 255 << QList<int>{0, 127, 254};
    QTest::newRow("100%, alpha 128") << 255 << 128 << QList<int>{127, 191, 254};
    QTest::newRow("50%, alpha 255") << 127 << 255 << QList<int>{128, 191, 254};
    // Alpha and opacity work together. At half of each, black keeps about a quarter of its weight,
    // and three quarters of 254 is 190.5, which the table gives as 191.
    QTest::newRow("50%, alpha 128") << 127 << 128 << QList<int>{191, 222, 254};
    QTest::newRow("25%, alpha 255") << 63 << 255 << QList<int>{192, 223, 254};
    QTest::newRow("25%, alpha 128") << 63 << 128 << QList<int>{223, 238, 254};
    QTest::newRow("0%, alpha 255") << 0 << 255 << QList<int>{254, 254, 254};
    QTest::newRow("0%, alpha 128") << 0 << 128 << QList<int>{254, 254, 254};
  }
  void opacityTable() {
    QFETCH(int, opacity);
    QFETCH(int, alpha);
    QFETCH(QList<int>, results);
    // Blue 0, green 128, red 255 in one pixel: each channel follows its own value.
    TBitmap32 bitmap(3, 1, QImage::Format_ARGB32);
    bitmap.fill(Qt::transparent);
    bitmap.setPixel(1, 0, qRgba(255, 128, 0, alpha));
    ApplyOpacity(bitmap, quint8(opacity));
    const QRgb p = bitmap.pixel(1, 0);
    QCOMPARE(qBlue(p), results[0]);
    QCOMPARE(qGreen(p), results[1]);
    QCOMPARE(qRed(p), results[2]);
    // Only the colours fade. The alpha has a share in the result but is itself left as it was.
    QCOMPARE(qAlpha(p), alpha);
    QCOMPARE(bitmap.pixel(0, 0), qRgba(254, 254, 254, 0)); // alpha 0 always fades away
  }

  // The worked values in every lane of a row whose odd width leaves a remainder after any
  // vector width: each pixel mixes the channel values 0, 128 and 255 and has alpha 255, 128
  // or 0, and each channel must come out as the table says for its own value.
  void opacityTableInEveryLane_data() {
    QTest::addColumn<int>("opacity");
    QTest::addColumn<QList<int>>("alpha255"); // results for channels 0, 128, 255
    QTest::addColumn<QList<int>>("alpha128");
    QTest::newRow("100%") << 255 << QList<int>{0, 127, 254} << QList<int>{127, 191, 254};
    QTest::newRow("50%") << 127 << QList<int>{128, 191, 254} << QList<int>{191, 222, 254};
    QTest::newRow("25%") << 63 << QList<int>{192, 223, 254} << QList<int>{223, 238, 254};
    QTest::newRow("0%") << 0 << QList<int>{254, 254, 254} << QList<int>{254, 254, 254};
  }
  void opacityTableInEveryLane() {
    QFETCH(int, opacity);
    QFETCH(QList<int>, alpha255);
    QFETCH(QList<int>, alpha128);
    const int channels[] = {0, 128, 255};
    const int alphas[] = {255, 128, 0};
    const auto expected = [&](int alpha, int channel) {
      // Chooses the table row by the alpha and the entry by the channel value. Alpha 0 needs no
      // row, since the result is 254 for each channel.
      const QList<int> &row = alpha == 255 ? alpha255 : alpha128;
      return alpha == 0 ? 254 : row[channel == 0 ? 0 : channel == 128 ? 1 : 2];
    };
    // 81 kinds of pixel in rows of 257: each kind lands in every lane of the loop.
    TBitmap32 bitmap(257, 81, QImage::Format_ARGB32);
    for (int y = 0; y < bitmap.height(); ++y)
      for (int x = 0; x < bitmap.width(); ++x) {
        // The number is read as four digits to base 3. Kind 32 has red 255, green 128, blue 0 and
        // alpha 128: 32 % 3 = 2, 10 % 3 = 1, 3 % 3 = 0 and 32 / 27 = 1. Each row starts one kind
        // further on, so over the 81 rows a column meets each kind once.
        const int kind = (x + y) % 81;
        bitmap.setPixel(x, y,
                        qRgba(channels[kind % 3], channels[kind / 3 % 3], channels[kind / 9 % 3],
                              alphas[kind / 27]));
      }
    // ApplyOpacity changes the bitmap in place, so the pixels are kept here to look up what each
    // one should become.
    const TBitmap32 source = bitmap.copy();
    ApplyOpacity(bitmap, quint8(opacity));
    for (int y = 0; y < bitmap.height(); ++y)
      for (int x = 0; x < bitmap.width(); ++x) {
        const QRgb in = source.pixel(x, y);
        const QRgb out = bitmap.pixel(x, y);
        const int a = qAlpha(in);
        const QRgb want =
            qRgba(expected(a, qRed(in)), expected(a, qGreen(in)), expected(a, qBlue(in)), a);
        if (out != want)
          QFAIL(qPrintable(u"pixel (%1, %2) %3: got %4, want %5"_s.arg(x)
                               .arg(y)
                               .arg(in, 8, 16)
                               .arg(out, 8, 16)
                               .arg(want, 8, 16)));
      }
  }

  void otherFormatsBecome32Bit_data() {
    QTest::addColumn<int>("format");
    QTest::newRow("RGB888") << int(QImage::Format_RGB888);
    QTest::newRow("RGB32") << int(QImage::Format_RGB32);
    // The sample is fully opaque, so its colours are the same in premultiplied form and no
    // rounding gets into the comparison.
    QTest::newRow("premultiplied") << int(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("Indexed8") << int(QImage::Format_Indexed8);
  }
  void otherFormatsBecome32Bit() {
    QFETCH(int, format);
    const QImage sample = Sample().convertToFormat(QImage::Format(format));
    TBitmap32 faded = sample;
    ApplyOpacity(faded, 127);
    QCOMPARE(faded.format(), QImage::Format_ARGB32);
    TBitmap32 half = sample;
    // SetAlpha replaces the alpha of each pixel and leaves the colour bytes alone. The loop below
    // checks both parts at once.
    SetAlpha(half, 77);
    QCOMPARE(half.format(), QImage::Format_ARGB32);
    // The same pixels as the picture converted first.
    const QImage opaque = sample.convertToFormat(QImage::Format_ARGB32);
    TBitmap32 fadedOpaque = opaque;
    ApplyOpacity(fadedOpaque, 127);
    QCOMPARE(faded, fadedOpaque);
    for (int y = 0; y < opaque.height(); ++y)
      for (int x = 0; x < opaque.width(); ++x)
        QCOMPARE(half.pixel(x, y), (opaque.pixel(x, y) & 0x00FFFFFFu) | (77u << 24));
  }

  void loads_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("expected"); // in QImage::Format_ARGB32
    QTest::addColumn<int>("tolerance");   // per colour channel; alpha is exact
    const QImage sample = Sample();
    const QImage alphas = WithAlphas({0, 1, 128, 255});
    const QImage zero = WithAlphas({0, 0, 0, 0});
    QImage rle(2, 2, QImage::Format_ARGB32);
    rle.setPixel(0, 0, qRgb(255, 0, 0));
    rle.setPixel(1, 0, qRgb(0, 0, 255));
    rle.setPixel(0, 1, qRgb(0, 0, 255));
    rle.setPixel(1, 1, qRgb(0, 0, 255));
    QImage translucent = sample;
    // Alpha 128, 0 and 1, each with a full colour. The colour under alpha 0 has to come back too,
    // which a detour through a premultiplied format would lose.
    translucent.setPixel(0, 0, qRgba(255, 0, 0, 128));
    translucent.setPixel(1, 0, qRgba(0, 255, 0, 0));
    translucent.setPixel(2, 0, qRgba(0, 0, 255, 1));

    // A 24-bit file has no room for alpha, so each pixel must come back opaque, although the image
    // it was made from has alphas from 0 to 255.
    QTest::newRow("24-bit bmp is opaque")
        << "a.bmp" << MakeBmp(alphas, 24) << WithAlphas({255, 255, 255, 255}) << 0;
    // The fourth byte counts even when it is 0 in all pixels. A reader that took it for an unused
    // byte would make the picture opaque.
    QTest::newRow("32-bit bmp keeps zero alpha") << "b.bmp" << MakeBmp(zero, 32) << zero << 0;
    QTest::newRow("32-bit bmp keeps each alpha") << "c.bmp" << MakeBmp(alphas, 32) << alphas << 0;
    QTest::newRow("32-bit top-down bmp") << "d.bmp" << MakeBmp(alphas, 32, true) << alphas << 0;
    QTest::newRow("32-bit bmp, long header")
        << "e.bmp" << MakeBmp(alphas, 32, false, true) << alphas << 0;
    QTest::newRow("run-length coded bmp") << "f.bmp" << MakeRle8Bmp() << rle << 0;
    QTest::newRow("png without alpha")
        << "g.png" << Encode(sample.convertToFormat(QImage::Format_RGB32), "png") << sample << 0;
    QTest::newRow("png with alpha") << "h.png" << Encode(translucent, "png") << translucent << 0;
    // JPEG loses a little even at high quality, so each channel may be off by 4. The alpha must
    // still be exactly 255.
    QTest::newRow("jpeg is opaque") << "i.jpg" << Encode(Greys(), "jpeg", 95) << Greys() << 4;
    QTest::newRow("jpeg, long extension")
        << "j.jpeg" << Encode(Greys(), "jpeg", 95) << Greys() << 4;
    QTest::newRow("extension in capitals") << "K.PNG" << Encode(sample, "png") << sample << 0;
    // Every kind of PNG comes out as the image reader's own conversion makes it.
    const auto asQtReads = [](const QImage &image) {
      return image.convertToFormat(QImage::Format_ARGB32);
    };
    const QImage grey = sample.convertToFormat(QImage::Format_Grayscale8);
    QTest::newRow("grey png") << "l.png" << Encode(grey, "png") << asQtReads(grey) << 0;
    const QImage palette = translucent.convertToFormat(QImage::Format_Indexed8);
    QTest::newRow("palette png with transparency")
        << "m.png" << Encode(palette, "png") << asQtReads(palette) << 0;
    QImage deep(5, 2, QImage::Format_RGBA64);
    // The factors keep all channels within 16 bits up to i = 9, where red is 9 * 6553 + 128 =
    // 59105. The low bytes differ from pixel to pixel, so a different way of cutting 16 bits down
    // to 8 would show.
    for (int i = 0; i < 10; ++i)
      deep.setPixelColor(i % 5, i / 5,
                         QColor::fromRgba64(quint16(i * 6553 + 128), quint16(65535 - i * 4099),
                                            quint16(i * 257 + 127), quint16(i * 7000 + 3)));
    QTest::newRow("16-bit png with alpha")
        << "n.png" << Encode(deep, "png") << asQtReads(deep) << 0;
  }
  void loads() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, expected);
    QFETCH(int, tolerance);
    const QString path = Write(name, bytes);
    // A picture that loads must give no message in either mode, and the same pixels in both.
    for (const bool showErrors : {false, true}) {
      const TLoadResult result = Load(path, showErrors);
      QCOMPARE(result.Messages, QStringList());
      QVERIFY(result.Bitmap.has_value());
      const TBitmap32 &bitmap = *result.Bitmap;
      QCOMPARE(bitmap.format(), QImage::Format_ARGB32);
      QCOMPARE(bitmap.size(), expected.size());
      for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
          const QRgb got = bitmap.pixel(x, y);
          const QRgb want = expected.pixel(x, y);
          const bool close = qAbs(qRed(got) - qRed(want)) <= tolerance &&
                             qAbs(qGreen(got) - qGreen(want)) <= tolerance &&
                             qAbs(qBlue(got) - qBlue(want)) <= tolerance;
          QVERIFY2(
              close && qAlpha(got) == qAlpha(want),
              qPrintable(
                  u"(%1, %2): got %3, want %4"_s.arg(x).arg(y).arg(got, 8, 16).arg(want, 8, 16)));
        }
    }
  }

  void fadedPictures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("opacity");
    QTest::addColumn<QList<int>>("channels"); // leftmost and rightmost pixel of the top row
    // Black and white in separate 8 × 8 blocks, so that JPEG keeps them exact.
    QImage blackWhite(16, 8, QImage::Format_RGB32);
    blackWhite.fill(Qt::white);
    // The unnamed painter ends with this statement, so the drawing is finished before the image is
    // encoded.
    QPainter(&blackWhite).fillRect(0, 0, 8, 8, Qt::black);
    const QByteArray zeroAlpha = MakeBmp(WithAlphas({0, 0, 0, 0}), 32);
    QTest::newRow("24-bit bmp at 50%")
        << "fa.bmp" << MakeBmp(blackWhite, 24) << 127 << QList<int>{128, 254};
    QTest::newRow("jpeg at 50%") << "fb.jpg" << Encode(blackWhite, "jpeg", 100) << 127
                                 << QList<int>{128, 254};
    for (const int opacity : {255, 127, 1, 0})
      QTest::addRow("32-bit bmp, alpha 0, opacity %d", opacity)
          << u"fc%1.bmp"_s.arg(opacity) << zeroAlpha << opacity << QList<int>{254, 254};
  }
  void fadedPictures() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, opacity);
    QFETCH(QList<int>, channels);
    auto bitmap = LoadPictureAsBitmap(Write(name, bytes), true);
    QVERIFY(bitmap.has_value());
    ApplyOpacity(*bitmap, quint8(opacity));
    for (int i = 0; i < 2; ++i) {
      // Gives column 0 for the first value and the last column for the second: 0 and 15 in the
      // picture of 16 pixels, 0 and 1 in that of two.
      const QRgb p = bitmap->pixel(i * (bitmap->width() - 1), 0);
      QCOMPARE(qRed(p), channels[i]);
      QCOMPARE(qGreen(p), channels[i]);
      QCOMPARE(qBlue(p), channels[i]);
    }
  }

  void refused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Empty: none, even when errors are shown; %s stands for the file's name.
    QTest::addColumn<QString>("message");
    const QByteArray png = Encode(Sample(), "png");
    const QByteArray jpeg = Encode(Sample(), "jpeg");
    const QByteArray noisyJpeg = Encode(Noise(), "jpeg", 90);
    const QByteArray bmp24 = MakeBmp(Sample(), 24);
    const QByteArray bmp32 = MakeBmp(Sample(), 32);
    const QString incomplete = u"The picture file is damaged or incomplete."_s;
    const QString unreadable =
        u"The picture file %s is damaged or is not the kind of picture its extension names."_s;
    // Builds the expected text with the size in it, so a test also fails when width and height are
    // swapped in the message.
    const auto tooLarge = [](int w, int h) {
      return u"The picture is too large (%1 × %2 pixels); use a picture of at "
             "most 24 megapixels."_s.arg(w)
                 .arg(h);
    };
    QByteArray rleCut = MakeRle8Bmp();
    // The coded data are 12 bytes long. The 4 that remain hold the bottom row and its end of line,
    // so the top row and the end mark are missing.
    rleCut.chop(8);

    QTest::newRow("gif") << "a.gif" << Encode(Sample(), "gif")
                         << "Unknown picture file extension (.gif)";
    // The name decides before the content is looked at: a sound PNG does not load as .GIF. The
    // message gives the extension in the letters of the name.
    QTest::newRow("GIF") << "b.GIF" << png << "Unknown picture file extension (.GIF)";
    QTest::newRow("no extension") << "picture" << png << "Unknown picture file extension (.)";
    // These extensions are refused without a message even when errors are shown, which the empty
    // text stands for. The content is a sound PNG, so the name is the only reason.
    for (const char *extension : {"ico", "wmf", "emf", "tif", "tiff", "TIF"})
      QTest::addRow("%s", extension) << u"c.%1"_s.arg(QLatin1String(extension)) << png << QString();
    QTest::newRow("empty png") << "d.png" << QByteArray() << unreadable;
    QTest::newRow("empty jpeg") << "e.jpg" << QByteArray() << unreadable;
    QTest::newRow("empty bmp") << "f.bmp" << QByteArray() << unreadable;
    QTest::newRow("truncated png") << "g.png" << png.left(png.size() / 2) << unreadable;
    // The noise compresses badly, so three quarters of the file reach well into the picture data
    // with the headers whole. That counts as incomplete, while the 200 bytes of the next row give
    // the other message.
    QTest::newRow("truncated jpeg")
        << "h.jpg" << noisyJpeg.left(noisyJpeg.size() * 3 / 4) << incomplete;
    QTest::newRow("jpeg header only") << "i.jpg" << jpeg.left(200) << unreadable;
    // One missing byte is enough. The rest of the picture must not be handed out as if it were
    // complete.
    QTest::newRow("truncated 24-bit bmp") << "j.bmp" << bmp24.left(bmp24.size() - 1) << incomplete;
    QTest::newRow("truncated 32-bit bmp") << "k.bmp" << bmp32.left(bmp32.size() / 2) << incomplete;
    QTest::newRow("truncated run-length bmp") << "l.bmp" << rleCut << incomplete;
    QTest::newRow("png named jpg") << "m.jpg" << png << unreadable;
    QTest::newRow("jpeg named bmp") << "n.bmp" << jpeg << unreadable;
    QTest::newRow("bmp named png") << "o.png" << bmp24 << unreadable;
    QTest::newRow("text named png")
        << "p.png" << QByteArray("not a picture at all\n") << unreadable;
    QTest::newRow("bmp declaring 30000 × 30000")
        << "q.bmp" << BmpHeader(30000, 30000) << tooLarge(30000, 30000);
    QTest::newRow("png declaring 30000 × 30000")
        << "r.png" << PngDeclaring(30000, 30000) << tooLarge(30000, 30000);
    QTest::newRow("jpeg declaring 30000 × 30000")
        << "s.jpg" << JpegDeclaring(30000, 30000) << tooLarge(30000, 30000);
    // 6000 × 4100 is 24.6 million pixels. The next row is closer to the limit: 6016 × 4000 is
    // 24,064,000, which is over 24 million but under 24 × 1048576 = 25,165,824.
    QTest::newRow("bmp declaring 6000 × 4100")
        << "t.bmp" << BmpHeader(6000, 4100) << tooLarge(6000, 4100);
    // The limit is what the message says: 24 megapixels, not 24 MiB of pixels.
    QTest::newRow("bmp declaring 6016 × 4000")
        << "t2.bmp" << BmpHeader(6016, 4000) << tooLarge(6016, 4000);
    // A real picture, small as a file: its size is the reason, not a broken file.
    QImage huge(20000, 20000, QImage::Format_Mono);
    // At one bit per pixel the 400 million pixels take 50 MB of memory, and a single colour
    // compresses to a small file.
    huge.fill(0);
    QTest::newRow("real 20000 × 20000 png")
        << "v.png" << Encode(huge, "png") << tooLarge(20000, 20000);
    // The size as the picture shows, turned by its EXIF orientation.
    QTest::newRow("jpeg declaring 30000 × 20000, turned")
        << "w.jpg" << WithOrientation(JpegDeclaring(30000, 20000), 6) << tooLarge(20000, 30000);
    // 24 megapixels are allowed: this one fails only because its pixels are missing.
    QTest::newRow("bmp declaring 6000 × 4000") << "u.bmp" << BmpHeader(6000, 4000) << incomplete;
  }
  void refused() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString path = Write(name, bytes);
    // Puts the path into messages that name the file, with the platform's own separators.
    message = FormatText(message, {QDir::toNativeSeparators(path)});
    // The limit is one setting of Qt for the whole process. It has to be the same after a refusal
    // as before, or later image reads elsewhere in the program would behave differently.
    const int limit = QImageReader::allocationLimit();
    for (const bool showErrors : {false, true}) {
      const TLoadResult result = Load(path, showErrors);
      QVERIFY(!result.Bitmap.has_value());
      // Comparing whole lists also catches a message that is given twice, or one that appears
      // although errors are not to be shown.
      QCOMPARE(result.Messages,
               showErrors && !message.isEmpty() ? QStringList{message} : QStringList());
    }
    QCOMPARE(QImageReader::allocationLimit(), limit);
  }

  void missingFilesAreSilent_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("no such file") << Dir.filePath(u"missing.png"_s);
    QTest::newRow("directory") << Dir.filePath(u"folder.png"_s);
    QTest::newRow("wildcard") << Dir.filePath(u"*.png"_s);
    QTest::newRow("empty name") << QString();
  }
  void missingFilesAreSilent() {
    QFETCH(QString, path);
    // Makes a folder whose name looks like a picture's. The call also succeeds when the folder is
    // already there, so it can run again for each row.
    QVERIFY(QDir(Dir.path()).mkpath(u"folder.png"_s));
    // Gives the pattern *.png a file it could match. If the name were treated as a pattern, the
    // load would find this picture and the test would fail.
    Write(u"present.png"_s, Encode(Sample(), "png"));
    const TLoadResult result = Load(path, true);
    QVERIFY(!result.Bitmap.has_value());
    QCOMPARE(result.Messages, QStringList());
  }

#ifdef Q_OS_UNIX
  // Only a regular file is read, and at once: a pipe would block the open for ever.
  void onlyRegularFilesAreRead_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("target"); // what the name links to; empty: a pipe
    // The names in this table all have picture extensions, so a refusal comes from the kind of
    // file behind the name and not from the name itself.
    QTest::newRow("pipe") << "fifo.png" << QString();
    QTest::newRow("device") << "zero.png"
                            << "device";
    // The system reports such a file as regular with length 0, although reading it gives text. A
    // check of the file type alone would let it through.
    QTest::newRow("/proc file") << "status.jpg"
                                << "/proc/self/status";
  }
  void onlyRegularFilesAreRead() {
    QFETCH(QString, name);
    QFETCH(QString, target);
    const QString path = Dir.filePath(name);
    if (target == u"device") {
      // A device of the test's own, linked to: the null device's numbers, in the test's folder.
      STEMPO_REQUIRE_ROOT("making a device node");
      target = Dir.filePath(u"device"_s);
      QCOMPARE(::mknod(QFile::encodeName(target).constData(), S_IFCHR | 0600, makedev(1, 3)), 0);
    }
    if (target.isEmpty())
      QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else
      QVERIFY(QFile::link(target, path));
    QCOMPARE(Load(path, false).Messages, QStringList());
    const TLoadResult result = Load(path, true);
    QVERIFY(!result.Bitmap.has_value());
    QCOMPARE(result.Messages, QStringList{u"The picture file cannot be read."_s});
  }
#endif

  // A camera stores a portrait photo as it took it and says in its EXIF data how to turn
  // it; the picture loads turned as a photo viewer shows it.
  void exifOrientation_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    // The colours at the centres of the top left, top right, bottom left and bottom right
    // quadrants; as stored: red, green above, blue, white below.
    QTest::addColumn<QList<QColor>>("quadrants");
    const QByteArray jpeg = JpegOf(QuadrantPicture());
    const QColor r = Qt::red, g = Qt::green, b = Qt::blue, w = Qt::white;
    // Orientations 5 to 8 turn or mirror the picture across a diagonal, so width and height change
    // places.
    const QSize wide(64, 32), tall(32, 64);
    QTest::newRow("no EXIF") << jpeg << wide << QList<QColor>{r, g, b, w};
    QTest::newRow("1 as stored") << WithOrientation(jpeg, 1) << wide << QList<QColor>{r, g, b, w};
    QTest::newRow("2 mirrored") << WithOrientation(jpeg, 2) << wide << QList<QColor>{g, r, w, b};
    QTest::newRow("3 upside down") << WithOrientation(jpeg, 3) << wide << QList<QColor>{w, b, g, r};
    QTest::newRow("4 mirrored upside down")
        << WithOrientation(jpeg, 4) << wide << QList<QColor>{b, w, r, g};
    QTest::newRow("5 mirrored across the diagonal")
        << WithOrientation(jpeg, 5) << tall << QList<QColor>{r, b, g, w};
    // Turning right brings the stored bottom left, blue, to the top left and the stored top left,
    // red, to the top right. White and green follow below.
    QTest::newRow("6 turned right (portrait phone photo)")
        << WithOrientation(jpeg, 6) << tall << QList<QColor>{b, r, w, g};
    QTest::newRow("7 mirrored across the other diagonal")
        << WithOrientation(jpeg, 7) << tall << QList<QColor>{w, g, b, r};
    QTest::newRow("8 turned left") << WithOrientation(jpeg, 8) << tall << QList<QColor>{g, w, r, b};
    QTest::newRow("6 in Motorola byte order")
        << WithOrientation(jpeg, 6, true) << tall << QList<QColor>{b, r, w, g};
  }
  void exifOrientation() {
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QList<QColor>, quadrants);
    // The first character of the row's name goes into the file name. The two rows that start with
    // 6 share a file, which Write replaces each time.
    const TLoadResult result =
        Load(Write(u"exif-%1.jpg"_s.arg(QTest::currentDataTag()[0]), bytes), true);
    QCOMPARE(result.Messages, QStringList());
    QVERIFY(result.Bitmap.has_value());
    QCOMPARE(result.Bitmap->size(), size);
    for (int i = 0; i < 4; ++i) {
      // The factors are 1 or 3, so the points lie at a quarter or three quarters of each side:
      // quadrant 1 of a 64 × 32 picture is read at (48, 8), far from the edges where JPEG mixes
      // colours.
      const QColor got = result.Bitmap->pixelColor((i % 2 * 2 + 1) * size.width() / 4,
                                                   (i / 2 * 2 + 1) * size.height() / 4);
      QVERIFY2(CloseColour(got, quadrants[i]),
               qPrintable(
                   u"quadrant %1: got %2, want %3"_s.arg(i).arg(got.name(), quadrants[i].name())));
    }
  }

  // A file may go on past its picture with anything: here gigabytes of zeros (a sparse
  // file, which costs no disk). The picture loads as it does alone, or is refused as it is
  // alone, without the rest of the file being read.
  void fileGoingOnPastThePicture_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("loads");
    const QByteArray noisyJpeg = Encode(Noise(), "jpeg", 90);
    const QByteArray png = Encode(Sample(), "png");
    QTest::newRow("jpeg") << "a.jpg" << Encode(Sample(), "jpeg", 95) << true;
    QTest::newRow("turned jpeg") << "b.jpg" << WithOrientation(JpegOf(QuadrantPicture()), 6)
                                 << true;
    QTest::newRow("png") << "c.png" << png << true;
    QTest::newRow("24-bit bmp") << "d.bmp" << MakeBmp(Sample(), 24) << true;
    QTest::newRow("32-bit bmp") << "e.bmp" << MakeBmp(WithAlphas({0, 1, 128, 255}), 32) << true;
    QTest::newRow("run-length coded bmp") << "f.bmp" << MakeRle8Bmp() << true;
    QTest::newRow("truncated jpeg") << "g.jpg" << noisyJpeg.left(noisyJpeg.size() * 3 / 4) << false;
    QTest::newRow("truncated png") << "h.png" << png.left(png.size() / 2) << false;
  }
  void fileGoingOnPastThePicture() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loads);
    // The file without anything after it sets the standard. Its bitmap, or its refusal and
    // message, is what the long file has to repeat.
    const TLoadResult alone = Load(Write(name, bytes), true);
    QCOMPARE(alone.Bitmap.has_value(), loads);
    // A refusal has to come with a message and a loaded picture without one.
    QCOMPARE(alone.Messages.isEmpty(), loads);
    const QString longName = u"long-"_s + name;
    const QString path = Write(longName, bytes);
    {
      QFile file(path);
      // Adds 4 GiB behind the picture without writing them. The inner block closes the file before
      // it is loaded.
      QVERIFY(file.resize(bytes.size() + (qint64(4) << 30)));
    }
    const TLoadResult result = Load(path, true);
    QCOMPARE(result.Bitmap.has_value(), alone.Bitmap.has_value());
    if (alone.Bitmap)
      QCOMPARE(*result.Bitmap, *alone.Bitmap);
    QStringList messages = result.Messages;
    // The message can contain the path, and only the file name differs between the two loads, so
    // it is changed back before the texts are compared.
    messages.replaceInStrings(longName, name);
    QCOMPARE(messages, alone.Messages);
  }

  void photoOf24MegapixelsLoads() {
    QImage photo(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
      // Writes whole rows of 32-bit pixels directly, which is far quicker than a setPixel call for
      // each of 24 million pixels.
      auto *row = reinterpret_cast<quint32 *>(photo.scanLine(y));
      for (int x = 0; x < photo.width(); ++x)
        row[x] = qRgb(x & 255, y & 255, 128);
    }
    const QString path = Write(u"photo.jpg"_s, Encode(photo, "jpeg", 50));
    // Releases the 96 MB of the source before the load, so that the two large pictures are not in
    // memory together.
    photo = QImage();
    const TLoadResult result = Load(path, true);
    QCOMPARE(result.Messages, QStringList());
    QVERIFY(result.Bitmap.has_value());
    QCOMPARE(result.Bitmap->size(), QSize(6000, 4000));
    QCOMPARE(result.Bitmap->format(), QImage::Format_ARGB32);
    // Looks at the five rows 0, 999, 1998, 2997 and 3996, each over its full width, to keep the
    // test short.
    for (int y = 0; y < 4000; y += 999) {
      const auto *row = reinterpret_cast<const quint32 *>(result.Bitmap->constScanLine(y));
      for (int x = 0; x < 6000; ++x)
        QCOMPARE(row[x] >> 24, 255u);
    }
  }

  void stretches_data() {
    QTest::addColumn<QImage>("bitmap");
    QTest::addColumn<QRect>("source");
    QTest::addColumn<QRect>("destination");
    QTest::addColumn<QList<QPoint>>("picks"); // source pixel of each destination pixel, by rows
    QImage four(4, 4, QImage::Format_ARGB32);
    // Each of the 16 pixels has its own colour, and the alphas go from 0 to 255 in steps of 17. A
    // wrong pick shows in the colour, and alpha that is blended or copied shows as well.
    for (int i = 0; i < 16; ++i)
      four.setPixel(i % 4, i / 4, qRgba(i * 16, 255 - i * 16, i, i * 17));
    const QImage two = four.copy(0, 0, 2, 2);
    // Lists the points row by row with x running fastest. The test walks the target in the same
    // order and takes the picks one after another with a counter.
    const auto grid = [](const QList<int> &xs, const QList<int> &ys) {
      QList<QPoint> points;
      for (const int y : ys)
        for (const int x : xs)
          points << QPoint(x, y);
      return points;
    };
    QTest::newRow("2 × 2 to 4 × 4")
        << two << QRect(0, 0, 2, 2) << QRect(1, 1, 4, 4) << grid({0, 0, 1, 1}, {0, 0, 1, 1});
    QTest::newRow("part of the source")
        << four << QRect(1, 2, 2, 2) << QRect(0, 0, 4, 4) << grid({1, 1, 2, 2}, {2, 2, 3, 3});
    // A destination pixel takes the source pixel under its centre. Going from 4 to 2, the centres
    // 0.5 and 1.5 fall on 1 and 3. In the first row, 2 to 4, the centres fall on 0.25, 0.75, 1.25
    // and 1.75, which gives 0, 0, 1, 1.
    QTest::newRow("4 × 4 to 2 × 2")
        << four << QRect(0, 0, 4, 4) << QRect(2, 1, 2, 2) << grid({1, 3}, {1, 3});
    QTest::newRow("stretch one way, shrink the other")
        << four << QRect(0, 0, 4, 2) << QRect(0, 0, 2, 4) << grid({1, 3}, {0, 0, 1, 1});
    // The source columns asked for are -1, 0, 1 and 2, but the picture has only 0 and 1. The outer
    // ones take the nearest column there is, hence 0, 0, 1, 1.
    QTest::newRow("source past the edge")
        << two << QRect(-1, 0, 4, 2) << QRect(0, 0, 4, 2) << grid({0, 0, 1, 1}, {0, 1});
  }
  void stretches() {
    QFETCH(QImage, bitmap);
    QFETCH(QRect, source);
    QFETCH(QRect, destination);
    QFETCH(QList<QPoint>, picks);
    const QRgb untouched = qRgba(1, 2, 3, 4);
    QImage target(6, 6, QImage::Format_ARGB32);
    // No source pixel has this value, so a pixel written outside the destination is noticed.
    target.fill(untouched);
    DrawBitmapStretched(target, destination, source, bitmap);
    int pick = 0;
    for (int y = 0; y < target.height(); ++y)
      for (int x = 0; x < target.width(); ++x) {
        // Drawn opaque: the colour bytes of the source pixel with alpha 255.
        const QRgb want =
            destination.contains(x, y) ? (bitmap.pixel(picks[pick++]) | 0xFF000000u) : untouched;
        QVERIFY2(target.pixel(x, y) == want, qPrintable(u"(%1, %2): got %3, want %4"_s.arg(x)
                                                            .arg(y)
                                                            .arg(target.pixel(x, y), 8, 16)
                                                            .arg(want, 8, 16)));
      }
  }

  void emptyRectanglesDrawNothing_data() {
    QTest::addColumn<QRect>("source");
    QTest::addColumn<QRect>("destination");
    QTest::newRow("empty source") << QRect(0, 0, 0, 2) << QRect(0, 0, 4, 4);
    QTest::newRow("empty destination") << QRect(0, 0, 2, 2) << QRect(1, 1, 4, 0);
    // QRect counts both corners as inside, so from 3 back to 1 the width and height are 1 - 3 + 1
    // = -1.
    QTest::newRow("inverted destination") << QRect(0, 0, 2, 2) << QRect(QPoint(3, 3), QPoint(1, 1));
  }
  void emptyRectanglesDrawNothing() {
    QFETCH(QRect, source);
    QFETCH(QRect, destination);
    QImage bitmap(2, 2, QImage::Format_ARGB32);
    bitmap.fill(Qt::red);
    QImage target(4, 4, QImage::Format_ARGB32);
    target.fill(Qt::blue);
    const QImage before = target.copy();
    DrawBitmapStretched(target, destination, source, bitmap);
    QCOMPARE(target, before);
  }

  void painterScaleDoesNotSmooth() {
    // Logical units three device pixels wide, as on a page recorded in page units.
    QImage bitmap(2, 2, QImage::Format_ARGB32);
    // The last pixel is white with alpha 0. Blended, it would leave the black ground showing;
    // drawn opaque, as it must be, it is white.
    const QList<QRgb> colours = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                                 qRgba(255, 255, 255, 0)};
    for (int i = 0; i < 4; ++i)
      bitmap.setPixel(i % 2, i / 2, colours[i]);
    QImage target(6, 6, QImage::Format_RGB32);
    target.fill(Qt::black);
    {
      QPainter painter(&target);
      // Smoothing is switched on to show that the drawing does without it, and the check after the
      // call makes sure the painter gets its setting back.
      painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
      painter.scale(3, 3);
      DrawBitmapStretched(painter, QRect(0, 0, 2, 2), QRect(0, 0, 2, 2), bitmap);
      QVERIFY(painter.testRenderHint(QPainter::SmoothPixmapTransform));
    }
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x)
        QCOMPARE(target.pixel(x, y), colours[(y / 3) * 2 + x / 3] | 0xFF000000u);
  }

  // The settings dialog's preview: the picture fitted into the box with its proportions,
  // faded as the pages fade it, and opaque whatever the picture's alpha.
  void settingsPreview_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("shown");
    // The smaller of the two ratios is used: 200 / 4000 is less than 150 / 1000, so the picture
    // shrinks to a twentieth, 200 × 50. In the next row 150 / 900 decides and gives 50 × 150.
    QTest::newRow("wide photo shrinks to the box's width")
        << QSize(4000, 1000) << QSize(200, 150) << QSize(200, 50);
    QTest::newRow("tall photo shrinks to the box's height")
        << QSize(300, 900) << QSize(200, 150) << QSize(50, 150);
    QTest::newRow("small picture grows") << QSize(20, 10) << QSize(200, 150) << QSize(200, 100);
    // One pixel of height times 200 / 5000 is 0.04 and would round to nothing, so the height is
    // held at 1.
    QTest::newRow("a line keeps one pixel") << QSize(5000, 1) << QSize(200, 150) << QSize(200, 1);
  }
  void settingsPreview() {
    QFETCH(QSize, picture);
    QFETCH(QSize, box);
    QFETCH(QSize, shown);
    TBitmap32 bitmap(picture, QImage::Format_ARGB32);
    bitmap.fill(qRgba(200, 40, 0, 128));
    const quint8 level = OpacityLevel(50);
    const QImage preview = PreviewImage(bitmap, level, box);
    QCOMPARE(preview.size(), shown);
    // One pixel of the same colour, faded directly, is the yardstick. The picture is a single
    // colour, so the middle of the preview is enough to compare, with 1 allowed for rounding.
    TBitmap32 faded(1, 1, QImage::Format_ARGB32);
    faded.fill(qRgba(200, 40, 0, 128));
    ApplyOpacity(faded, level);
    const QRgb want = faded.pixel(0, 0);
    const QRgb got = preview.pixel(preview.width() / 2, preview.height() / 2);
    QCOMPARE(qAlpha(got), 255);
    QVERIFY2(std::abs(qRed(got) - qRed(want)) <= 1 && std::abs(qGreen(got) - qGreen(want)) <= 1 &&
                 std::abs(qBlue(got) - qBlue(want)) <= 1,
             qPrintable(u"%1 against %2"_s.arg(got, 8, 16).arg(want, 8, 16)));
    // Without a picture or without room for it, the result is a null image, so the caller has to
    // expect one.
    QVERIFY(PreviewImage(TBitmap32(), level, box).isNull());
    QVERIFY(PreviewImage(bitmap, level, QSize()).isNull());
  }

  void largeDestinationIsDrawnWhole() {
    // Taller than one band of the stretched picture: every row lands in place.
    QImage column(1, 4097, QImage::Format_ARGB32);
    // The colour spells the row number, with the low byte in red and the next in green: row 4096
    // is (0, 16, 7). A row that is missing, repeated or out of place therefore shows.
    for (int y = 0; y < column.height(); ++y)
      column.setPixel(0, y, qRgb(y & 255, (y >> 8) & 255, 7));
    QImage target(4096, 4097, QImage::Format_RGB32);
    target.fill(Qt::black);
    DrawBitmapStretched(target, target.rect(), column.rect(), column);
    for (int y = 0; y < target.height(); ++y) {
      // The first and the last column together show that the single source pixel was stretched
      // over the full width.
      QCOMPARE(target.pixel(0, y), column.pixel(0, y));
      QCOMPARE(target.pixel(4095, y), column.pixel(0, y));
    }
  }
};

// The class with Q_OBJECT is defined in this source file, so what moc generates for it has to be
// included here as well, after the class.
STEMPO_TEST_MAIN(TestPictures)
#include "test_pictures.moc"
