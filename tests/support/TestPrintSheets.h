// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print commands as the main window sets them up: a printer on a queue with A4 paper, a
// print session whose shown sheet is recorded for it with its options, and the commands over
// that session.
#include "print/UPrintCommands.h"
#include "print/UPrinterPaperSource.h"
#include "render/TPageDocument.h"
#include "session/UPrintSession.h"

#include <QPrinter>
#include <functional>
#include <memory>

class TSettings;
struct TStempoCartInfo;

struct TPrintSheets {
  QPrinter Printer{QPrinter::HighResolution};
  TPrinterPaperSource Paper{Printer};
  TPageDocument Front;
  TPageDocument Back;
  // The pages' layout and settings (which must outlive the sheets), as the window's.
  TPrintSession Session;

  // On the queue (the printer's own when empty), A4.
  explicit TPrintSheets(TSettings &settings, const QString &queue = {});
  // Prints to the queue (the printer's own when empty), not to a file, on A4 paper.
  void UseQueue(const QString &queue);
  // The run of card, its first sheet on the pages.
  void Draw(const TStempoCartInfo &card);
  // redraw runs when the print dialog chose other paper than the pages were drawn for.
  std::unique_ptr<TPrintCommands> Commands(
      std::unique_ptr<TPrintDialogs> dialogs, std::function<void()> redraw = [] {});
};
