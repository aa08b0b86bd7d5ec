// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The current printer as the page documents see it. With no printer installed Qt
// still offers a printer object (PDF output on the locale's default paper); it
// counts as installed, so the pages are drawn on that paper instead of not at all.
#include "render/UPaperSource.h"

class QPrinter;

class TPrinterPaperSource : public TPaperSource {
public:
  explicit TPrinterPaperSource(QPrinter &printer)
      : Printer(printer) {}

  bool IsInstalled() const override;
  // Names the print system when it does not answer: then Qt has no printer at all.
  QString NotInstalledText() const override;
  int Orientation() const override;
  void SetOrientation(int orientation) override;
  // A standard paper by its size from the table of standard papers, turned for
  // landscape; any other paper by the printer's physical sheet.
  QSize PaperSizeLoMetric() const override;

private:
  QPrinter &Printer;
};

// "The print system cannot be reached.", in the current language.
QString PrintSystemUnreachableText();

// Puts the printer on its queue's own default paper (the print system's media
// default, the driver's default page size). Qt keeps the locale's paper whenever
// the queue also offers it, so a Letter queue would otherwise be drawn on A4. A PDF
// printer, and a queue that names no default, keep their paper.
void UseQueuePaper(QPrinter &printer);
