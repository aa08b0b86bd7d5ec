// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"
#include "TestSettings.h"
#include "TestTools.h"
#include "layouts/UStempoCartInfo.h"
#include "print/UPrinterPaperSource.h"
#include "render/UPageRenderers.h"
#include "settings/TSettings.h"
#include "windows/TPrintPreview.h"

#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

// Draws a preset's front page into a TPrintPreview and checks what becomes of it: the sheet's
// place in the pane, the grabbed pixels, the number of sheet paints, and the PDF that Print makes.
// DrawFrontPage takes its paper from a paper source, either a fixed one or one wrapped around a
// QPrinter, and through the latter it also turns the printer's own page layout. The paper source
// over a QPrinter is tested without a preview as well. Each test builds its own objects, so no
// state passes between them.
class TestPrintPreview : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void sheetFitsThePaneCentred() {
    TPrintPreview preview;
    preview.resize(400, 600);
    QVERIFY(preview.SheetRect().isEmpty()); // no page, no sheet
    TFixedPaperSource printer;
    preview.UsePrinterOptions = true;
    DrawFrontPage(preview, printer, PresetTable()[0], MachineFreeSettings());
    const QRect sheet = preview.SheetRect();
    QCOMPARE(sheet.width(), 381); // 400 less the margins and the shadow
    // The paper is 2100 by 2970 tenths of a millimetre, so 381 pixels of width give 381 * 2970 /
    // 2100 = 538 in whole numbers; the tolerance takes up the rounding.
    QVERIFY(qAbs(sheet.height() - 381 * 2970 / 2100) <= 1);
    const int above = sheet.top();
    // QRect::bottom() is the last row inside the sheet, hence the extra 1. A height of 538 leaves
    // 59 rows to share, which cannot be halved evenly, so the two gaps may differ by one.
    const int below = 600 - 3 - sheet.bottom() - 1;
    QVERIFY(qAbs(above - below) <= 1);

    const QImage shot = preview.grab().toImage();
    QCOMPARE(QColor(shot.pixel(sheet.center())).lightness() > 200, true);
    QCOMPARE(shot.pixel(sheet.right() - 2, sheet.bottom() - 2), qRgb(255, 255, 255));
    QVERIFY(shot.pixel(2, 2) != qRgb(255, 255, 255)); // the pane around the sheet
    // The shadow below and right of the sheet.
    QCOMPARE(shot.pixel(sheet.right() + 2, sheet.bottom() + 2), qRgb(96, 96, 96));
    // The frame of the first column darkens its left edge (86 of 2100 units).
    const int frameX = sheet.left() + 86 * sheet.width() / 2100;
    // 86 * 381 / 2100 rounds down to 15 pixels from the sheet's edge; five columns around it are
    // searched, since the line may land on a neighbouring one.
    int darkest = 255;
    for (int x = frameX - 2; x <= frameX + 2; ++x)
      darkest = std::min(darkest, qGray(shot.pixel(x, sheet.center().y())));
    QVERIFY2(darkest < 160, qPrintable(QString::number(darkest)));
  }

  void repaintUsesTheCache() {
    TPrintPreview preview;
    preview.resize(300, 400);
    TFixedPaperSource printer;
    preview.UsePrinterOptions = true;
    const TSettings settings = MachineFreeSettings();
    DrawFrontPage(preview, printer, PresetTable()[0], settings);
    preview.grab();
    QCOMPARE(preview.SheetPaints(), 1);
    preview.grab();
    preview.repaint();
    QCOMPARE(preview.SheetPaints(), 1);
    // A new pane size alone, with the same page, costs exactly one more sheet paint.
    preview.resize(320, 400);
    preview.grab();
    QCOMPARE(preview.SheetPaints(), 2);
    DrawFrontPage(preview, printer, PresetTable()[2], settings);
    preview.grab();
    QCOMPARE(preview.SheetPaints(), 3);
    // Landscape now: the sheet is wider than tall.
    QVERIFY(preview.SheetRect().width() > preview.SheetRect().height());
    preview.Clear();
    preview.grab();
    // Clearing neither paints a sheet nor resets the count.
    QCOMPARE(preview.SheetPaints(), 3);
    QVERIFY(preview.SheetRect().isEmpty());
  }

  void printerPaper() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    TPrinterPaperSource source(printer);
    QVERIFY(source.IsInstalled());
    // The page size changes after the source was built, so the source has to ask the printer on
    // each call. Letter is 215.9 by 279.4 mm, 2159 by 2794 in tenths.
    printer.setPageSize(QPageSize(QPageSize::Letter));
    source.SetOrientation(0);
    QCOMPARE(source.PaperSizeLoMetric(), QSize(2159, 2794));
    source.SetOrientation(1);
    QCOMPARE(source.Orientation(), 1);
    QCOMPARE(source.PaperSizeLoMetric(), QSize(2794, 2159));
    // A paper of no standard size: the physical sheet.
    source.SetOrientation(0);
    printer.setPageSize(QPageSize(QSizeF(100, 150), QPageSize::Millimeter));
    QCOMPARE(source.PaperSizeLoMetric(), QSize(1000, 1500));
  }

  void printSendsOneJob() {
    if (QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty())
      QSKIP("pdfinfo (poppler-utils) is missing");
    QTemporaryDir dir;
    const QString file = dir.filePath(u"job.pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Copies and title are set beforehand to show that Print ignores both for its job, yet leaves
    // them on the printer afterwards.
    printer.setCopyCount(3);
    printer.setDocName(u"left over"_s);
    TPrinterPaperSource source(printer);

    TPrintPreview preview;
    preview.UsePrinterOptions = true;
    preview.Print(printer); // no page: nothing
    QVERIFY(!QFile::exists(file));

    DrawFrontPage(preview, source, PresetTable()[2], MachineFreeSettings());
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    preview.Print(printer);
    QVERIFY(QFile::exists(file));
    const QString info = ToolOutput(u"pdfinfo"_s, {file});
    QVERIFY2(info.contains(u"Pages:           1"_s), qPrintable(info));
    // A4 landscape in points: 297 mm / 25.4 * 72 is about 842, 210 mm about 595.
    QVERIFY2(info.contains(u"842 x 595"_s), qPrintable(info));
    QVERIFY2(!info.contains(u"left over"_s), qPrintable(info)); // empty job title
    // The printer's settings are back for the next dialog.
    QCOMPARE(printer.copyCount(), 3);
    QCOMPARE(printer.docName(), u"left over"_s);
    QCOMPARE(preview.State(), TDocumentState::Idle);
    const QString text = ToolOutput(u"pdftotext"_s, {file, u"-"_s});
    for (int n = 1; n <= 23; ++n)
      QVERIFY2(text.contains(QString::number(n)), qPrintable(text));
  }
};

STEMPO_TEST_MAIN(TestPrintPreview)
#include "test_print_preview.moc"
