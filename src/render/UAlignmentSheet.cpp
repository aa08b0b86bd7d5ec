// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/UAlignmentSheet.h"

#include "i18n/UTranslate.h"
#include "render/UPageGeometry.h"
#include "util/UErrors.h"

#include <QPoint>

#include <algorithm>
#include <cstdlib>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Millimetre = 10; // page units
constexpr int MaxReach = 50;   // millimetres, half a ruler at most
// However far the page is shifted, a ruler reaches this far past the paper's centre line
// either way: the crease of a printer a few millimetres off still falls on it.
constexpr int CentreCover = 10;
// Every millimetre is numbered up to here; beyond, every 5 mm.
constexpr int FineLabels = 9;
constexpr int RulerPen = 2;
constexpr int LabelPoints = 7;
// The least room between two numbers of a ruler, so that they never touch.
constexpr int LabelGap = 2;
constexpr int TextPoints = 10;
constexpr int TitlePoints = 12;
// The frame and the centre cross keep this far from the paper's edges and centre.
constexpr int FrameInset = 10 * Millimetre;
constexpr int CrossArm = 10 * Millimetre;
// The title and the instruction never come closer to the paper's edges than this.
constexpr int PaperMargin = 5 * Millimetre;
// The frame and the cross break off this far from the texts and rulers they would cross.
constexpr int MarkClearance = Millimetre;

TFontValue SheetFont(int points) {
  TFontValue font;
  font.Name = u"Arial"_s;
  font.Size = points;
  return font;
}

int TickLength(int label) {
  if (label % 10 == 0)
    return 4 * Millimetre;
  if (label % 5 == 0)
    return 3 * Millimetre;
  return 3 * Millimetre / 2;
}

bool Coarse(int label) {
  return label % 5 == 0;
}

// Everything a part of the sheet covers, grown as it is drawn.
struct TArea {
  TPageRect Rect;
  bool Empty = true;

  void Add(int left, int top, int right, int bottom) {
    if (Empty)
      Rect = {left, top, right, bottom};
    else
      Rect = {std::min(Rect.Left, left), std::min(Rect.Top, top), std::max(Rect.Right, right),
              std::max(Rect.Bottom, bottom)};
    Empty = false;
  }
};

void Line(TPageCanvas &canvas, TArea &area, int x1, int y1, int x2, int y2) {
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
  area.Add(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

void Text(TPageCanvas &canvas, TArea &area, int x, int y, const QString &text) {
  canvas.TextOut(x, y, text);
  area.Add(x, y, x + canvas.TextWidth(text), y + canvas.TextHeight(text));
}

// The fine numbers stand one millimetre apart, closer than they are wide (across) or
// tall (down); they take turns over as many rows as it takes for each to clear the next
// one in its own row.
int FineRows(int extent) {
  return (extent + LabelGap + Millimetre - 1) / Millimetre;
}

int FineRow(int label, int rows) {
  return (label % rows + rows) % rows;
}

int WidestFineLabel(const TPageCanvas &canvas) {
  int widest = 0;
  for (int label = -FineLabels; label <= FineLabels; ++label)
    if (!Coarse(label))
      widest = std::max(widest, canvas.TextWidth(QString::number(label)));
  return widest;
}

// The middle of the labels a ruler shows: the shift, as far as the ruler can follow it.
// The rulers, the title and the instruction move by it, so that they keep their places
// beside each other on the paper however large the shift.
int RulerOffset(const QList<TRulerTick> &ticks) {
  return (ticks.first().Label + ticks.last().Label) / 2;
}

// Horizontal ruler: a quarter of the way down, ticks downward, the 5 mm numbers
// above it and the fine numbers below, each centred on its tick.
TPageRect DrawHorizontalRuler(TPageCanvas &canvas, int width, int y,
                              const QList<TRulerTick> &ticks) {
  const int centre = width / 2;
  TArea area;
  canvas.Pen = TPenValue{TPenStyle::Solid, Qt::black, RulerPen};
  canvas.Font = SheetFont(LabelPoints);
  const int rows = FineRows(WidestFineLabel(canvas));
  const int rowPitch = canvas.TextHeight(QString()) + LabelGap;
  Line(canvas, area, centre + ticks.first().Position, y, centre + ticks.last().Position, y);
  for (const TRulerTick &tick : ticks) {
    const int x = centre + tick.Position;
    Line(canvas, area, x, y, x, y + TickLength(tick.Label));
    if (!tick.Numbered)
      continue;
    const QString text = QString::number(tick.Label);
    const int left = x - canvas.TextWidth(text) / 2;
    if (Coarse(tick.Label))
      Text(canvas, area, left, y - Millimetre - canvas.TextHeight(text), text);
    else
      Text(canvas, area, left,
           y + TickLength(10) + Millimetre / 2 + FineRow(tick.Label, rows) * rowPitch, text);
  }
  const QString caption = Translate(u"To right:"_s);
  Text(canvas, area, centre + ticks.first().Position - 3 * Millimetre - canvas.TextWidth(caption),
       y - canvas.TextHeight(caption) / 2, caption);
  return area.Rect;
}

// Vertical ruler: a quarter of the way across, ticks to the right, the 5 mm numbers
// left of it and the fine numbers right of the ticks, each centred on its tick.
TPageRect DrawVerticalRuler(TPageCanvas &canvas, int height, int x,
                            const QList<TRulerTick> &ticks) {
  const int centre = height / 2;
  TArea area;
  canvas.Pen = TPenValue{TPenStyle::Solid, Qt::black, RulerPen};
  canvas.Font = SheetFont(LabelPoints);
  const int widest = WidestFineLabel(canvas);
  const int columns = FineRows(canvas.TextHeight(QString()));
  const int columnPitch = widest + Millimetre;
  Line(canvas, area, x, centre + ticks.first().Position, x, centre + ticks.last().Position);
  for (const TRulerTick &tick : ticks) {
    const int y = centre + tick.Position;
    Line(canvas, area, x, y, x + TickLength(tick.Label), y);
    if (!tick.Numbered)
      continue;
    const QString text = QString::number(tick.Label);
    const int top = y - canvas.TextHeight(text) / 2;
    if (Coarse(tick.Label))
      Text(canvas, area, x - Millimetre - canvas.TextWidth(text), top, text);
    else
      Text(canvas, area,
           x + TickLength(10) + Millimetre / 2 + FineRow(tick.Label, columns) * columnPitch, top,
           text);
  }
  const QString caption = Translate(u"To bottom:"_s);
  Text(canvas, area, x - canvas.TextWidth(caption) / 2,
       centre + ticks.first().Position - 3 * Millimetre - canvas.TextHeight(caption), caption);
  return area.Rect;
}

// The pieces of a line along one axis that stay clear of every area.
QList<std::pair<QPoint, QPoint>> PiecesOutside(QPoint from, QPoint to,
                                               const QList<TPageRect> &areas) {
  // Worked along x; a line down has its axes swapped there and back.
  const bool down = from.x() == to.x();
  const auto flip = [down](QPoint p) { return down ? p.transposed() : p; };
  const int at = flip(from).y();
  QList<std::pair<int, int>> pieces{
      {std::min(flip(from).x(), flip(to).x()), std::max(flip(from).x(), flip(to).x())}};
  for (TPageRect area : areas) {
    area.Inflate(MarkClearance, MarkClearance);
    if (down)
      area = {area.Top, area.Left, area.Bottom, area.Right};
    if (at < area.Top || at > area.Bottom)
      continue;
    QList<std::pair<int, int>> kept;
    for (const auto &[low, high] : pieces) {
      if (low < area.Left)
        kept.append({low, std::min(high, area.Left)});
      if (high > area.Right)
        kept.append({std::max(low, area.Right), high});
    }
    pieces = kept;
  }
  QList<std::pair<QPoint, QPoint>> lines;
  for (const auto &[low, high] : pieces)
    lines.append({flip(QPoint(low, at)), flip(QPoint(high, at))});
  return lines;
}

// A frame and a cross at the centre, the same on both sides: held against the
// light they lie on each other when the back lands behind the front. They move with
// the whole shift, to show where the shifted page lands; where a large shift would run
// them across the rulers or a text, they break off there, so that nothing is struck through.
void DrawMarks(TPageCanvas &canvas, int width, int height, int dx, int dy,
               const QList<TPageRect> &keepClear) {
  canvas.Pen = TPenValue{TPenStyle::Solid, Qt::black, RulerPen};
  const TPageRect frame{FrameInset + dx, FrameInset + dy, width - FrameInset + dx,
                        height - FrameInset + dy};
  const QList<std::pair<QPoint, QPoint>> edges{
      {{frame.Left, frame.Top}, {frame.Right, frame.Top}},
      {{frame.Left, frame.Bottom}, {frame.Right, frame.Bottom}},
      {{frame.Left, frame.Top}, {frame.Left, frame.Bottom}},
      {{frame.Right, frame.Top}, {frame.Right, frame.Bottom}}};
  const int cx = width / 2 + dx;
  const int cy = height / 2 + dy;
  const QList<std::pair<QPoint, QPoint>> arms{{{cx - CrossArm, cy}, {cx + CrossArm, cy}},
                                              {{cx, cy - CrossArm}, {cx, cy + CrossArm}}};
  const auto whole = [&](const std::pair<QPoint, QPoint> &line) {
    return PiecesOutside(line.first, line.second, keepClear) == QList{line};
  };
  const auto draw = [&](const std::pair<QPoint, QPoint> &line) {
    for (const auto &[from, to] : PiecesOutside(line.first, line.second, keepClear)) {
      canvas.MoveTo(from.x(), from.y());
      canvas.LineTo(to.x(), to.y());
    }
  };
  if (std::all_of(edges.cbegin(), edges.cend(), whole))
    canvas.Rectangle(frame);
  else
    std::for_each(edges.cbegin(), edges.cend(), draw);
  std::for_each(arms.cbegin(), arms.cend(), draw);
}

} // namespace

TPageShifts ShiftsOf(const TPageStyle &style) {
  return {style.FrontMoveX, style.FrontMoveY, style.BackMoveX, style.BackMoveY};
}

QList<TRulerTick> RulerTicks(int length, int shiftMillimetres) {
  // Half the ruler: a quarter of the side in millimetres, less room for the other ruler's
  // numbers.
  const int reach = std::clamp(length / 40 - 12, 5, MaxReach);
  const int shift = std::clamp(shiftMillimetres, -MaxShiftMillimetres, MaxShiftMillimetres);
  // Centred on the shift, the ruler is where the crease falls once the shift is right; it
  // slides no further than it takes to keep the paper's centre line covered, where the
  // crease falls on a printer near the centre, and so never leaves the paper.
  const int cover = std::min(CentreCover, reach);
  const int first = std::clamp(shift - reach, cover - 2 * reach, -cover);
  QList<TRulerTick> ticks;
  for (int label = first; label <= first + 2 * reach; ++label)
    ticks.append({label * Millimetre, label, Coarse(label) || std::abs(label) <= FineLabels});
  return ticks;
}

void DrawAlignmentSheet(TPageDocument &document, TPaperSource &printer, int orientation, bool back,
                        int shiftXMillimetres, int shiftYMillimetres) {
  const int shiftX = std::clamp(shiftXMillimetres, -MaxShiftMillimetres, MaxShiftMillimetres);
  const int shiftY = std::clamp(shiftYMillimetres, -MaxShiftMillimetres, MaxShiftMillimetres);
  TPageRecording recording(document, printer, orientation);
  TPageCanvas &canvas = recording.Canvas();
  const int width = document.PaperWidth();
  const int height = document.PaperHeight();
  const QList<TRulerTick> across = RulerTicks(width, shiftX);
  const QList<TRulerTick> down = RulerTicks(height, shiftY);
  // The shift as far as the rulers follow it: the same as the page's while it is small.
  const int ox = RulerOffset(across) * Millimetre;
  const int oy = RulerOffset(down) * Millimetre;
  QList<TPageRect> keepClear;

  canvas.Font = SheetFont(TitlePoints);
  const QString title =
      back ? Translate(u"Move Backpage (mm)"_s) : Translate(u"Move Frontpage (mm)"_s);
  TArea titleArea;
  Text(canvas, titleArea, width / 2 + ox - canvas.TextWidth(title) / 2,
       std::max(15 * Millimetre + oy, PaperMargin), title);
  keepClear.append(titleArea.Rect);

  keepClear.append(DrawHorizontalRuler(canvas, width, height / 4 + oy, across));
  keepClear.append(DrawVerticalRuler(canvas, height, width / 4 + ox, down));

  QString text = Translate(
      u"Fold this sheet exactly in half, edge on edge: once the left edge on the right edge, "
      "once the top edge on the bottom edge. Each crease crosses a ruler at the shift to type "
      "into the settings: the upper ruler gives \"To right:\", the left ruler \"To bottom:\". "
      "With no shift set, a printer that puts everything 2 mm too far right makes the crease "
      "cross the upper ruler at -2."_s);
  if (back)
    text += u"\r\n\r\n"_s +
            Translate(u"This is the back page. Held against the light, its frame and its centre "
                      "cross lie exactly on those of the front page when the back lands behind the "
                      "front."_s);
  canvas.Font = SheetFont(TextPoints);
  TPageRect box{width / 4 + 16 * Millimetre + ox, height / 2 + 14 * Millimetre + oy,
                std::min(width - 15 * Millimetre + ox, width - PaperMargin),
                std::min(height - 15 * Millimetre + oy, height - PaperMargin)};
  canvas.TextRect(box, text, TTextFormat::WordBreak);
  TPageRect shown = box;
  canvas.TextRect(shown, text, TTextFormat::WordBreak | TTextFormat::CalcRect);
  keepClear.append(
      {box.Left, box.Top, std::min(shown.Right, box.Right), std::min(shown.Bottom, box.Bottom)});

  DrawMarks(canvas, width, height, shiftX * Millimetre, shiftY * Millimetre, keepClear);
  recording.Finish();
}

void DrawAlignmentSheets(TPageDocument &front, TPageDocument &back, TPaperSource &printer,
                         const TStempoCartInfo &card, const TPageShifts &shifts) {
  DrawAlignmentSheet(front, printer, card.Orientation, false, shifts.FrontX, shifts.FrontY);
  if (card.DoubleSided == 0)
    back.Clear();
  else
    DrawAlignmentSheet(back, printer, card.Orientation, true, shifts.BackX, shifts.BackY);
}
