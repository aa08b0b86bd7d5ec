// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The alignment sheet: rulers that measure how far a printer puts a page off the
// sheet's centre. Folded in half edge on edge, the sheet's crease crosses each ruler
// at the number to type as the page shift. Recorded like the card pages, in page
// units of 0.1 mm, so the same print commands and exports take it.
#include "layouts/UStempoCartInfo.h"
#include "render/TPageDocument.h"
#include "render/UPageStyle.h"

#include <QList>

// The four page shifts in millimetres, as the settings hold them or the settings
// dialog shows them before they are stored.
struct TPageShifts {
  int FrontX = 0;
  int FrontY = 0;
  int BackX = 0;
  int BackY = 0;

  bool operator==(const TPageShifts &) const = default;
};

TPageShifts ShiftsOf(const TPageStyle &style);

// One tick of a ruler. Position is the tick's offset from the paper's centre line
// in page units, the page's shift included; Label is the shift a user types when
// the crease falls on it (the tick's distance from the nominal centre plus the
// shift already applied), so on a printer that is exactly on centre a tick labelled
// L lies L millimetres from the sheet's centre.
struct TRulerTick {
  int Position = 0;
  int Label = 0;
  bool Numbered = false;

  bool operator==(const TRulerTick &) const = default;
};

// The ticks of a ruler across a paper side of length (page units) with the shift
// (millimetres) along it: one a millimetre, numbered every 5 mm and every
// millimetre from -9 to 9. The ruler is half the side long, less room for the
// other ruler's numbers, and 100 mm at most. It is centred on the shift as long as it
// still reaches 10 mm past the paper's centre line both ways (where the crease falls
// on a printer near the centre), and stops there for a larger shift; so it always
// crosses the centre line and never runs off the paper. A ruler too short for 10 mm
// either way is centred on the centre line.
QList<TRulerTick> RulerTicks(int length, int shiftMillimetres);

// One side of the sheet on the printer's paper, turned to orientation (0 portrait,
// 1 landscape), moved by the shift in millimetres: the frame and the centre cross by
// all of it, the rulers and the texts as far as the rulers follow it (RulerTicks);
// back adds the instruction for the look against the light. Throws TUserError when no printer is
// installed.
void DrawAlignmentSheet(TPageDocument &document, TPaperSource &printer, int orientation, bool back,
                        int shiftXMillimetres, int shiftYMillimetres);

// The front in front; the back in back for a double-sided layout, else back is
// left empty: the same sides the card pages have.
void DrawAlignmentSheets(TPageDocument &front, TPageDocument &back, TPaperSource &printer,
                         const TStempoCartInfo &card, const TPageShifts &shifts);
