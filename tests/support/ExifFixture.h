// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Photos as cameras store them: the pixels as the sensor took them, and an EXIF orientation
// that says how a viewer turns them. Made with Qt's JPEG writer and an APP1 segment of ours.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QtEndian>

// 64 × 32, in quadrants far apart in colour: red, green above; blue, white below.
inline QImage QuadrantPicture() {
  QImage image(64, 32, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.fillRect(0, 0, 32, 16, Qt::red);
  painter.fillRect(32, 0, 32, 16, Qt::green);
  painter.fillRect(0, 16, 32, 16, Qt::blue);
  painter.fillRect(32, 16, 32, 16, Qt::white);
  return image;
}

inline QByteArray JpegOf(const QImage &image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "jpeg", 95);
  return bytes;
}

// jpeg with an EXIF segment right after its start marker whose one entry is the orientation
// (1 to 8), in Intel ("II") or Motorola ("MM") byte order.
inline QByteArray WithOrientation(const QByteArray &jpeg, int orientation, bool motorola = false) {
  QByteArray tiff(26, '\0');
  const auto put16 = [&](int at, quint16 value) {
    if (motorola)
      qToBigEndian(value, tiff.data() + at);
    else
      qToLittleEndian(value, tiff.data() + at);
  };
  const auto put32 = [&](int at, quint32 value) {
    if (motorola)
      qToBigEndian(value, tiff.data() + at);
    else
      qToLittleEndian(value, tiff.data() + at);
  };
  tiff[0] = tiff[1] = motorola ? 'M' : 'I';
  put16(2, 42);
  put32(4, 8);       // the first directory
  put16(8, 1);       // one entry:
  put16(10, 0x0112); // orientation,
  put16(12, 3);      // a 16-bit number,
  put32(14, 1);      // one of them,
  put16(18, quint16(orientation));
  put32(22, 0); // no further directory
  const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
  QByteArray segment = QByteArray::fromHex("FFE1");
  segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF));
  return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

// Whether c is within a JPEG's blur of want.
inline bool CloseColour(QColor c, QColor want) {
  constexpr int tolerance = 48;
  return qAbs(c.red() - want.red()) <= tolerance && qAbs(c.green() - want.green()) <= tolerance &&
         qAbs(c.blue() - want.blue()) <= tolerance;
}
