// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/UPrinterPaperSource.h"

#include "i18n/UTranslate.h"
#include "print/UPrintQueue.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::Literals::StringLiterals;

QString PrintSystemUnreachableText() {
  return Translate(u"The print system cannot be reached."_s);
}

// PrintSystemAnswers sends a request of its own on each call. With CUPS that replaces this
// thread's last request status, so this text must not be fetched between sending a job and
// CheckLastPrintJob.
QString TPrinterPaperSource::NotInstalledText() const {
  return PrintSystemAnswers() ? TPaperSource::NotInstalledText() : PrintSystemUnreachableText();
}

bool TPrinterPaperSource::IsInstalled() const {
  return Printer.isValid();
}

int TPrinterPaperSource::Orientation() const {
  return Printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
}

// Only 1 means landscape; any other number gives portrait.
void TPrinterPaperSource::SetOrientation(int orientation) {
  Printer.setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

QSize TPrinterPaperSource::PaperSizeLoMetric() const {
  const QPageLayout layout = Printer.pageLayout();
  const bool landscape = layout.orientation() == QPageLayout::Landscape;
  if (const std::optional<QSize> standard = StandardPaperLoMetric(layout.pageSize().id()))
    return landscape ? standard->transposed() : *standard;
  // Qt's paper rectangle already follows the orientation, so unlike the table's size it is not
  // transposed. Millimetres times ten give tenths: a side of 148.5 mm becomes 1485.
  const QRectF sheet = Printer.paperRect(QPrinter::Millimeter);
  return QSize(qRound(sheet.width() * 10), qRound(sheet.height() * 10));
}

void UseQueuePaper(QPrinter &printer) {
  if (printer.outputFormat() != QPrinter::NativeFormat || !printer.isValid())
    return;
  // This replaces whatever paper was set before, so a paper the user picked has to be set after
  // this call.
  const QPageSize paper = QPrinterInfo(printer).defaultPageSize();
  if (paper.isValid())
    printer.setPageSize(paper);
}
