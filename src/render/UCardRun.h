// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A run: the sheets one print or export makes of a layout. Without a class list a run is one
// sheet, today's pages; with one, each card carries a name of the list, in order, and the run
// has as many sheets as the names need. The pages are recorded one at a time, when needed.
// What a card's header says and the run's one header size are render/UCardTexts'.
#include "layouts/UStempoCartInfo.h"
#include "render/TPageDocument.h"
#include "render/UCardTexts.h"
#include "render/UPageStyle.h"
#include "render/UPaperSource.h"
#include "render/UPrintPlan.h"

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
