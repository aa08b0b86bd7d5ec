// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of a card and their sizes: the header lines with a pupil's name in them, the one
// header size of a run, and the searches for the largest header and number fonts that fit.
// The page renderers draw with them and the run of sheets finds its header size with them.
#include "render/UPageCanvas.h"
#include "render/UPageStyle.h"

#include <QSize>
#include <QString>
#include <QStringList>

// The name field of a header line, the same in every language.
inline const QString NameField = QStringLiteral("{name}");
// What a card without a name shows for the field: a line to write the name on by hand.
inline const QString NameBlank = QStringLiteral("____________");

// The bidi controls that set a name apart from the rest of its line.
inline constexpr char16_t FirstStrongIsolate = u'\u2068';
inline constexpr char16_t PopIsolate = u'\u2069';

// The header lines of one card. name is the card's name, empty for a card without one (no
// class list, or a spare card after the last name). The field stands for the name wherever
// it is; with a class list and no field, the first line of underscores alone stands for it,
// and when there is none either the name is an extra last line. Without a class list and
// without the field, the lines are returned as they are. The name's format controls are
// dropped; where the name or the lines hold right-to-left text, the name stands between
// FirstStrongIsolate and PopIsolate.
QStringList CardHeaderLines(const QStringList &lines, bool classList, const QString &name);

// ceil(names / cardCount), and one sheet without a class list.
int RunSheetCount(qsizetype names, int cardCount);

// The name of card (0 … cardCount − 1, left to right) of sheet, empty for a spare card.
QString CardName(const QStringList &classList, int sheet, int card, int cardCount);

// The one header size of a run: the largest at which every card's header fits its box, so
// that the cards look alike. It is found once for a box, a font and the run's texts, and
// kept for the next sheet: the cost is a measurement per name, not a search per card.
class TRunHeaderSize {
public:
  // canvas's font must be the header font; it is left at some size.
  int SizeFor(TPageCanvas &canvas, const TPageRect &box, const TPageStyle &style, int cardCount);

private:
  struct TKey {
    QSize Box;
    TFontValue Font;
    QStringList HeaderText;
    QStringList ClassList;
    int CardCount = 0;
    bool operator==(const TKey &) const = default;
  };
  TKey Key;
  int Size = 0;
};

// Neither size search goes beyond this: no sheet needs a larger font, and an empty
// header or a font whose height stops growing cannot keep a search going.
inline constexpr int MaxFontSearchPoints = 1000;

// The header lines joined with CR LF, without the trailing characters whose code
// is not above the space's.
QString HeaderTextOf(const QStringList &lines);
// The largest size from 2 points upward at which text, word-wrapped, fits box in
// height and width (1 when 2 points does not fit); leaves the canvas font at it.
int FitHeaderFont(TPageCanvas &canvas, const TPageRect &box, const QString &text);
// What the number font is fitted to and the numbers are centred by: letters that reach
// above and below the line.
inline const QString NumberProbe = QStringLiteral("WwQq");
// The largest size from 2 points upward at which NumberProbe is at most
// limit high (1 when 2 points is higher); leaves the canvas font at it.
int FitNumberFont(TPageCanvas &canvas, int limit);
