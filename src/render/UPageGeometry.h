// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where everything stands on a card page: one pure function of the paper, the
// layout and the page shift, shared by the front and the back page.
#include "layouts/UStempoCartInfo.h"
#include "render/UPageRecord.h"

#include <QList>

// The header box keeps this distance (page units) from the rules above and
// below it and twice this distance from the column's sides.
inline constexpr int HeaderInset = 11;

// A shift beyond this many millimetres moves the cards off any sheet anyway; the
// bound keeps the arithmetic far from overflow for any value a settings file holds.
inline constexpr int MaxShiftMillimetres = 100000;

struct TPageGeometry {
  int PaperWidth = 0;  // W
  int PaperHeight = 0; // H
  int Margin = 0;      // m
  int Gap = 0;         // g
  int ColumnWidth = 0; // cw
  int RowHeight = 0;   // rh
  int ShiftX = 0;      // dx, page units
  int ShiftY = 0;      // dy, page units
  int Top = 0;         // t
  int Inset = 0;       // e
  int RowCount = 0;
  int HeaderRows = 0;
  QList<int> ColumnLefts; // x_k

  bool operator==(const TPageGeometry &) const = default;

  int Bottom() const { return Top + RowCount * RowHeight; }
  int RowTop(int row) const { return Top + row * RowHeight; }
  TPageRect ColumnBox(int column) const;
  TPageRect HeaderBox(int column) const;
  // The largest height the number font may have: min(cw div 4, rh).
  int NumberLimit() const;
};

// W and H are the paper's size in page units (tenths of a millimetre); a shift of
// n moves the page by n millimetres. Throws TUserError for a layout that breaks the
// record's invariants or does not fit on the paper.
TPageGeometry PageGeometry(int paperWidth, int paperHeight, const TStempoCartInfo &card,
                           int shiftXMillimetres, int shiftYMillimetres);

// Throws TUserError when the layout breaks the invariants every renderer relies on.
void CheckLayout(const TStempoCartInfo &card);
