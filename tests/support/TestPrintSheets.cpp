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
  RedrawPages(Front, Back, Paper, card, style);
}

std::unique_ptr<TPrintCommands> TPrintSheets::Commands(std::unique_ptr<TPrintDialogs> dialogs,
                                                       std::function<void()> redraw) {
  return std::make_unique<TPrintCommands>([this]() -> QPrinter & { return Printer; },
                                          TPrintSide{&Front, {}}, TPrintSide{&Back, {}},
                                          std::move(redraw), std::move(dialogs));
}
