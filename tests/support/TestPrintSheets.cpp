// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestPrintSheets.h"

#include "layouts/UStempoCartInfo.h"
#include "settings/TSettings.h"

// Joins a printer, two recorded pages and a print session, and hands out commands over them. The
// queue is set before anything is drawn. Commands reach the printer through this object, so it
// must outlive them.
TPrintSheets::TPrintSheets(TSettings &settings, const QString &queue)
    : Session([&settings]() -> TSettings & { return settings; }, &Paper, &Front, &Back) {
  Front.UsePrinterOptions = true;
  Back.UsePrinterOptions = true;
  UseQueue(queue);
}

void TPrintSheets::UseQueue(const QString &queue) {
  Printer.setOutputFileName(QString());
  if (!queue.isEmpty())
    Printer.setPrinterName(queue);
  // Set last, so that A4 is asked of the queue just chosen.
  Printer.setPageSize(QPageSize(QPageSize::A4));
}

void TPrintSheets::Draw(const TStempoCartInfo &card) {
  Session.SetCard(card);
  Session.DrawShownSheet();
}

std::unique_ptr<TPrintCommands> TPrintSheets::Commands(std::unique_ptr<TPrintDialogs> dialogs,
                                                       std::function<void()> redraw) {
  return std::make_unique<TPrintCommands>(
      Session, [this]() -> QPrinter & { return Printer; }, std::move(redraw), std::move(dialogs));
}
