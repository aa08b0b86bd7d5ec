// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/UCurrentPrinter.h"

#include "print/UPrinterPaperSource.h"

#include <QLocale>
#include <QPrinter>

namespace {

// Where the locale measures in inches, the usual paper is Letter; elsewhere A4, as Qt's own
// printer without a print system has it.
QSize LocalePaper() {
  const QPageSize::PageSizeId paper =
      QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                         : QPageSize::A4;
  // Sizes are in tenths of a millimetre: the fallback, 2100 by 2970, is A4 portrait.
  return StandardPaperLoMetric(paper).value_or(QSize(2100, 2970));
}

} // namespace

TCurrentPrinter::TCurrentPrinter()
    : Guess(LocalePaper()) {}

// Members go in reverse order, so MadePaper is destroyed before the printer it was built on.
TCurrentPrinter::~TCurrentPrinter() = default;

QPrinter &TCurrentPrinter::Printer() {
  if (!Made) {
    Made = std::make_unique<QPrinter>(QPrinter::HighResolution);
    UseQueuePaper(*Made);
    MadePaper = std::make_unique<TPrinterPaperSource>(*Made);
    // Carries over a turn made while only the guess existed; from here on Paper and SetOrientation
    // use MadePaper and leave Guess alone.
    MadePaper->SetOrientation(Guess.Orientation());
  }
  return *Made;
}

// Asking about the paper never makes the printer; only Printer does. The answers can therefore
// change after its first call, when the queue's paper replaces the guess.
const TPaperSource &TCurrentPrinter::Paper() const {
  if (MadePaper)
    return *MadePaper;
  return Guess;
}

bool TCurrentPrinter::IsInstalled() const {
  return Paper().IsInstalled();
}

QString TCurrentPrinter::NotInstalledText() const {
  return Paper().NotInstalledText();
}

int TCurrentPrinter::Orientation() const {
  return Paper().Orientation();
}

void TCurrentPrinter::SetOrientation(int orientation) {
  if (MadePaper)
    MadePaper->SetOrientation(orientation);
  else
    Guess.SetOrientation(orientation);
}

QSize TCurrentPrinter::PaperSizeLoMetric() const {
  return Paper().PaperSizeLoMetric();
}
