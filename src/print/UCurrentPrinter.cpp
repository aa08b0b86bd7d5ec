// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/UCurrentPrinter.h"

#include "print/UPrinterPaperSource.h"

#include <QPrinter>

TCurrentPrinter::TCurrentPrinter() = default;
TCurrentPrinter::~TCurrentPrinter() = default;

QPrinter &TCurrentPrinter::Printer() {
  Paper();
  return *Made;
}

TPrinterPaperSource &TCurrentPrinter::Paper() const {
  if (!Made) {
    Made = std::make_unique<QPrinter>(QPrinter::HighResolution);
    UseQueuePaper(*Made);
    MadePaper = std::make_unique<TPrinterPaperSource>(*Made);
  }
  return *MadePaper;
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
  Paper().SetOrientation(orientation);
}

QSize TCurrentPrinter::PaperSizeLoMetric() const {
  return Paper().PaperSizeLoMetric();
}
