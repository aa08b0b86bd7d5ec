// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestPrintSheets.h"

#include "render/UPageRenderers.h"

TPrintSheets::TPrintSheets(const QString &queue) {
  Front.UsePrinterOptions = true;
  Back.UsePrinterOptions = true;
  UseQueue(queue);
}

void TPrintSheets::UseQueue(const QString &queue) {
  Printer.setOutputFileName(QString());
  if (!queue.isEmpty())
    Printer.setPrinterName(queue);
  Printer.setPageSize(QPageSize(QPageSize::A4));
}

void TPrintSheets::Draw(const TStempoCartInfo &card, const TPageStyle &style) {
  Run = std::make_unique<TCardRun>(card, style);
  Run->DrawPage(Front, Paper, {0, TSheetSide::Front});
  Run->DrawPage(Back, Paper, {0, TSheetSide::Back});
}

std::unique_ptr<TPrintCommands> TPrintSheets::Commands(std::unique_ptr<TPrintDialogs> dialogs,
                                                       std::function<void()> redraw) {
  return std::make_unique<TPrintCommands>(
      [this]() -> QPrinter & { return Printer; },
      TRunSides{{&Front, {}},
                {&Back, {}},
                [this] { return Run ? Run->SheetCount() : 1; },
                {},
                [this](const TPlanPage &page) { return Run->Page(Paper, page); }},
      std::move(redraw), std::move(dialogs));
}
