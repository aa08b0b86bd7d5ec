// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/UPictures.h"

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

void EnsureArgb32(TBitmap32 &bitmap) {
  if (bitmap.format() != QImage::Format_ARGB32)
    bitmap = std::move(bitmap).convertToFormat(QImage::Format_ARGB32);
}

// Destination pixel i of n samples source pixel from + (2i + 1) * span / 2n,
// the source pixel under the destination pixel's centre, kept inside the bitmap.
std::vector<int> NearestMap(int from, int span, int n, int limit) {
  std::vector<int> map(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const qint64 at = from + (qint64(2 * i + 1) * span) / (2 * qint64(n));
    map[size_t(i)] = int(std::clamp<qint64>(at, 0, limit - 1));
  }
  return map;
}

// Rows from..from+rows of the stretched picture, opaque, as an RGB32 image.
QImage StretchedBand(const QImage &argb, const std::vector<int> &columns,
                     const std::vector<int> &lines, int from, int rows) {
  const int width = int(columns.size());
  QImage band(width, rows, QImage::Format_RGB32);
  if (band.isNull())
    throw std::bad_alloc();
  for (int y = 0; y < rows; ++y) {
    auto *out = reinterpret_cast<quint32 *>(band.scanLine(y));
    // An enlarged picture repeats each source row over many rows: copy the row made last.
    if (y > 0 && lines[size_t(from + y)] == lines[size_t(from + y - 1)]) {
      std::memcpy(out, band.constScanLine(y - 1), size_t(width) * 4);
      continue;
    }
    const auto *in = reinterpret_cast<const quint32 *>(argb.constScanLine(lines[size_t(from + y)]));
    for (int x = 0; x < width; ++x)
      out[x] = in[columns[size_t(x)]] | 0xFF000000u;
  }
  return band;
}

class TPainterStateGuard {
public:
  explicit TPainterStateGuard(QPainter &painter)
      : Painter(painter) {
    Painter.save();
  }
  ~TPainterStateGuard() { Painter.restore(); }
  TPainterStateGuard(const TPainterStateGuard &) = delete;
  TPainterStateGuard &operator=(const TPainterStateGuard &) = delete;

private:
  QPainter &Painter;
};

} // namespace

void SetAlpha(TBitmap32 &bitmap, quint8 value) {
  if (bitmap.isNull())
    return;
  EnsureArgb32(bitmap);
  const quint32 alpha = quint32(value) << 24;
  const int width = bitmap.width();
  for (int y = 0; y < bitmap.height(); ++y) {
    auto *row = reinterpret_cast<quint32 *>(bitmap.scanLine(y));
    for (int x = 0; x < width; ++x)
      row[x] = (row[x] & 0x00FFFFFFu) | alpha;
  }
}

quint8 OpacityLevel(qint64 percent) {
  return static_cast<quint8>(std::clamp<qint64>(percent, 0, 100) * 255 / 100);
}

void ApplyOpacity(TBitmap32 &bitmap, quint8 opacity) {
  if (bitmap.isNull())
    return;
  EnsureArgb32(bitmap);
  const quint32 op = opacity;
  const int width = bitmap.width();
  // Plain 32-bit integer arithmetic on whole pixels, one row at a time, so that
  // the compiler turns the inner loop into vector code.
  for (int y = 0; y < bitmap.height(); ++y) {
    auto *row = reinterpret_cast<quint32 *>(bitmap.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const quint32 p = row[x];
      const quint32 d = ((p >> 24) * op) >> 8;
      const quint32 keep = (255 - d) * 255;
      const quint32 b = ((p & 0xFF) * d + keep) >> 8;
      const quint32 g = (((p >> 8) & 0xFF) * d + keep) >> 8;
      const quint32 r = (((p >> 16) & 0xFF) * d + keep) >> 8;
      row[x] = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
    }
  }
}

void DrawBitmapStretched(QPainter &painter, const QRect &destination, const QRect &source,
                         const QImage &bitmap) {
  if (destination.isEmpty() || source.isEmpty() || bitmap.isNull())
    return;
  QImage argb = bitmap;
  EnsureArgb32(argb);
  if (argb.isNull())
    throw std::bad_alloc();
  const QSize size = destination.size();
  const std::vector<int> columns =
      NearestMap(source.left(), source.width(), size.width(), argb.width());
  const std::vector<int> lines =
      NearestMap(source.top(), source.height(), size.height(), argb.height());
  const TPainterStateGuard state(painter);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // A huge destination is drawn in bands so that no single image gets huge; a
  // background column fits in one band.
  constexpr qint64 BandPixels = qint64(16) << 20;
  const int bandRows = int(std::clamp<qint64>(BandPixels / size.width(), 1, size.height()));
  for (int from = 0; from < size.height(); from += bandRows) {
    const int rows = std::min(bandRows, size.height() - from);
    painter.drawImage(QPoint(destination.left(), destination.top() + from),
                      StretchedBand(argb, columns, lines, from, rows));
  }
}

QImage StretchedTop(const QImage &bitmap, QSize size, int rows) {
  rows = std::min(rows, size.height());
  if (bitmap.isNull() || size.isEmpty() || rows <= 0)
    return {};
  QImage argb = bitmap;
  EnsureArgb32(argb);
  if (argb.isNull())
    throw std::bad_alloc();
  const std::vector<int> columns = NearestMap(0, argb.width(), size.width(), argb.width());
  // The source rows of the top destination rows only, by the same rule as NearestMap.
  std::vector<int> lines(static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i)
    lines[size_t(i)] = int(std::clamp<qint64>(
        qint64(2 * i + 1) * argb.height() / (2 * qint64(size.height())), 0, argb.height() - 1));
  return StretchedBand(argb, columns, lines, 0, rows);
}

void DrawBitmapStretched(QImage &target, const QRect &destination, const QRect &source,
                         const QImage &bitmap) {
  if (target.isNull())
    return;
  QPainter painter(&target);
  DrawBitmapStretched(painter, destination, source, bitmap);
}

QImage ShrunkForPreview(TBitmap32 bitmap, QSize box) {
  if (bitmap.isNull() || box.isEmpty())
    return {};
  // The picture is shrunk to the preview's size before it is faded: the result looks
  // the same as fading the whole picture first, at a fraction of the work. A smooth
  // shrink of a whole photo costs about as much as loading it, so every so many pixels
  // are picked first, down to four times the preview's size, and only those are
  // smoothed. Enlarged pictures keep hard pixel edges, as the pages draw them.
  const QSize fitted = bitmap.size().scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  if (fitted.width() < bitmap.width()) {
    const QSize picked = fitted * 4;
    if (picked.width() < bitmap.width() && picked.height() < bitmap.height())
      bitmap = bitmap.scaled(picked, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return bitmap.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return bitmap.scaled(fitted, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage PreviewImage(TBitmap32 bitmap, quint8 level, QSize box) {
  return FadedPreview(ShrunkForPreview(std::move(bitmap), box), level);
}

QImage FadedPreview(QImage preview, quint8 level) {
  ApplyOpacity(preview, level);
  // The pages draw the picture opaque; so does the preview.
  SetAlpha(preview, 255);
  return preview;
}
