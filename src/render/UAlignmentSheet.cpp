// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/UAlignmentSheet.h"

#include "i18n/UTranslate.h"
#include "render/UPageGeometry.h"
#include "util/UErrors.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int Millimetre = 10; // page units
constexpr int MaxReach = 50;   // millimetres either way
// Every millimetre is numbered up to here; beyond, every 5 mm.
constexpr int FineLabels = 9;
constexpr int RulerPen = 2;
constexpr int LabelPoints = 7;
constexpr int FineLabelPoints = 5;
constexpr int TextPoints = 10;
constexpr int TitlePoints = 12;
// The frame and the centre cross keep this far from the paper's edges and centre.
constexpr int FrameInset = 10 * Millimetre;
constexpr int CrossArm = 10 * Millimetre;

TFontValue SheetFont(int points) {
  TFontValue font;
  font.Name = QStringLiteral("Arial");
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

// The fine labels near zero sit in two rows (columns), odd and even, so that
// neighbours one millimetre apart do not touch.
int FineRow(int label) {
  return std::abs(label) % 2 == 1 ? 0 : 1;
}

// Horizontal ruler: a quarter of the way down, ticks downward, the 5 mm numbers
// above it and the fine numbers below, each centred on its tick.
void DrawHorizontalRuler(TPageCanvas &canvas, int width, int height, int shiftX, int shiftY) {
  const int centre = width / 2;
  const int y = height / 4 + shiftY * Millimetre;
  const QList<TRulerTick> ticks = RulerTicks(width, shiftX);
  canvas.Pen = TPenValue{TPenStyle::Solid, Qt::black, RulerPen};
  canvas.MoveTo(centre + ticks.first().Position, y);
  canvas.LineTo(centre + ticks.last().Position, y);
  for (const TRulerTick &tick : ticks) {
    const int x = centre + tick.Position;
    canvas.MoveTo(x, y);
    canvas.LineTo(x, y + TickLength(tick.Label));
    if (!tick.Numbered)
      continue;
    const QString text = QString::number(tick.Label);
    if (Coarse(tick.Label)) {
      canvas.Font = SheetFont(LabelPoints);
      canvas.TextOut(x - canvas.TextWidth(text) / 2, y - Millimetre - canvas.TextHeight(text),
                     text);
    } else {
      canvas.Font = SheetFont(FineLabelPoints);
      const int top = y + TickLength(10) + Millimetre / 2 + FineRow(tick.Label) * 22;
      canvas.TextOut(x - canvas.TextWidth(text) / 2, top, text);
    }
  }
  canvas.Font = SheetFont(LabelPoints);
  const QString caption = Translate(QStringLiteral("To right:"));
  canvas.TextOut(centre + ticks.first().Position - 3 * Millimetre - canvas.TextWidth(caption),
                 y - canvas.TextHeight(caption) / 2, caption);
}

// Vertical ruler: a quarter of the way across, ticks to the right, the 5 mm numbers
// left of it and the fine numbers right of the ticks, each centred on its tick.
void DrawVerticalRuler(TPageCanvas &canvas, int width, int height, int shiftX, int shiftY) {
  const int centre = height / 2;
  const int x = width / 4 + shiftX * Millimetre;
  const QList<TRulerTick> ticks = RulerTicks(height, shiftY);
  canvas.Pen = TPenValue{TPenStyle::Solid, Qt::black, RulerPen};
  canvas.MoveTo(x, centre + ticks.first().Position);
  canvas.LineTo(x, centre + ticks.last().Position);
  for (const TRulerTick &tick : ticks) {
    const int y = centre + tick.Position;
    canvas.MoveTo(x, y);
    canvas.LineTo(x + TickLength(tick.Label), y);
    if (!tick.Numbered)
      continue;
    const QString text = QString::number(tick.Label);
    if (Coarse(tick.Label)) {
      canvas.Font = SheetFont(LabelPoints);
      canvas.TextOut(x - Millimetre - canvas.TextWidth(text), y - canvas.TextHeight(text) / 2,
                     text);
    } else {
      canvas.Font = SheetFont(FineLabelPoints);
      const int left = x + TickLength(10) + Millimetre / 2 + FineRow(tick.Label) * 4 * Millimetre;
      canvas.TextOut(left, y - canvas.TextHeight(text) / 2, text);
    }
  }
  canvas.Font = SheetFont(LabelPoints);
  const QString caption = Translate(QStringLiteral("To bottom:"));
  canvas.TextOut(x - canvas.TextWidth(caption) / 2,
                 centre + ticks.first().Position - 3 * Millimetre - canvas.TextHeight(caption),
                 caption);
}

// A frame and a cross at the centre, the same on both sides: held against the
// light they lie on each other when the back lands behind the front.
void DrawMarks(TPageCanvas &canvas, int width, int height, int dx, int dy) {
  canvas.Pen = TPenValue{TPenStyle::Solid, Qt::black, RulerPen};
  canvas.Rectangle(FrameInset + dx, FrameInset + dy, width - FrameInset + dx,
                   height - FrameInset + dy);
  const int cx = width / 2 + dx;
  const int cy = height / 2 + dy;
  canvas.MoveTo(cx - CrossArm, cy);
  canvas.LineTo(cx + CrossArm, cy);
  canvas.MoveTo(cx, cy - CrossArm);
  canvas.LineTo(cx, cy + CrossArm);
}

} // namespace

TPageShifts ShiftsOf(const TPageStyle &style) {
  return {style.FrontMoveX, style.FrontMoveY, style.BackMoveX, style.BackMoveY};
}

QList<TRulerTick> RulerTicks(int length, int shiftMillimetres) {
  // A quarter of the side in millimetres, less room for the other ruler's numbers.
  const int reach = std::clamp(length / 40 - 12, 5, MaxReach);
  const int shift = std::clamp(shiftMillimetres, -MaxShiftMillimetres, MaxShiftMillimetres);
  QList<TRulerTick> ticks;
  for (int p = -reach; p <= reach; ++p) {
    const int label = p + shift;
    ticks.append({label * Millimetre, label, Coarse(label) || std::abs(label) <= FineLabels});
  }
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
  const int dx = shiftX * Millimetre;
  const int dy = shiftY * Millimetre;

  canvas.Font = SheetFont(TitlePoints);
  const QString title = back ? Translate(QStringLiteral("Move Backpage (mm)"))
                             : Translate(QStringLiteral("Move Frontpage (mm)"));
  canvas.TextOut(width / 2 + dx - canvas.TextWidth(title) / 2, 15 * Millimetre + dy, title);

  DrawMarks(canvas, width, height, dx, dy);
  DrawHorizontalRuler(canvas, width, height, shiftX, shiftY);
  DrawVerticalRuler(canvas, width, height, shiftX, shiftY);

  QString text = Translate(QStringLiteral(
      "Fold this sheet exactly in half, edge on edge: once the left edge on the right edge, "
      "once the top edge on the bottom edge. Each crease crosses a ruler at the shift to type "
      "into the settings: the upper ruler gives \"To right:\", the left ruler \"To bottom:\". "
      "With no shift set, a printer that puts everything 2 mm too far right makes the crease "
      "cross the upper ruler at -2."));
  if (back)
    text += QStringLiteral("\r\n\r\n") +
            Translate(QStringLiteral(
                "This is the back page. Held against the light, its frame and its centre "
                "cross lie exactly on those of the front page when the back lands behind the "
                "front."));
  canvas.Font = SheetFont(TextPoints);
  TPageRect box{width / 4 + 16 * Millimetre + dx, height / 2 + 14 * Millimetre + dy,
                width - 15 * Millimetre + dx, height - 15 * Millimetre + dy};
  canvas.TextRect(box, text, TTextFormat::WordBreak);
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
