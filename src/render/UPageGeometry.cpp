// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/UPageGeometry.h"

#include "i18n/UTranslate.h"
#include "util/UErrors.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// Works out where a card page's columns, rows and header boxes stand, in whole page units.
// PageGeometry checks the layout, derives margin, column and row sizes from the paper and fills a
// TPageGeometry, from which the box methods then read. A shift moves the positions but changes no
// size.
TPageRect TPageGeometry::ColumnBox(int column) const {
  const int left = ColumnLefts.value(column);
  return TPageRect{left, Top, left + ColumnWidth, Bottom()};
}

TPageRect TPageGeometry::HeaderBox(int column) const {
  const int left = ColumnLefts.value(column);
  // The box is empty when the column is 44 units wide or less, as each side takes 22.
  return TPageRect{left + 2 * Inset, Top + Inset, left + ColumnWidth - 2 * Inset,
                   Top + HeaderRows * RowHeight - Inset};
}

int TPageGeometry::NumberLimit() const {
  return std::min(ColumnWidth / 4, RowHeight);
}

void CheckLayout(const TStempoCartInfo &card) {
  const QString problem = card.InvariantError();
  if (!problem.isEmpty())
    throw TUserError(problem);
}

TPageGeometry PageGeometry(int paperWidth, int paperHeight, const TStempoCartInfo &card,
                           int shiftXMillimetres, int shiftYMillimetres) {
  // Must come before the divisions by CardCount and RowCount below.
  CheckLayout(card);
  TPageGeometry g;
  g.PaperWidth = paperWidth;
  g.PaperHeight = paperHeight;
  g.RowCount = card.RowCount;
  g.HeaderRows = card.HeaderRows;
  g.Margin = std::min(paperWidth / 24, paperHeight / 24);
  g.Gap = g.Margin / 2;
  // 64-bit, so that no card count or paper size can overflow on the way.
  const qint64 columnWidth =
      (qint64(paperWidth) - 2 * qint64(g.Margin) - qint64(g.Gap) * (qint64(card.CardCount) - 1)) /
      card.CardCount;
  // The remainder stays blank below the last row: 2796 units over 33 rows give 84 each and leave
  // 24.
  const qint64 rowHeight = (qint64(paperHeight) - 2 * qint64(g.Margin)) / card.RowCount;
  if (columnWidth < 1 || rowHeight < 1)
    throw TUserError(
        FormatText(Translate(u"This card layout does not fit on the paper: %d cards of %d rows."_s),
                   {QString::number(card.CardCount), QString::number(card.RowCount)}));
  g.ColumnWidth = int(columnWidth);
  g.RowHeight = int(rowHeight);
  // A shift of n moves the page by n millimetres on every screen and printer.
  g.ShiftX = 10 * std::clamp(shiftXMillimetres, -MaxShiftMillimetres, MaxShiftMillimetres);
  g.ShiftY = 10 * std::clamp(shiftYMillimetres, -MaxShiftMillimetres, MaxShiftMillimetres);
  g.Inset = HeaderInset;
  g.Top = g.ShiftY + g.Margin;
  // Two gaps stand in for the left margin: a margin of 87 halves to a gap of 43, so column 0
  // starts at 86 before the shift.
  for (int k = 0; k < card.CardCount; ++k)
    g.ColumnLefts.append(g.ShiftX + g.Gap * (k + 2) + k * g.ColumnWidth);
  return g;
}
