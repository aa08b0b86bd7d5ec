// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/UPageRecord.h"

#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstring>
#include <vector>

void TPageRect::Inflate(int dx, int dy) {
  Left -= dx;
  Top -= dy;
  Right += dx;
  Bottom += dy;
}

QRectF TPageRect::ToRectF() const {
  return QRectF(QPointF(Left, Top), QPointF(Right, Bottom));
}

namespace {

QPen ToQPen(const TPenValue &pen) {
  QPen result(pen.Color, pen.Width > 0 ? pen.Width : 1);
  result.setCosmetic(false);
  // Wide pens of the platform we follow have round ends and round corners.
  result.setCapStyle(Qt::RoundCap);
  result.setJoinStyle(Qt::RoundJoin);
  switch (pen.Style) {
  case TPenStyle::Solid:
    result.setStyle(Qt::SolidLine);
    break;
  case TPenStyle::Dash:
    result.setStyle(Qt::DashLine);
    break;
  case TPenStyle::Dot:
    result.setStyle(Qt::DotLine);
    break;
  case TPenStyle::DashDot:
    result.setStyle(Qt::DashDotLine);
    break;
  case TPenStyle::DashDotDot:
    result.setStyle(Qt::DashDotDotLine);
    break;
  case TPenStyle::Clear:
    result.setStyle(Qt::NoPen);
    break;
  }
  return result;
}

void PaintText(QPainter &painter, const TTextOp &op, int unitsPerInch) {
  if (op.Lines.isEmpty())
    return;
  painter.save();
  if (op.Clip)
    painter.setClipRect(op.Clip->ToRectF(), Qt::IntersectClip);
  // The painter turns a point size into logical units with the device's
  // resolution; choose the size that gives the recorded height in page units.
  const int deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 96;
  QFont font = op.Font;
  font.setPointSizeF(op.PointSize * unitsPerInch / qreal(deviceDpi > 0 ? deviceDpi : 96));
  painter.setFont(font);
  painter.setPen(op.Color);
  painter.setBrush(Qt::NoBrush);
  for (qsizetype i = 0; i < op.Lines.size(); ++i) {
    const qreal top = op.Position.y() + qreal(i) * op.LineHeight;
    if (op.Background) {
      const qreal width = i < op.LineWidths.size() ? op.LineWidths[i] : 0;
      painter.fillRect(QRectF(op.Position.x(), top, width, op.LineHeight), *op.Background);
    }
    const QList<qreal> starts = op.TabbedStarts.value(i);
    if (starts.isEmpty()) {
      painter.drawText(QPointF(op.Position.x(), top + op.Ascent), op.Lines[i]);
      continue;
    }
    // The painter would expand a TAB to its own stops in device pixels.
    const QStringList pieces = op.Lines[i].split(u'\t');
    for (qsizetype piece = 0; piece < pieces.size(); ++piece) {
      const qreal x = piece == 0 ? 0 : starts.value(piece - 1);
      if (!pieces[piece].isEmpty())
        painter.drawText(QPointF(op.Position.x() + x, top + op.Ascent), pieces[piece]);
    }
  }
  painter.restore();
}

// Every row of the part one colour, as in a picture stretched from a single column of pixels.
bool RowsPlain(const QImage &image, const QRect &part) {
  if (image.depth() != 32 || !image.rect().contains(part) || part.isEmpty())
    return false;
  const size_t bytes = size_t(part.width() - 1) * 4;
  for (int y = part.top(); y <= part.bottom(); ++y) {
    const auto *row = reinterpret_cast<const quint32 *>(image.constScanLine(y)) + part.left();
    // Each pixel equal to the one after it.
    if (bytes > 0 && std::memcmp(row, row + 1, bytes) != 0)
      return false;
  }
  return true;
}

// Pictures of plain rows a page stores one pixel wide, made once per image and part so that
// the columns of a page share one.
struct TNarrowed {
  qint64 Key = 0;
  QRect Source;
  QImage Image; // null: the rows are not plain
};

void PaintImage(QPainter &painter, const TImageOp &op, std::vector<TNarrowed> &narrowed) {
  painter.save();
  // Nearest neighbour, and no soft edges: neighbouring tiles must meet without a seam.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QTransform device = painter.deviceTransform();
  const QPaintEngine *engine = painter.paintEngine();
  if (engine && engine->type() == QPaintEngine::Raster && device.type() <= QTransform::TxScale) {
    const QRectF mapped = device.mapRect(op.Destination.ToRectF());
    // A page drawn in bands (a large PNG export) meets most pictures off the band, where
    // nothing of them shows and shrinking them would be work thrown away.
    // The mapped rectangle is in device pixels, the device's size in logical ones.
    if (const QPaintDevice *target = painter.device()) {
      const qreal scale = target->devicePixelRatioF();
      if (!mapped.intersects(
              QRectF(-1, -1, target->width() * scale + 2, target->height() * scale + 2))) {
        painter.restore();
        return;
      }
    }
    // Each edge rounded on its own, so that neighbouring tiles share their edges.
    const QRect pixels(QPoint(qRound(mapped.left()), qRound(mapped.top())),
                       QPoint(qRound(mapped.right()) - 1, qRound(mapped.bottom()) - 1));
    if (!pixels.isEmpty() &&
        (pixels.width() < op.Source.width() || pixels.height() < op.Source.height())) {
      // Smaller than the picture, as on the pane: nearest neighbour would keep every
      // so many rows and drop thin strokes between them, where print and PDF show
      // them. Each screen pixel is the average of the picture pixels it covers.
      QImage shrunk = op.Image.copy(op.Source).scaled(pixels.size(), Qt::IgnoreAspectRatio,
                                                      Qt::SmoothTransformation);
      const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
      shrunk.setDevicePixelRatio(ratio);
      painter.setWorldTransform(QTransform());
      painter.drawImage(QPointF(pixels.left() / ratio, pixels.top() / ratio), shrunk);
      painter.restore();
      return;
    }
  }
  // A PDF stores each picture's every pixel, as JPEG. A part whose rows are each one colour
  // shows the same stretched from one column, and a thin picture stretched to the column
  // width makes millions of such pixels: only its first column is stored.
  if (!engine || engine->type() != QPaintEngine::Raster) {
    auto known = std::find_if(narrowed.begin(), narrowed.end(), [&](const TNarrowed &n) {
      return n.Key == op.Image.cacheKey() && n.Source == op.Source;
    });
    if (known == narrowed.end()) {
      const bool plain = op.Source.width() > 1 && RowsPlain(op.Image, op.Source);
      known = narrowed.insert(
          narrowed.end(),
          TNarrowed{op.Image.cacheKey(), op.Source,
                    plain ? op.Image.copy(op.Source.left(), op.Source.top(), 1, op.Source.height())
                          : QImage()});
    }
    if (!known->Image.isNull()) {
      painter.drawImage(op.Destination.ToRectF(), known->Image, QRectF(known->Image.rect()));
      painter.restore();
      return;
    }
  }
  painter.drawImage(op.Destination.ToRectF(), op.Image, QRectF(op.Source));
  painter.restore();
}

} // namespace

void PaintPage(QPainter &painter, const TPageRecord &page, const QRectF &target) {
  if (page.Width <= 0 || page.Height <= 0)
    return;
  painter.save();
  QTransform transform;
  transform.translate(target.left(), target.top());
  transform.scale(target.width() / page.Width, target.height() / page.Height);
  painter.setTransform(transform, true);
  std::vector<TNarrowed> narrowed;
  for (const TPageOp &op : page.Ops) {
    if (const auto *rect = std::get_if<TRectangleOp>(&op)) {
      painter.setPen(ToQPen(rect->Pen));
      painter.setBrush(rect->Fill ? QBrush(*rect->Fill) : QBrush(Qt::NoBrush));
      painter.drawRect(rect->Rect.ToRectF());
    } else if (const auto *line = std::get_if<TLineOp>(&op)) {
      painter.setPen(ToQPen(line->Pen));
      painter.drawLine(line->From, line->To);
    } else if (const auto *text = std::get_if<TTextOp>(&op)) {
      PaintText(painter, *text, page.UnitsPerInch);
    } else if (const auto *image = std::get_if<TImageOp>(&op)) {
      PaintImage(painter, *image, narrowed);
    }
  }
  painter.restore();
}

bool PaintPages(QPagedPaintDevice &device, const QList<TPageRecord> &pages) {
  return PaintPages(device, pages.size(), [&pages](qsizetype i) { return pages[i]; });
}

bool PaintPages(QPagedPaintDevice &device, qsizetype count,
                const std::function<TPageRecord(qsizetype)> &page) {
  QPainter painter;
  if (!painter.begin(&device))
    return false;
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  const QRectF sheet(0, 0, device.width(), device.height());
  for (qsizetype i = 0; i < count; ++i) {
    if (i > 0)
      device.newPage();
    PaintPage(painter, page(i), sheet);
  }
  return painter.end();
}
