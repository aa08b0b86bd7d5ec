// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/UPrinterOptions.h"

#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

// Qt's key for the options its CUPS engine hands to the print system with each job.
const auto CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

} // namespace

void PrintSheetsAsRecorded(QPrinter &printer) {
  if (printer.outputFormat() != QPrinter::NativeFormat)
    return;
  QPrintEngine *engine = printer.printEngine();
  if (!engine)
    return;
  // The print system lays out or scales a job by the queue's defaults (number-up-default,
  // fit-to-page-default, print-scaling-default) unless the job says otherwise, and the print
  // dialog's printer properties offer pages per sheet: either would turn the sheet and shrink
  // it onto part of the paper. The recorded page already has the sheet's size, so each job
  // says one page per sheet and no scaling, and whatever would choose otherwise is dropped,
  // as is whatever leaves pages out (the even pages of a one-page job are an empty job, which
  // stops the queue).
  static const QStringList dropped{
      u"page-set"_s,         u"page-ranges"_s,     u"outputorder"_s, u"number-up"_s,
      u"number-up-layout"_s, u"page-border"_s,     u"fit-to-page"_s, u"scaling"_s,
      u"print-scaling"_s,    u"natural-scaling"_s, u"ppi"_s,         u"mirror"_s};
  const QStringList options = engine->property(CupsOptionsKey).toStringList();
  QStringList kept;
  for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
    const QString &key = options.at(i);
    if (dropped.contains(key))
      continue;
    kept << key << options.at(i + 1);
  }
  kept << u"number-up"_s << u"1"_s << u"fit-to-page"_s << u"false"_s << u"print-scaling"_s
       << u"none"_s;
  if (kept != options)
    engine->setProperty(CupsOptionsKey, kept);
}

bool CanPrintTwoSided(const QPrinter &printer) {
  if (!printer.outputFileName().isEmpty() || printer.outputFormat() == QPrinter::PdfFormat)
    return false;
  const QList<QPrinter::DuplexMode> modes = QPrinterInfo(printer).supportedDuplexModes();
  return modes.contains(QPrinter::DuplexLongSide) && modes.contains(QPrinter::DuplexShortSide);
}
