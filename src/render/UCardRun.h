// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A run: the sheets one print or export makes of a layout. Without a class list a run is one
// sheet, today's pages; with one, each card carries a name of the list, in order, and the run
// has as many sheets as the names need. The pages are recorded one at a time, when needed.
#include "layouts/UStempoCartInfo.h"
#include "render/TPageDocument.h"
#include "render/UPageCanvas.h"
#include "render/UPageStyle.h"
#include "render/UPaperSource.h"
#include "render/UPrintPlan.h"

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

// The pages of a run, each recorded on demand on the paper of printer.
class TCardRun {
public:
  // style must outlive the run.
  TCardRun(const TStempoCartInfo &card, const TPageStyle &style);

  int SheetCount() const;
  bool HasBack() const { return Card.DoubleSided != 0; }
  // Records one page of the run into document, as DrawFrontPage and DrawBackPage do.
  void DrawPage(TPageDocument &document, TPaperSource &printer, const TPlanPage &page);
  // The page as a record: page, recorded on printer's paper.
  TPageRecord Page(TPaperSource &printer, const TPlanPage &page);

private:
  TStempoCartInfo Card;
  const TPageStyle &Style;
  TRunHeaderSize HeaderSize;
};
