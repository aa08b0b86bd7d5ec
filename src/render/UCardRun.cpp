// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/UCardRun.h"

#include "render/UPageRenderers.h"

// Keeps its own copy of the layout but only a reference to the style, and draws each planned page
// by its side, handing every front page the same header size object.
TCardRun::TCardRun(const TStempoCartInfo &card, const TPageStyle &style)
    : Card(card)
    , Style(style) {}

int TCardRun::SheetCount() const {
  return RunSheetCount(Style.ClassList.size(), Card.CardCount);
}

void TCardRun::DrawPage(TPageDocument &document, TPaperSource &printer, const TPlanPage &page) {
  if (page.Side == TSheetSide::Front)
    DrawFrontPage(document, printer, Card, Style, page.Sheet, &HeaderSize);
  else
    DrawBackPage(document, printer, Card, Style);
}

TPageRecord TCardRun::Page(TPaperSource &printer, const TPlanPage &page) {
  TPageDocument document;
  // Without this flag BeginDoc would ignore the printer and keep the default paper.
  document.UsePrinterOptions = true;
  DrawPage(document, printer, page);
  return document.PageCount() > 0 ? document.Pages().first() : TPageRecord();
}
