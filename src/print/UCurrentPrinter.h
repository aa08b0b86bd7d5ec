// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printer the window draws its pages for and prints on, with its paper as the page
// documents see it. The printer object is made when it is first asked for: making it loads
// Qt's print plugin and asks the print system for its printers, which takes longer than
// showing the window. Until then the pages are drawn on a guess of its paper, the locale's.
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

  // On its queue's own paper when first made, turned as the pages were drawn on the guess.
  QPrinter &Printer();

  bool IsInstalled() const override;
  QString NotInstalledText() const override;
  int Orientation() const override;
  void SetOrientation(int orientation) override;
  QSize PaperSizeLoMetric() const override;

private:
  // The printer's paper once it is made, the guess before.
  const TPaperSource &Paper() const;

  std::unique_ptr<QPrinter> Made;
  std::unique_ptr<TPrinterPaperSource> MadePaper;
  TFixedPaperSource Guess;
};
