// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printer the window draws its pages for and prints on, with its paper as the page
// documents see it. The printer object is made when it is first asked for: asking the print
// system for its printers is not free, and nothing before the first drawing needs it.
#include "render/UPaperSource.h"

#include <memory>

class QPrinter;
class TPrinterPaperSource;

class TCurrentPrinter : public TPaperSource {
public:
  TCurrentPrinter();
  ~TCurrentPrinter() override;
  TCurrentPrinter(const TCurrentPrinter &) = delete;
  TCurrentPrinter &operator=(const TCurrentPrinter &) = delete;

  // On its queue's own paper when first made.
  QPrinter &Printer();

  bool IsInstalled() const override;
  QString NotInstalledText() const override;
  int Orientation() const override;
  void SetOrientation(int orientation) override;
  QSize PaperSizeLoMetric() const override;

private:
  TPrinterPaperSource &Paper() const;

  mutable std::unique_ptr<QPrinter> Made;
  mutable std::unique_ptr<TPrinterPaperSource> MadePaper;
};
