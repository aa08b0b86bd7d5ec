// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two-sided printing by hand: after the fronts, the user puts the printed stack back into the
// paper tray for the backs. Printers differ in how the stack must go back in, so the way is
// one of four, told relative to the stack as it came out of the printer, and learned per
// printer from two questions a user answers by looking at a printed sheet. The back page is
// the same for every sheet, so the order of the sheets in the stack does not matter.
#include <QImage>
#include <QMap>
#include <QSize>
#include <QString>
#include <optional>

struct TStackTurn {
  // Turned over like the page of a book, over its left or right edge.
  bool TurnOver = false;
  // Turned end to end (half a turn flat on the table), after turning over if any: turned over
  // and turned around is turned over its top or bottom edge, like a calendar page.
  bool TurnAround = false;

  bool operator==(const TStackTurn &) const = default;
};

// A printer's way as the settings keep it: Confirmed once the user has checked a printed
// sheet and said it came out right.
struct TLearnedTurn {
  TStackTurn Turn;
  bool Confirmed = false;
  // Whether Turn is told for landscape pages or for portrait ones; none for a way kept before
  // the settings held the stance, which is used as it is for both until it is checked again.
  std::optional<bool> Landscape;

  bool operator==(const TLearnedTurn &) const = default;
};

// The sentence that tells how to put the stack back in.
QString StackTurnText(const TStackTurn &turn);

// The way of a printer told for pages of the stance given. A printer takes its stack back by
// one movement whatever the pages, but the way is told relative to the pages as they stand:
// a way learned on pages of the other stance is told anew for these.
TStackTurn TurnFor(const TLearnedTurn &learned, bool landscape);

// What a printer has learned once the user looked at a sheet printed with
// TurnFor(learned, landscape): the way corrected by the two answers, told for that stance,
// and confirmed only when both answers say the sheet came out right.
TLearnedTurn CheckedTurn(const TLearnedTurn &learned, bool landscape, bool backsOnTheOtherSide,
                         bool backsUpright);

// The line before the way at the pause: "as last time" once the way is confirmed for pages
// of this stance, otherwise the instruction to put the stack back in.
QString PauseText(const TLearnedTurn &learned, bool landscape);
// The note shown the first time on a printer: the questions after the backs.
QString FirstTimeText();

// The way that puts right what the user saw: the backs not on the other side of the paper
// from the fronts take the stack turned over the other way round; backs upside down against
// the fronts take it turned end to end as well.
TStackTurn CorrectedTurn(const TStackTurn &turn, bool backsOnTheOtherSide, bool backsUpright);

// A drawing of the turn for a sheet of the layout's orientation: the stack as it came out,
// an arrow, and the stack as it goes back in, the printed side marked with a "1" whose
// stance shows the top of the cards. size is in device pixels.
QImage StackTurnPicture(const TStackTurn &turn, bool landscape, QSize size);

// The learned ways of every printer, by the printer's name, as one settings value: lossless
// for any name. A value written before the stance was kept reads as unconfirmed ways without
// a stance.
QString EncodeStackTurns(const QMap<QString, TLearnedTurn> &turns);
QMap<QString, TLearnedTurn> DecodeStackTurns(const QString &value);
