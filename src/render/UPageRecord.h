// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recorded page: device-independent drawing operations in page units, with the
// origin at the paper's top-left corner and y growing downward. Text is stored
// already measured and broken into lines, so every device shows the same lines at
// the same places. One paint routine replays a page onto any QPainter.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <variant>

class QPainter;
class QPagedPaintDevice;

// A rectangle by its four edges, as the canvas takes them: Right and Bottom are
// the far edges, so Width is Right - Left.
struct TPageRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  bool operator==(const TPageRect &) const = default;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  // Grows the rectangle by dx on the left and right and dy at the top and bottom;
  // negative values shrink it.
  void Inflate(int dx, int dy);
  QRectF ToRectF() const;
};

enum class TPenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };

struct TPenValue {
  TPenStyle Style = TPenStyle::Solid;
  QColor Color = Qt::black;
  int Width = 1; // page units

  bool operator==(const TPenValue &) const = default;
};

// The outline of a rectangle; the pen's centre runs along the edges.
struct TRectangleOp {
  TPageRect Rect;
  TPenValue Pen;
  std::optional<QColor> Fill; // inside, for a solid brush
};

struct TLineOp {
  QPoint From;
  QPoint To;
  TPenValue Pen;
};

// Lines of text, the first one with its top-left corner at Position, each next
// one LineHeight further down. Baseline of line i: Position.y + i * LineHeight + Ascent.
struct TTextOp {
  QFont Font;        // family and style as resolved for the record
  qreal PointSize{}; // size in points on paper
  QColor Color;
  QPoint Position;
  QStringList Lines;
  int LineHeight = 0;
  qreal Ascent = 0;
  std::optional<TPageRect> Clip;    // nothing outside shows
  std::optional<QColor> Background; // filled behind each line, for a solid brush
  QList<int> LineWidths;            // measured width of each line
  // Per line, where each piece after a TAB starts, in page units from Position: a TAB
  // is expanded when recorded, so that it measures the same on every device. Empty
  // for a line without TABs.
  QList<QList<qreal>> TabbedStarts;
};

// An opaque copy of Source (bitmap pixels) stretched over Destination (page units),
// nearest neighbour.
struct TImageOp {
  QImage Image; // opaque: Format_RGB32
  QRect Source;
  TPageRect Destination;
};

using TPageOp = std::variant<TRectangleOp, TLineOp, TTextOp, TImageOp>;

struct TPageRecord {
  int Width = 0;  // paper size in page units
  int Height = 0; // page units
  int UnitsPerInch = 254;
  QList<TPageOp> Ops;

  template <class T> QList<const T *> OpsOf() const {
    QList<const T *> result;
    for (const TPageOp &op : Ops)
      if (const T *found = std::get_if<T>(&op))
        result.append(found);
    return result;
  }
};

// Replays the page so that its paper rectangle covers target (in the painter's
// current coordinates).
void PaintPage(QPainter &painter, const TPageRecord &page, const QRectF &target);

// Paints the pages one per sheet, each stretched over the device's whole page
// rectangle; the device must be set up without margins. Returns false when the
// device could not be opened for painting.
bool PaintPages(QPagedPaintDevice &device, const QList<TPageRecord> &pages);
// The same for count pages that page(i) gives one at a time, so that no more than one page
// is held at once.
bool PaintPages(QPagedPaintDevice &device, qsizetype count,
                const std::function<TPageRecord(qsizetype)> &page);
