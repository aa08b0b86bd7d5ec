// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"
#include "TestSettings.h"
#include "layouts/UStempoCartInfo.h"
#include "render/TPageDocument.h"
#include "render/UCardTexts.h"
#include "render/UPageGeometry.h"
#include "render/UPageRenderers.h"
#include "settings/TSettings.h"
#include "util/UErrors.h"

#include <QSet>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

// Checks the stamp card page renderers by inspecting the drawing operations they record, so no
// real printer is needed. A test draws into page documents through a fixed paper source, then
// picks text, line, rectangle or image operations out of the page record and compares their
// places, pens, fonts and order. Expected values come from PageGeometry or stand as literals in
// tenths of a millimetre, A4 being 2100 x 2970. Other tests call the header text, font search and
// picture scaling functions directly. The class holds no state; tests that draw build their own
// pages. The metatype declaration lets a card layout travel through Qt Test data columns.
Q_DECLARE_METATYPE(TStempoCartInfo)

namespace {

// One printer and the two documents drawn from it, built afresh by each test that draws so that
// nothing carries over. FrontPage and BackPage call first() on the page list, so they may be used
// only after a draw has left a page there; a cleared document has none. They return references
// into the document, which should not be kept across a redraw.
struct TPages {
  TFixedPaperSource Printer;
  TPageDocument Front;
  TPageDocument Back;
  TPages() {
    Front.UsePrinterOptions = true;
    Back.UsePrinterOptions = true;
  }
  const TPageRecord &FrontPage() const { return Front.Pages().first(); }
  const TPageRecord &BackPage() const { return Back.Pages().first(); }
};

// The text operations that hold a single number, in recording order.
QList<const TTextOp *> NumberOps(const TPageRecord &page) {
  // Numbers are recognised by form alone: one line, a leading space, then text that converts to an
  // integer, such as " 12". A header such as "Name:" has no leading space and is skipped. The
  // pointers refer to operations inside the page, so the page must outlive the list.
  QList<const TTextOp *> result;
  for (const TTextOp *op : page.OpsOf<TTextOp>()) {
    bool isNumber = false;
    if (op->Lines.size() == 1 && op->Lines.first().startsWith(u' '))
      op->Lines.first().mid(1).toInt(&isNumber);
    if (isNumber)
      result.append(op);
  }
  return result;
}

// Expects an operation that NumberOps has accepted; it drops the leading space without checking,
// so " 24" gives 24.
int NumberOf(const TTextOp *op) {
  return op->Lines.first().mid(1).toInt();
}

// TextHeight("WwQq") of the number font at size.
int ProbeHeight(const TSettings &settings, int size) {
  // The canvas needs a page to work on; a throwaway record keeps measuring apart from the pages
  // under test.
  TPageRecord scratch;
  TPageCanvas canvas(scratch);
  canvas.Font = settings.NumberFont;
  canvas.Font.Size = size;
  return canvas.TextHeight(u"WwQq"_s);
}

// One flat, opaque colour, so a scaled copy must show the same colour wherever it is sampled.
QImage Picture(int width, int height) {
  QImage picture(width, height, QImage::Format_ARGB32);
  picture.fill(QColor(200, 220, 240));
  return picture;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. QFETCH finds columns by name and type, so both must agree with addColumn.
// As Q_OBJECT stands in a .cpp file, the generated .moc has to be included after the class.
class TestRenderers : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Numbers, their places and the rules, for the front and the back page.
  void numbering_data() {
    QTest::addColumn<TStempoCartInfo>("card");
    QTest::addColumn<int>("firstFront");
    QTest::addColumn<int>("lastFront");
    QTest::addColumn<int>("firstBack");
    QTest::addColumn<int>("lastBack");
    // The table counts from zero while the row names count from one: p[0] is preset 1.
    const auto &p = PresetTable();
    QTest::newRow("preset 1") << p[0] << 1 << 23 << 24 << 50;
    QTest::newRow("preset 2") << p[1] << 1 << 11 << 12 << 25;
    QTest::newRow("preset 3") << p[2] << 1 << 23 << 24 << 50;
    // The smallest front: 6 rows with 5 of them header leave one stamp row, number 1. The back
    // uses all 6 rows and carries on with 2 to 7.
    QTest::newRow("one stamp box") << TStempoCartInfo{6, 3, 5, 0, 1} << 1 << 1 << 2 << 7;
  }
  void numbering() {
    QFETCH(TStempoCartInfo, card);
    QFETCH(int, firstFront);
    QFETCH(int, lastFront);
    QFETCH(int, firstBack);
    QFETCH(int, lastBack);
    const TSettings settings = MachineFreeSettings();
    TPages pages;
    RedrawPages(pages.Front, pages.Back, pages.Printer, card, settings);
    QCOMPARE(pages.Front.PageCount(), 1);
    QCOMPARE(pages.Back.PageCount(), 1);
    const TPageRecord &front = pages.FrontPage();
    const TPageRecord &back = pages.BackPage();
    // The expected places are computed from the paper size the page recorded, with no shift, so
    // the same checks serve portrait and landscape layouts.
    const TPageGeometry g = PageGeometry(front.Width, front.Height, card, 0, 0);

    const auto frontNumbers = NumberOps(front);
    const int frontRows = card.RowCount - card.HeaderRows;
    // A failing QCOMPARE leaves the slot at once, so these size checks also guard the indexing in
    // the loops below.
    QCOMPARE(frontNumbers.size(), card.CardCount * frontRows);
    const auto frontLines = front.OpsOf<TLineOp>();
    QCOMPARE(frontLines.size(), card.CardCount * frontRows);
    for (int k = 0; k < card.CardCount; ++k) {
      for (int j = 0; j < frontRows; ++j) {
        const int i = card.HeaderRows + j;
        // Numbers are recorded column by column, top to bottom. With 23 stamp rows, the third
        // number of the second card is entry 1 * 23 + 2 = 25 and reads 3, since each card starts
        // again at firstFront.
        const TTextOp *number = frontNumbers[k * frontRows + j];
        QCOMPARE(NumberOf(number), firstFront + j);
        // The number is centred in its row by the probe text's height, not its own: a probe of 101
        // units in a row of 103 gives an offset of 1. Using one probe keeps the offset equal for
        // all digits.
        const int v = (g.RowHeight - ProbeHeight(settings, int(number->PointSize))) / 2;
        QCOMPARE(number->Position, QPoint(g.ColumnLefts[k], g.RowTop(i) + v));
        const TLineOp *rule = frontLines[k * frontRows + j];
        QCOMPARE(rule->From, QPoint(g.ColumnLefts[k], g.RowTop(i)));
        QCOMPARE(rule->To, QPoint(g.ColumnLefts[k] + g.ColumnWidth, g.RowTop(i)));
        QCOMPARE(rule->Pen.Width, 5);
      }
    }
    QCOMPARE(NumberOf(frontNumbers.last()), lastFront);

    const auto backNumbers = NumberOps(back);
    QCOMPARE(backNumbers.size(), card.CardCount * card.RowCount);
    const auto backLines = back.OpsOf<TLineOp>();
    for (int k = 0; k < card.CardCount; ++k) {
      for (int i = 0; i < card.RowCount; ++i) {
        const TTextOp *number = backNumbers[k * card.RowCount + i];
        QCOMPARE(NumberOf(number), firstBack + i);
        const int v = (g.RowHeight - ProbeHeight(settings, int(number->PointSize))) / 2;
        // Back numbers sit 3 units further right and down than the front formula gives, matching
        // the back's pen width of 3.
        QCOMPARE(number->Position, QPoint(g.ColumnLefts[k] + 3, g.RowTop(i) + v + 3));
        const TLineOp *rule = backLines[k * card.RowCount + i];
        QCOMPARE(rule->From, QPoint(g.ColumnLefts[k], g.RowTop(i)));
        QCOMPARE(rule->Pen.Width, 3);
      }
    }
    QCOMPARE(NumberOf(backNumbers.last()), lastBack);
    // The rule of row 0 lies on the top edge of the frame.
    QCOMPARE(backLines.first()->From.y(), g.Top);
  }

  void framesAndPaper_data() {
    QTest::addColumn<TStempoCartInfo>("card");
    QTest::addColumn<QSize>("paper");
    QTest::addColumn<QList<int>>("lefts");
    QTest::addColumn<int>("cw");
    QTest::addColumn<int>("bottom");
    const auto &p = PresetTable();
    QTest::newRow("preset 1, A4 portrait")
        << p[0] << QSize(2100, 2970) << QList<int>{86, 742, 1398} << 613 << 2868;
    // Six columns of 430 units start 473 apart, leaving gaps of 43. The bottom follows from 27
    // rows of 71 units below the top edge at 87: 87 + 1917 = 2004.
    QTest::newRow("preset 3, A4 landscape")
        << p[2] << QSize(2970, 2100) << QList<int>{86, 559, 1032, 1505, 1978, 2451} << 430 << 2004;
  }
  void framesAndPaper() {
    QFETCH(TStempoCartInfo, card);
    QFETCH(QSize, paper);
    QFETCH(QList<int>, lefts);
    QFETCH(int, cw);
    QFETCH(int, bottom);
    const TSettings settings = MachineFreeSettings();
    TPages pages;
    // Starting from the opposite orientation makes the check below meaningful; a printer already
    // set correctly would pass even if the renderer never touched it.
    pages.Printer.SetOrientation(1 - card.Orientation); // the renderer turns it
    RedrawPages(pages.Front, pages.Back, pages.Printer, card, settings);
    QCOMPARE(pages.Printer.Orientation(), int(card.Orientation));
    for (const TPageRecord *page : {&pages.FrontPage(), &pages.BackPage()}) {
      QCOMPARE(QSize(page->Width, page->Height), paper);
      const auto rects = page->OpsOf<TRectangleOp>();
      // Three rectangles for each column and no others on the page, which is what makes the index
      // 3 * k + n below valid.
      QCOMPARE(rects.size(), 3 * lefts.size());
      const int pen = page == &pages.FrontPage() ? 5 : 3;
      for (qsizetype k = 0; k < lefts.size(); ++k) {
        // Three nested outlines, each one unit inside the previous one, no fill.
        for (int n = 0; n < 3; ++n) {
          const TRectangleOp *rect = rects[3 * k + n];
          // For the first column of preset 1, n = 1 gives left 87, top 88, right 86 + 613 - 1 =
          // 698 and bottom 2867.
          QCOMPARE(rect->Rect, (TPageRect{lefts[k] + n, 87 + n, lefts[k] + cw - n, bottom - n}));
          QCOMPARE(rect->Pen, (TPenValue{TPenStyle::Solid, Qt::black, pen}));
          QVERIFY(!rect->Fill);
        }
      }
      // Clear brush: no text has a background.
      for (const TTextOp *text : page->OpsOf<TTextOp>())
        QVERIFY(!text->Background);
    }
  }

  void numberFontFitsTheLimit_data() {
    QTest::addColumn<TStempoCartInfo>("card");
    QTest::addColumn<int>("limit");
    // The limits 103 here and 71 for preset 3 are the row heights that follow from the frames:
    // (2868 - 87) / 27 = 103 and (2004 - 87) / 27 = 71. Preset 2 is the case where the width of
    // the column decides instead.
    QTest::newRow("row height limits, preset 1") << PresetTable()[0] << 103;
    QTest::newRow("column width limits, preset 2") << PresetTable()[1] << 153;
    QTest::newRow("landscape, preset 3") << PresetTable()[2] << 71;
  }
  void numberFontFitsTheLimit() {
    QFETCH(TStempoCartInfo, card);
    QFETCH(int, limit);
    const TSettings settings = MachineFreeSettings();
    TPages pages;
    RedrawPages(pages.Front, pages.Back, pages.Printer, card, settings);
    for (const TPageRecord *page : {&pages.FrontPage(), &pages.BackPage()}) {
      const auto numbers = NumberOps(*page);
      const int size = int(numbers.first()->PointSize);
      QVERIFY(size >= 2);
      // The two checks together pin the size down: it fits, and one point more does not. A search
      // that stopped too early would fail the second.
      QVERIFY(ProbeHeight(settings, size) <= limit);
      QVERIFY(ProbeHeight(settings, size + 1) > limit);
      // Both pages use a single size throughout, so a one-digit number is not drawn larger than a
      // two-digit one.
      for (const TTextOp *number : numbers)
        QCOMPARE(number->PointSize, qreal(size));
    }
  }

  void headerText() {
    TSettings settings = MachineFreeSettings();
    // Holds an empty line between text lines and, at the end, a blank-only line followed by an
    // empty one, so that keeping and trimming are tested in the same text.
    settings.HeaderText = {u"Card"_s, u"School"_s, QString(), u"Name:"_s, u" \t"_s, QString()};
    TPages pages;
    const TStempoCartInfo card = PresetTable()[0];
    DrawFrontPage(pages.Front, pages.Printer, card, settings);
    const TPageGeometry g = PageGeometry(2100, 2970, card, 0, 0);
    QList<const TTextOp *> headers;
    // A clip rectangle tells header text from numbers here: numbers are recorded without one, so
    // the filter leaves one header for each of the three cards.
    for (const TTextOp *op : pages.FrontPage().OpsOf<TTextOp>())
      if (op->Clip)
        headers.append(op);
    QCOMPARE(headers.size(), 3);
    for (int k = 0; k < 3; ++k) {
      const TPageRect box = g.HeaderBox(k);
      QCOMPARE(headers[k]->Clip, std::optional<TPageRect>(box));
      QCOMPARE(headers[k]->Position, QPoint(box.Left, box.Top));
      // Trailing blank lines and blanks are gone; the empty line inside stays.
      QCOMPARE(headers[k]->Lines, (QStringList{u"Card"_s, u"School"_s, QString(), u"Name:"_s}));
      // The largest size that fits: one point more would not.
      TPageRecord scratch;
      TPageCanvas canvas(scratch);
      canvas.Font = settings.HeaderFont;
      canvas.Font.Size = int(headers[k]->PointSize);
      const QString text = HeaderTextOf(settings.HeaderText);
      // TextRect with CalcRect draws nothing and overwrites the rectangle it is given with the
      // space the text needs. It therefore gets a copy, and box stays intact for the comparison
      // and for the second measurement.
      TPageRect fits = box;
      canvas.TextRect(fits, text, TTextFormat::CalcRect | TTextFormat::WordBreak);
      QVERIFY(fits.Bottom <= box.Bottom && fits.Right <= box.Right);
      canvas.Font.Size += 1;
      TPageRect outgrows = box;
      canvas.TextRect(outgrows, text, TTextFormat::CalcRect | TTextFormat::WordBreak);
      // Outgrowing either side is enough, as the search has to respect both height and width.
      QVERIFY(outgrows.Bottom > box.Bottom || outgrows.Right > box.Right);
    }
  }

  void headerTextForm_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    QTest::newRow("lines joined with CR LF") << QStringList{u"a"_s, u"b"_s} << u"a\r\nb"_s;
    QTest::newRow("trailing empty lines go") << QStringList{u"a"_s, QString(), QString()} << u"a"_s;
    // Trimming works on the joined text, so it runs back across line ends: the blank second line,
    // its CR LF and the blanks and control character after "a" all go.
    QTest::newRow("trailing blanks and control characters go")
        << QStringList{u"a \t\x01"_s, u"  "_s} << u"a"_s;
    // An empty first line survives as a bare CR LF, which keeps the user's vertical spacing at the
    // top of the box.
    QTest::newRow("leading and inner blanks stay")
        << QStringList{QString(), u" a  b"_s} << u"\r\n a  b"_s;
    QTest::newRow("nothing") << QStringList{} << QString();
  }
  void headerTextForm() {
    QFETCH(QStringList, lines);
    QTEST(HeaderTextOf(lines), "text");
  }

  void headerFallsBackToOnePoint() {
    TSettings settings = MachineFreeSettings();
    settings.HeaderText.clear();
    // Eighty lines are too many for the header box at a usual size. The search then settles on 1
    // point, and the text is still drawn, clipped to its box, instead of being dropped or refused.
    for (int i = 0; i < 80; ++i)
      settings.HeaderText.append(u"line %1"_s.arg(i));
    TPages pages;
    DrawFrontPage(pages.Front, pages.Printer, PresetTable()[6], settings);
    const auto texts = pages.FrontPage().OpsOf<TTextOp>();
    QVERIFY(texts.first()->Clip);
    QCOMPARE(texts.first()->PointSize, 1.0);
  }

  void wideWordLimitsTheHeader() {
    TSettings settings = MachineFreeSettings();
    // A single word offers no place to wrap, so a larger font can only make its line wider. That
    // isolates the width limit from the height limit.
    const QString word = u"Pneumonoultramicroscopicsilicovolcanoconiosis"_s;
    settings.HeaderText = {word};
    TPages pages;
    const TStempoCartInfo card = PresetTable()[0];
    DrawFrontPage(pages.Front, pages.Printer, card, settings);
    const TTextOp *header = pages.FrontPage().OpsOf<TTextOp>().first();
    QVERIFY(header->Clip);
    const TPageRect box = PageGeometry(2100, 2970, card, 0, 0).HeaderBox(0);
    TPageRecord scratch;
    TPageCanvas canvas(scratch);
    canvas.Font = settings.HeaderFont;
    canvas.Font.Size = int(header->PointSize);
    QVERIFY(canvas.TextWidth(word) <= box.Width());
    canvas.Font.Size += 1;
    QVERIFY(canvas.TextWidth(word) > box.Width());
    // The height would still have fitted: the width stopped the search.
    QVERIFY(canvas.TextHeight(word) <= box.Height());
  }

  // Searches end for texts that never outgrow their box.
  void boundedSearches() {
    TPageRecord scratch;
    TPageCanvas canvas(scratch);
    // Empty text fits at any size, so only the upper bound MaxFontSearchPoints can end the search.
    QCOMPARE(FitHeaderFont(canvas, TPageRect{0, 0, 100, 100}, QString()), MaxFontSearchPoints);
    TSettings settings = MachineFreeSettings();
    settings.HeaderText.clear();
    TPages pages;
    DrawFrontPage(pages.Front, pages.Printer, PresetTable()[0], settings);
    for (const TTextOp *op : pages.FrontPage().OpsOf<TTextOp>())
      QVERIFY(!op->Clip); // no header text drawn
  }

  // A shift of n moves the page by n millimetres, whatever the screen.
  void shifts() {
    TSettings settings = MachineFreeSettings();
    // Settings count in millimetres and pages in tenths, so 10 becomes 100 units: the left edge
    // goes from 86 to 186 while the width stays 613.
    settings.FrontMoveX = 10;
    settings.FrontMoveY = 0;
    settings.BackMoveX = 10;
    settings.BackMoveY = -10;
    TPages pages;
    RedrawPages(pages.Front, pages.Back, pages.Printer, PresetTable()[0], settings);
    const auto front = pages.FrontPage().OpsOf<TRectangleOp>();
    QCOMPARE(front[0]->Rect, (TPageRect{186, 87, 799, 2868}));
    // Index 3 is the outermost outline of the second column, as each column records three: 742 +
    // 100 = 842.
    QCOMPARE(front[3]->Rect.Left, 842);
    const auto back = pages.BackPage().OpsOf<TRectangleOp>();
    // A negative shift may push the frame past the paper edge: 87 - 100 = -13. The rectangle is
    // recorded as it is, neither clamped nor shortened, so its height remains 2781.
    QCOMPARE(back[0]->Rect, (TPageRect{186, -13, 799, 2768}));
    // The header keeps its inset of 11 units (22 at the sides).
    const TTextOp *header = pages.FrontPage().OpsOf<TTextOp>().first();
    QCOMPARE(header->Clip->Left, 186 + 22);
    QCOMPARE(header->Clip->Top, 87 + 11);
  }

  void singleSidedBackIsCleared() {
    const TSettings settings = MachineFreeSettings();
    TPages pages;
    DrawBackPage(pages.Back, pages.Printer, PresetTable()[0], settings);
    QCOMPARE(pages.Back.PageCount(), 1);
    // The single-sided preset is portrait, so a renderer that wrongly set the orientation would
    // write 0. Starting from 1 makes that visible.
    pages.Printer.SetOrientation(1);
    DrawBackPage(pages.Back, pages.Printer, PresetTable()[4], settings); // single, portrait
    QCOMPARE(pages.Back.PageCount(), 0);
    QCOMPARE(pages.Printer.Orientation(), 1); // left alone
  }

  void brokenLayoutIsRefused() {
    const TSettings settings = MachineFreeSettings();
    TPages pages;
    RedrawPages(pages.Front, pages.Back, pages.Printer, PresetTable()[0], settings);
    // The number of operations is kept as a value because the loop needs to show that the recorded
    // page was not redrawn, which a page count of 1 alone could not tell.
    const qsizetype before = pages.FrontPage().Ops.size();
    for (const TStempoCartInfo &card :
         {TStempoCartInfo{27, 0, 4, 1, 1}, TStempoCartInfo{4, 3, 4, 1, 1},
          TStempoCartInfo{27, 3, 0, 1, 1}, TStempoCartInfo{27, 3, 4, 1, 7}}) {
      QVERIFY_THROWS_EXCEPTION(TUserError,
                               DrawFrontPage(pages.Front, pages.Printer, card, settings));
      QVERIFY_THROWS_EXCEPTION(TUserError, DrawBackPage(pages.Back, pages.Printer, card, settings));
      // Nothing was touched: the pages and the printer are as before.
      QCOMPARE(pages.Front.PageCount(), 1);
      QCOMPARE(pages.FrontPage().Ops.size(), before);
      QCOMPARE(pages.Back.PageCount(), 1);
      QCOMPARE(pages.Printer.Orientation(), 0);
    }
  }

  void noPrinterIsAnError() {
    struct TNoPrinter : TFixedPaperSource {
      bool IsInstalled() const override { return false; }
    } none;
    const TSettings settings = MachineFreeSettings();
    TPages pages;
    // A good page is recorded first, so the check at the end can show that a missing printer does
    // not cost the user the existing front page.
    DrawFrontPage(pages.Front, pages.Printer, PresetTable()[0], settings);
    try {
      DrawFrontPage(pages.Front, none, PresetTable()[0], settings);
      // Reached only if the draw did not throw; without it the test would pass silently when the
      // error is missing.
      QFAIL("no error");
    } catch (const TUserError &error) {
      QCOMPARE(error.Message, u"There is no default printer currently selected."_s);
    }
    QCOMPARE(pages.Front.PageCount(), 1);
  }

  void layoutTooLargeForThePaper() {
    const TSettings settings = MachineFreeSettings();
    TPages pages;
    QVERIFY_THROWS_EXCEPTION(
        TUserError,
        DrawFrontPage(pages.Front, pages.Printer, TStempoCartInfo{27, 5000, 4, 0, 1}, settings));
    // The document is not left half-recorded.
    QCOMPARE(pages.Front.State(), TDocumentState::Idle);
    QCOMPARE(pages.Front.PageCount(), 0);
  }

  void scaledBackground_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("width");
    QTest::addColumn<QSize>("scaled");
    QTest::newRow("300 x 300 to 100: the double below one third")
        << QSize(300, 300) << 100 << QSize(100, 99);
    QTest::newRow("same width keeps the height") << QSize(300, 300) << 300 << QSize(300, 300);
    // 430 / 100 as a double lies just below 4.3, so 50 rows become 214, not 215.
    QTest::newRow("enlarged, truncated") << QSize(100, 50) << 430 << QSize(430, 214);
    // The factor 4 is exact as a double, so truncation takes nothing away: 50 * 4 = 200.
    QTest::newRow("enlarged exactly") << QSize(100, 50) << 400 << QSize(400, 200);
    // 430 / 3000 is about 0.14 of a row, which truncates to 0. An empty QSize in the last column
    // stands for "no picture returned".
    QTest::newRow("squeezed to no rows: none") << QSize(3000, 1) << 430 << QSize();
    QTest::newRow("no picture") << QSize() << 430 << QSize();
    QTest::newRow("no width") << QSize(300, 300) << 0 << QSize();
  }
  void scaledBackground() {
    QFETCH(QSize, picture);
    QFETCH(int, width);
    QFETCH(QSize, scaled);
    // QSize() is -1 by -1, so it is mapped to a null QImage here and never passed to Picture.
    const QImage source = picture.isEmpty() ? QImage() : Picture(picture.width(), picture.height());
    const std::optional<TBitmap32> result = ScaledBackground(source, width);
    if (scaled.isEmpty()) {
      QVERIFY(!result);
      return;
    }
    QVERIFY(result);
    QCOMPARE(result->size(), scaled);
    QCOMPARE(result->pixel(scaled.width() / 2, scaled.height() / 2), qRgb(200, 220, 240));
  }

  // Only the rows an area can show are made, and they are the rows the whole stretch has.
  void scaledBackgroundBoundedByTheArea() {
    QImage picture(7, 50, QImage::Format_ARGB32);
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 7; ++x)
        picture.setPixel(x, y, qRgb(x * 30, y * 5, 77));
    const std::optional<TBitmap32> whole = ScaledBackground(picture, 613);
    const std::optional<TBitmap32> top = ScaledBackground(picture, 613, 1000);
    QVERIFY(whole && top);
    // 613 / 7 is about 87.57, and times 50 rows gives 4378.57, truncated to 4378.
    QCOMPARE(whole->size(), QSize(613, 4378));
    // With an area of 1000 the result has 1001 rows: one more than can be shown.
    QCOMPARE(top->size(), QSize(613, 1001));
    QCOMPARE(*top, whole->copy(0, 0, 613, 1001));
    // An area taller than the picture changes nothing.
    QCOMPARE(ScaledBackground(picture, 613, 5000)->size(), QSize(613, 4378));
  }

  // A picture of 1 × 4000 pixels scaled to a column would be 2.4 million rows high; the
  // page makes only what its stamp areas show.
  void thinPictureCostsOnlyThePage() {
    TSettings settings = MachineFreeSettings();
    QImage thin(1, 4000, QImage::Format_ARGB32);
    for (int y = 0; y < 4000; ++y)
      thin.setPixel(0, y, qRgb(y % 256, y / 256, 9));
    settings.BackgroundBitmap = thin;
    TPages pages;
    const TStempoCartInfo card = PresetTable()[0];
    RedrawPages(pages.Front, pages.Back, pages.Printer, card, settings);
    const TPageGeometry g = PageGeometry(2100, 2970, card, 0, 0);
    // The front area counts only the 23 stamp rows, 23 * 103 = 2369, while the back has no header
    // and uses 27 * 103 = 2781.
    for (const auto &[page, area] : {std::pair{&pages.FrontPage(), 23 * g.RowHeight},
                                     std::pair{&pages.BackPage(), 27 * g.RowHeight}}) {
      const auto images = page->OpsOf<TImageOp>();
      QCOMPARE(images.size(), 3); // one partial copy per column
      for (const TImageOp *image : images) {
        QVERIFY(image->Image.height() <= area + 1);
        QCOMPARE(image->Source, QRect(0, 0, 613, area));
        // Row y of the whole stretch shows source row (2y + 1) · 4000 / (2 · 2452000).
        for (const int y : {0, 700, area - 1})
          QCOMPARE(image->Image.pixel(0, y) & 0xFFFFFFu,
                   thin.pixel(0, int((2 * qint64(y) + 1) * 4000 / (2 * qint64(2452000)))) &
                       0xFFFFFFu);
      }
    }
  }

  // A header text of 3 MB: what the box shows is laid out, nothing more, and it shows as the
  // whole text would.
  void hugeHeaderLaysOutOnlyWhatShows_data() {
    QTest::addColumn<QString>("unit");
    // The three units stress different paths: text that wraps at blanks, one endless word with no
    // place to break, and text with hard line ends.
    QTest::newRow("words") << "Stempo Card of the school year ";
    QTest::newRow("one word") << "x";
    QTest::newRow("lines") << "Name:\r\n";
  }
  void hugeHeaderLaysOutOnlyWhatShows() {
    QFETCH(QString, unit);
    QString huge;
    while (huge.size() < (3 << 20))
      huge += unit;
    TSettings settings = MachineFreeSettings();
    settings.HeaderText = {huge};
    TPages pages;
    const TStempoCartInfo card = PresetTable()[0];
    DrawFrontPage(pages.Front, pages.Printer, card, settings);
    const TPageRect box = PageGeometry(2100, 2970, card, 0, 0).HeaderBox(0);
    const TTextOp *header = pages.FrontPage().OpsOf<TTextOp>().first();
    QVERIFY(header->Clip);
    QCOMPARE(header->PointSize, 1.0);
    // The lines the whole text breaks into at 1 point, from a part long enough to fill the
    // box: the recorded lines are those that reach into the box, and one more.
    TPageRecord scratch;
    TPageCanvas canvas(scratch);
    canvas.Font = settings.HeaderFont;
    canvas.Font.Size = 1;
    // The division counts the whole lines that fit in the box, and the extra one covers a line cut
    // by the lower edge.
    const int shown = box.Height() / canvas.TextHeight(huge) + 1;
    const TTextLayout whole =
        canvas.LayoutText(HeaderTextOf({huge.left(200000)}), box.Width(), true);
    // The minimum matters for the single word, which makes just one line however many the box
    // could show.
    QCOMPARE(header->Lines.size(), std::min<qsizetype>(shown, whole.Lines.size()));
    qsizetype characters = 0;
    for (qsizetype i = 0; i < header->Lines.size(); ++i) {
      const QString &line = header->Lines[i];
      characters += line.size();
      // Lines are the whole text's; a line wider than the box is cut past its right edge.
      QVERIFY2(whole.Lines[i].startsWith(line), qPrintable(line.left(80)));
      QVERIFY(line == whole.Lines[i] || canvas.TextWidth(line) > box.Width());
    }
    // Prefix checks alone would accept a full-length line. This bound shows that the endless word,
    // over three million characters, was really cut.
    QVERIFY2(characters < 50000, qPrintable(QString::number(characters)));
  }

  void scaledBackgroundIsNearestNeighbour() {
    QImage stripes(4, 1, QImage::Format_ARGB32);
    // Neighbouring pixels are pure black and white, so smoothing would leave a grey at the borders
    // when 4 pixels become 8. One row doubles to two by the same factor.
    for (int x = 0; x < 4; ++x)
      stripes.setPixel(x, 0, x % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    const std::optional<TBitmap32> result = ScaledBackground(stripes, 8);
    QVERIFY(result);
    QCOMPARE(result->size(), QSize(8, 2));
    for (int x = 0; x < 8; ++x) {
      const QRgb pixel = result->pixel(x, 0);
      QVERIFY2(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255), "a blended pixel");
    }
  }

  // Full tiles down the stamp area, then the top rows of the picture for the rest.
  void tiling_data() {
    QTest::addColumn<int>("pictureHeight");
    QTest::addColumn<int>("frontTiles");
    QTest::addColumn<int>("frontRest");
    QTest::addColumn<int>("backTiles");
    QTest::addColumn<int>("backRest");
    // Preset 1 on A4: stamp area 23 × 103 = 2369 on the front, 27 × 103 = 2781 on the back.
    QTest::newRow("full tiles and a partial copy") << 100 << 23 << 69 << 27 << 81;
    // At 2400 rows the picture does not fit the front even once, so only its top 2369 rows appear,
    // while the back takes one full tile and 2781 - 2400 = 381 rows.
    QTest::newRow("a picture taller than the stamp area") << 2400 << 0 << 2369 << 1 << 381;
    // With no remainder there must be no partial copy at all, not one of zero height.
    QTest::newRow("an exact divisor") << 103 << 23 << 0 << 27 << 0;
  }
  void tiling() {
    QFETCH(int, pictureHeight);
    QFETCH(int, frontTiles);
    QFETCH(int, frontRest);
    QFETCH(int, backTiles);
    QFETCH(int, backRest);
    TSettings settings = MachineFreeSettings();
    settings.BackgroundBitmap = Picture(613, pictureHeight); // already the column width
    TPages pages;
    const TStempoCartInfo card = PresetTable()[0];
    RedrawPages(pages.Front, pages.Back, pages.Printer, card, settings);
    const TPageGeometry g = PageGeometry(2100, 2970, card, 0, 0);

    struct TSide {
      const TPageRecord *Page;
      int Top, Tiles, Rest;
    };
    // Front tiles start below the four header rows, at 87 + 4 * 103 = 499; back tiles start at the
    // top of the frame.
    for (const TSide &side : {TSide{&pages.FrontPage(), g.RowTop(4), frontTiles, frontRest},
                              TSide{&pages.BackPage(), g.Top, backTiles, backRest}}) {
      const auto images = side.Page->OpsOf<TImageOp>();
      const int perColumn = side.Tiles + (side.Rest > 0 ? 1 : 0);
      QCOMPARE(images.size(), 3 * perColumn);
      for (int k = 0; k < 3; ++k) {
        const int x = g.ColumnLefts[k];
        for (int j = 0; j < side.Tiles; ++j) {
          const TImageOp *tile = images[k * perColumn + j];
          QCOMPARE(tile->Destination, (TPageRect{x, side.Top + j * pictureHeight, x + 613,
                                                 side.Top + (j + 1) * pictureHeight}));
          QCOMPARE(tile->Source, QRect(0, 0, 613, pictureHeight));
        }
        if (side.Rest > 0) {
          const TImageOp *copy = images[k * perColumn + side.Tiles];
          // The partial copy begins where the last full tile ends and reaches the frame's bottom.
          // For 100-row tiles on the back, y is 87 + 2700 = 2787, and 81 more rows end at 2868.
          const int y = side.Top + side.Tiles * pictureHeight;
          QCOMPARE(copy->Destination, (TPageRect{x, y, x + 613, y + side.Rest}));
          QCOMPARE(copy->Source, QRect(0, 0, 613, side.Rest));
        }
      }
      // The picture lies under the frames: every image comes before the first outline.
      qsizetype firstImage = -1;
      qsizetype firstRect = -1;
      for (qsizetype i = 0; i < side.Page->Ops.size(); ++i) {
        if (firstImage < 0 && std::holds_alternative<TImageOp>(side.Page->Ops[i]))
          firstImage = i;
        if (firstRect < 0 && std::holds_alternative<TRectangleOp>(side.Page->Ops[i]))
          firstRect = i;
      }
      // Later operations paint over earlier ones, so an image recorded after an outline would
      // cover it. The image count checked above guarantees that firstImage has been found and is
      // not still -1.
      QVERIFY(firstImage < firstRect);
    }
  }

  // The picture is scaled to the column width: 300 x 300 tiles of 430 x 430 on preset 3.
  void pictureFollowsTheColumnWidth() {
    TSettings settings = MachineFreeSettings();
    settings.BackgroundBitmap = Picture(300, 300);
    TPages pages;
    DrawFrontPage(pages.Front, pages.Printer, PresetTable()[2], settings);
    const auto images = pages.FrontPage().OpsOf<TImageOp>();
    QVERIFY(!images.isEmpty());
    QCOMPARE(images.first()->Image.size(), QSize(430, 430));
    // One scaled picture serves every full tile of the page, and one copy of its top rows
    // every partial tile: a PDF holds each once.
    QSet<qint64> keys;
    for (const TImageOp *image : images) {
      // Copies of a QImage that share their data have the same cacheKey, so equal keys show that
      // the tiles reuse one picture instead of holding equal but separate ones.
      if (image->Image.size() == QSize(430, 430))
        QCOMPARE(image->Image.cacheKey(), images.first()->Image.cacheKey());
      keys.insert(image->Image.cacheKey());
    }
    // The front stamp area is 23 * 71 = 1633 units, or three tiles of 430 and a rest of 343. That
    // gives one key for the full tiles and one for the partial copies, across all six columns.
    QCOMPARE(keys.size(), 2);
  }
};

STEMPO_TEST_MAIN(TestRenderers)
#include "test_renderers.moc"
