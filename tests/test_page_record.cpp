// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"
#include "render/TPageDocument.h"
#include "render/UPageCanvas.h"
#include "render/UPageRecord.h"
#include "render/UPaperSource.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

// Checks the road from a drawing call to ink: a canvas turns calls into operations stored in a
// page record, a document owns the pages and their paper, and painting replays a record onto an
// image or into a PDF. The canvas tests draw into a record of their own and then look at the
// stored operations or at painted pixels, with the canvas's own text measurements as the
// yardstick. The page unit is a tenth of a millimetre, 254 to the inch, except where a test
// converts. No objects are shared, so the order of the tests does not matter.
Q_DECLARE_METATYPE(TUnits)
Q_DECLARE_METATYPE(TPageRect)

namespace {
// The text tests name one family, so that their widths do not follow the default font of the
// machine. The size is in points.
TFontValue Liberation(int size) {
  TFontValue font;
  font.Name = u"Liberation Sans"_s;
  font.Size = size;
  return font;
}

// The words are separated by single spaces, so wrapped lines joined with a space must give this
// text again.
const QString Sentence =
    u"the quick brown fox jumps over the lazy dog and keeps running far away"_s;
} // namespace

class TestPageRecord : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void roundHalfToEven_data() {
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<qint64>("c");
    QTest::addColumn<qint64>("result");
    QTest::newRow("exact") << qint64(50) << qint64(254) << qint64(100) << qint64(127);
    // 75 × 254 / 100 is 190.5 and, in the next row, 25 × 254 / 100 is 63.5. Both go to the even
    // neighbour, 190 and 64, where rounding halves up would give 191 for the first.
    QTest::newRow("half down to even") << qint64(75) << qint64(254) << qint64(100) << qint64(190);
    QTest::newRow("half up to even") << qint64(25) << qint64(254) << qint64(100) << qint64(64);
    QTest::newRow("negative half to even")
        << qint64(-25) << qint64(254) << qint64(100) << qint64(-64);
    // The sign does not change the choice: -190.5 goes to the even -190, just as 190.5 goes to
    // 190.
    QTest::newRow("negative half to even, down")
        << qint64(-75) << qint64(254) << qint64(100) << qint64(-190);
    // No halves from here on, just the nearest number: 30 × 96 / 254 is 11.3, 100 × 96 / 254 is
    // 37.8 and -50 × 96 / 254 is -18.9.
    QTest::newRow("below half") << qint64(30) << qint64(96) << qint64(254) << qint64(11);
    QTest::newRow("above half") << qint64(100) << qint64(96) << qint64(254) << qint64(38);
    QTest::newRow("negative above half") << qint64(-50) << qint64(96) << qint64(254) << qint64(-19);
  }
  void roundHalfToEven() {
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(qint64, c);
    QTEST(MulDivRoundEven(a, b, c), "result");
  }

  void conversions_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<TUnits>("from");
    QTest::addColumn<TUnits>("to");
    QTest::addColumn<int>("result");
    QTest::newRow("tenths of mm to pixels") << 100 << TUnits::mmLoMetric << TUnits::mmPixel << 38;
    QTest::newRow("negative to pixels") << -50 << TUnits::mmLoMetric << TUnits::mmPixel << -19;
    // 24 pixels at 96 to the inch are a quarter of an inch, or 63.5 tenths of a millimetre, and
    // the half goes to the even 64.
    QTest::newRow("pixels to tenths of mm, half to even")
        << 24 << TUnits::mmPixel << TUnits::mmLoMetric << 64;
    QTest::newRow("inches to tenths of mm")
        << 100 << TUnits::mmLoEnglish << TUnits::mmLoMetric << 254;
    QTest::newRow("tenths of mm to hundredths")
        << 7 << TUnits::mmLoMetric << TUnits::mmHiMetric << 70;
    QTest::newRow("points to twips") << 3 << TUnits::mmPoints << TUnits::mmTWIPS << 60;
  }
  void conversions() {
    QFETCH(int, value);
    QFETCH(TUnits, from);
    QFETCH(TUnits, to);
    TPageDocument document;
    // A pixel has a length only through the reference resolution. The same value in both
    // directions lets one expected result serve both axes.
    document.SetReferenceResolution(96, 96);
    QTEST(document.ConvertHorz(value, from, to), "result");
    QTEST(document.ConvertVert(value, from, to), "result");
  }

  void standardPapers() {
    QCOMPARE(StandardPaperLoMetric(QPageSize::A4), QSize(2100, 2970));
    QCOMPARE(StandardPaperLoMetric(QPageSize::Letter), QSize(2159, 2794));
    QCOMPARE(StandardPaperLoMetric(QPageSize::Legal), QSize(2159, 3556));
    QCOMPARE(StandardPaperLoMetric(QPageSize::A5), QSize(1480, 2100));
    // A paper without a fixed size and, further down, an unknown or empty name give an empty
    // result, not some default paper.
    QVERIFY(!StandardPaperLoMetric(QPageSize::Custom));
    QCOMPARE(StandardPaperByName(u"a4"_s), QPageSize::A4);
    QCOMPARE(StandardPaperByName(u"LETTER"_s), QPageSize::Letter);
    QCOMPARE(StandardPaperByName(u"Legal"_s), QPageSize::Legal);
    QVERIFY(!StandardPaperByName(u"A99"_s));
    QVERIFY(!StandardPaperByName(QString()));
  }

  void documentTakesThePrintersPaper() {
    TPageDocument document;
    document.SetUnits(TUnits::mmLoMetric);
    QCOMPARE(document.PaperWidth(), 2100); // A4 portrait at first
    // The size is given upright and the orientation separately. When the document takes this paper
    // it swaps the sides, so the width becomes 2794.
    TFixedPaperSource printer(QSize(2159, 2794), 1);

    // Without printer options the pane keeps its own paper.
    document.BeginDoc(&printer);
    document.EndDoc();
    QCOMPARE(QSize(document.PaperWidth(), document.PaperHeight()), QSize(2100, 2970));

    document.UsePrinterOptions = true;
    document.BeginDoc(&printer);
    QCOMPARE(QSize(document.PaperWidth(), document.PaperHeight()), QSize(2794, 2159));
    QCOMPARE(document.Orientation(), 1);
    document.EndDoc();
    QCOMPARE(document.Pages().first().Width, 2794);
    QCOMPARE(document.Pages().first().Height, 2159);

    // A printer that is not installed leaves the paper as it was.
    struct TNoPrinter : TFixedPaperSource {
      // With this answer BeginDoc must leave the paper alone, although UsePrinterOptions is still
      // on from the step before.
      bool IsInstalled() const override { return false; }
    } none;
    document.BeginDoc(&none);
    document.EndDoc();
    QCOMPARE(document.PaperWidth(), 2794);

    document.SetUnits(TUnits::mmPixel);
    document.SetReferenceResolution(96, 96);
    QCOMPARE(document.PaperWidth(), 1056); // 2794 × 96 / 254 = 1056.0
  }

  void documentStates() {
    TPageDocument document;
    document.SetUnits(TUnits::mmLoMetric);
    QCOMPARE(document.State(), TDocumentState::Idle);
    // While the document is idle there is no page to draw on, so asking for the canvas throws
    // instead of handing out one that records nowhere.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, document.PageCanvas());
    document.BeginDoc();
    QCOMPARE(document.State(), TDocumentState::Recording);
    document.PageCanvas().Rectangle(0, 0, 10, 10);
    // Units do not change in the middle of a page, and a second begin is ignored.
    document.SetUnits(TUnits::mmPixel);
    QCOMPARE(document.Units(), TUnits::mmLoMetric);
    document.BeginDoc();
    QCOMPARE(document.PageCanvas().PenPos(), QPoint());
    document.EndDoc();
    QCOMPARE(document.PageCount(), 1);
    // One page with one operation after two calls of BeginDoc: the second neither started another
    // page nor dropped the rectangle.
    QCOMPARE(document.Pages().first().Ops.size(), 1);
    document.EndDoc(); // idle: nothing happens
    QCOMPARE(document.PageCount(), 1);

    // A new document discards the old pages; an aborted one leaves none.
    document.BeginDoc();
    // The page being recorded is not counted yet. It joins the list at EndDoc, so after an abort
    // the list is still empty.
    QCOMPARE(document.PageCount(), 0);
    document.AbortDoc();
    QCOMPARE(document.State(), TDocumentState::Idle);
    QCOMPARE(document.PageCount(), 0);

    document.BeginDoc();
    document.EndDoc();
    document.Clear();
    QCOMPARE(document.PageCount(), 0);
  }

  void canvasRecordsShapes() {
    TPageRecord page;
    TPageCanvas canvas(page);
    canvas.Pen = TPenValue{TPenStyle::Solid, Qt::black, 5};
    canvas.Rectangle(10, 20, 110, 220); // solid white brush at first
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Rectangle(TPageRect{1, 2, 3, 4});
    // Each operation keeps the pen and brush as they were when it was drawn. Changing them between
    // calls must not reach back: the first rectangle still has width 5 after this line.
    canvas.Pen.Width = 3;
    canvas.MoveTo(5, 6);
    // LineTo starts at the pen position and leaves the pen at its end, so the next call carries on
    // from (50, 6).
    canvas.LineTo(50, 6);
    canvas.LineTo(50, 60);
    QCOMPARE(canvas.PenPos(), QPoint(50, 60));

    const auto rects = page.OpsOf<TRectangleOp>();
    QCOMPARE(rects.size(), 2);
    QCOMPARE(rects[0]->Rect, (TPageRect{10, 20, 110, 220}));
    QCOMPARE(rects[0]->Pen.Width, 5);
    QCOMPARE(rects[0]->Fill, std::optional<QColor>(QColor(Qt::white)));
    QVERIFY(!rects[1]->Fill);
    const auto lines = page.OpsOf<TLineOp>();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0]->From, QPoint(5, 6));
    QCOMPARE(lines[0]->To, QPoint(50, 6));
    QCOMPARE(lines[1]->From, QPoint(50, 6));
    QCOMPARE(lines[1]->Pen.Width, 3);
  }

  void canvasRecordsBitmaps() {
    TPageRecord page;
    TPageCanvas canvas(page);
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30, 0)); // fully transparent: still drawn opaque
    canvas.Draw(100, 200, picture);
    canvas.CopyRect(TPageRect{100, 230, 140, 240}, picture, TPageRect{0, 0, 40, 10});
    canvas.CopyRect(TPageRect{100, 240, 140, 240}, picture, TPageRect{0, 0, 40, 0});
    const auto images = page.OpsOf<TImageOp>();
    QCOMPARE(images.size(), 2); // the empty copy leaves no trace
    QCOMPARE(images[0]->Destination, (TPageRect{100, 200, 140, 230}));
    QCOMPARE(images[0]->Source, QRect(0, 0, 40, 30));
    // RGB32 has no alpha, so pixel() reports 255 there. The colour is still 10, 20, 30 because
    // ARGB32 stores it without multiplying it by the alpha, which is 0 here.
    QCOMPARE(images[0]->Image.format(), QImage::Format_RGB32);
    QCOMPARE(images[0]->Image.pixel(0, 0), qRgb(10, 20, 30));
    QCOMPARE(images[1]->Source, QRect(0, 0, 40, 10));
    QCOMPARE(images[1]->Destination, (TPageRect{100, 230, 140, 240}));
  }

  // In a PDF a part whose rows are each one colour (a thin picture stretched wide) is stored one
  // pixel wide, once for all its copies; any other part keeps every pixel.
  void pdfStoresPlainRowsNarrow() {
    QImage bands(300, 120, QImage::Format_RGB32);
    // The integer division makes three bands of 40 rows with red 0, 100 and 200, so each row has a
    // single colour.
    for (int y = 0; y < bands.height(); ++y)
      for (int x = 0; x < bands.width(); ++x)
        bands.setPixel(x, y, qRgb(y / 40 * 100, 50, 200));
    QImage shaded = bands;
    shaded.setPixel(299, 119, qRgb(0, 0, 0)); // one pixel breaks the last row
    TPageRecord page;
    page.Width = 2100;
    page.Height = 2970;
    TPageCanvas canvas(page);
    // The copies take only the top 100 of the 120 rows, so the stored part is 1 × 100. Three
    // copies of the same part must add one image to the file, not three.
    for (const int x : {0, 400, 800})
      canvas.CopyRect(TPageRect{x, 0, x + 300, 100}, bands, TPageRect{0, 0, 300, 100});
    canvas.Draw(0, 500, shaded);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QVERIFY(PaintPages(writer, {page}));
    QStringList sizes;
    // Finds the image sizes in the raw PDF, where the dictionaries are plain text. Latin-1 turns
    // each byte into one character, so binary data in between cannot upset the decoding. The
    // pattern needs type, width and height to follow each other in this order.
    const QRegularExpression image(u"/Subtype /Image\\s*/Width (\\d+)\\s*/Height (\\d+)"_s);
    for (auto match = image.globalMatch(QString::fromLatin1(buffer.data())); match.hasNext();) {
      const QRegularExpressionMatch next = match.next();
      sizes << next.captured(1) + u'x' + next.captured(2);
    }
    // The order of the images in the file does not matter to the test, so the sizes are sorted
    // before they are compared.
    sizes.sort();
    QCOMPARE(sizes, (QStringList{u"1x100"_s, u"300x120"_s}));
  }

  void textScalesWithPointsOnPaper() {
    TPageRecord page;
    TPageCanvas canvas(page);
    canvas.Font = Liberation(36);
    const int h36 = canvas.TextHeight(u"WwQq"_s);
    const int w36 = canvas.TextWidth(Sentence);
    canvas.Font.Size = 72;
    const int h72 = canvas.TextHeight(u"WwQq"_s);
    const int w72 = canvas.TextWidth(Sentence);
    // 72 points are one inch, 254 page units; a line is a little more than the em.
    QVERIFY2(h72 > 254 && h72 < 330, qPrintable(QString::number(h72)));
    // Without hinting, sizes scale linearly.
    QVERIFY(qAbs(2 * h36 - h72) <= 1);
    QVERIFY(qAbs(2 * w36 - w72) <= 2);
  }

  void textOut() {
    TPageRecord page;
    TPageCanvas canvas(page);
    canvas.Font = Liberation(20);
    // The lowest byte is red in this value. In a QRgb the same number would be blue, so the
    // comparison with Qt::red below shows that the bytes are swapped on the way.
    canvas.Font.Color = 0x0000FF; // red in the platform's colour value
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.TextOut(100, 200, u" 17"_s);
    const auto texts = page.OpsOf<TTextOp>();
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts[0]->Position, QPoint(100, 200));
    QCOMPARE(texts[0]->Lines, QStringList{u" 17"_s});
    QCOMPARE(texts[0]->PointSize, 20.0);
    QCOMPARE(texts[0]->Color, QColor(Qt::red));
    QCOMPARE(texts[0]->LineHeight, canvas.TextHeight(u" 17"_s));
    // TextOut sets no clip, unlike TextRect without CalcRect, and a clear brush leaves the text
    // without a background.
    QVERIFY(!texts[0]->Clip);
    QVERIFY(!texts[0]->Background);
    // TextOut moves the pen to the end of the text by the width that TextWidth measures, here with
    // the leading space counted.
    QCOMPARE(canvas.PenPos(), QPoint(100 + canvas.TextWidth(u" 17"_s), 200));
  }

  void wordBreak_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("lines");
    // At 5000 units nothing here needs to wrap, so only the text's own breaks count. The pair
    // \\r\\n is one break; taken as two it would leave an empty line after the first word.
    QTest::newRow("own line breaks, all three kinds")
        << u"one\r\ntwo\nthree\rfour"_s << 5000
        << QStringList{u"one"_s, u"two"_s, u"three"_s, u"four"_s};
    QTest::newRow("empty lines stay")
        << u"a\r\n\r\nb"_s << 5000 << QStringList{u"a"_s, QString(), u"b"_s};
    QTest::newRow("empty text has no lines") << QString() << 5000 << QStringList{};
    QTest::newRow("spaces that open a paragraph stay")
        << u"  indented"_s << 5000 << QStringList{u"  indented"_s};
    QTest::newRow("a word never breaks")
        << u"Supercalifragilistic"_s << 10 << QStringList{u"Supercalifragilistic"_s};
    QTest::newRow("one word per line in a narrow box")
        << u"aa bb cc"_s << 1 << QStringList{u"aa"_s, u"bb"_s, u"cc"_s};
  }
  void wordBreak() {
    QFETCH(QString, text);
    QFETCH(int, width);
    TPageRecord page;
    TPageCanvas canvas(page);
    canvas.Font = Liberation(12);
    QTEST(canvas.LayoutText(text, width, true).Lines, "lines");
  }

  // Each line is drawn as a paragraph of its own: a bidi isolate broken over lines is opened
  // again on each line it reaches, within its paragraph, by the layout and by the lines a box
  // shows at the smallest size alike.
  void isolatesContinueOnTheirNextLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // U+2068 opens an isolate and U+2069 closes it. The lines with bb and cc are left open at
    // their ends, the closing mark stays where the text has it, and the line after it gets no
    // mark.
    QTest::newRow("a name over three lines")
        << u"a \u2068bb cc ee\u2069 dd"_s
        << QStringList{u"a"_s, u"\u2068bb"_s, u"\u2068cc"_s, u"\u2068ee\u2069"_s, u"dd"_s};
    QTest::newRow("closed on its line")
        << u"\u2068aa\u2069 bb"_s << QStringList{u"\u2068aa\u2069"_s, u"bb"_s};
    QTest::newRow("not into the next paragraph")
        << u"\u2067aa bb\r\ncc"_s << QStringList{u"\u2067aa"_s, u"\u2067bb"_s, u"cc"_s};
    // The marks still open at a break are repeated in the order they were opened, so cc gets both.
    // The inner one closes on that line, and dd gets back only the outer one.
    QTest::newRow("nested") << u"\u2066aa \u2068bb cc\u2069 dd\u2069"_s
                            << QStringList{u"\u2066aa"_s, u"\u2066\u2068bb"_s,
                                           u"\u2066\u2068cc\u2069"_s, u"\u2066dd\u2069"_s};
  }
  void isolatesContinueOnTheirNextLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    TPageRecord page;
    TPageCanvas canvas(page);
    canvas.Font = Liberation(12);
    // One word a line.
    QCOMPARE(canvas.LayoutText(text, 1, true).Lines, lines);
    // The box is one unit wide, like the layout above, and so tall that its height cuts off no
    // line.
    QCOMPARE(canvas.ShownText(text, TPageRect{0, 0, 1, 100000}).Lines, lines);
  }

  void wrappedLinesFillTheBox() {
    TPageRecord page;
    TPageCanvas canvas(page);
    canvas.Font = Liberation(12);
    const int width = 400;
    const TTextLayout layout = canvas.LayoutText(Sentence, width, true);
    QVERIFY(layout.Lines.size() > 2);
    // Nothing lost, nothing broken inside a word.
    QCOMPARE(layout.Lines.join(u' '), Sentence);
    for (qsizetype i = 0; i < layout.Lines.size(); ++i) {
      QVERIFY(canvas.TextWidth(layout.Lines[i]) <= width);
      QCOMPARE(layout.LineWidths[i], canvas.TextWidth(layout.Lines[i]));
      // Greedy: the next word would not have fitted.
      if (i + 1 < layout.Lines.size()) {
        const QString next = layout.Lines[i + 1].section(u' ', 0, 0);
        QVERIFY(canvas.TextWidth(layout.Lines[i] + u' ' + next) > width);
      }
    }
    // The sentence has no line break, so TextHeight gives the height of one line, and the layout
    // stacks such lines without extra space.
    QCOMPARE(layout.Height, int(layout.Lines.size()) * canvas.TextHeight(Sentence));
  }

  // TextRect works in two ways. With CalcRect it rewrites the rectangle passed in, keeping its top
  // left corner and setting the other edges from the wrapped text, and records nothing. Without
  // it, the rectangle stays as it is and the text is recorded with the box as its clip.
  void textRectMeasuresAndDraws() {
    TPageRecord page;
    TPageCanvas canvas(page);
    canvas.Font = Liberation(12);
    canvas.Brush.Style = TBrushStyle::Clear;
    const TPageRect box{100, 50, 500, 2000};
    TPageRect measured = box;
    canvas.TextRect(measured, Sentence, TTextFormat::CalcRect | TTextFormat::WordBreak);
    QVERIFY(page.Ops.isEmpty()); // measuring draws nothing
    const TTextLayout layout = canvas.LayoutText(Sentence, box.Width(), true);
    QCOMPARE(measured, (TPageRect{100, 50, 100 + layout.Width, 50 + layout.Height}));
    QVERIFY(measured.Right <= box.Right);

    TPageRect wide = {100, 50, 110, 2000};
    canvas.TextRect(wide, u"Supercalifragilistic"_s,
                    TTextFormat::CalcRect | TTextFormat::WordBreak);
    QVERIFY(wide.Right > 110); // the word overflows the box

    TPageRect draw = box;
    canvas.TextRect(draw, Sentence, TTextFormat::WordBreak);
    QCOMPARE(draw, box);
    const auto texts = page.OpsOf<TTextOp>();
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts[0]->Lines, layout.Lines);
    QCOMPARE(texts[0]->Position, QPoint(100, 50));
    QCOMPARE(texts[0]->Clip, std::optional<TPageRect>(box));

    TPageRect empty = box;
    canvas.TextRect(empty, QString(), TTextFormat::CalcRect | TTextFormat::WordBreak);
    // An empty text has no lines, so the measured rectangle shrinks to the top left corner, with
    // no width and no height.
    QCOMPARE(empty, (TPageRect{100, 50, 100, 50}));
  }

  // The same record painted at two scales puts a line at proportional places.
  void paintScalesTheRecord() {
    TPageRecord page;
    page.Width = 200;
    page.Height = 100;
    TPageCanvas canvas(page);
    canvas.Pen = TPenValue{TPenStyle::Solid, Qt::black, 4};
    canvas.MoveTo(0, 50);
    canvas.LineTo(200, 50);
    QImage blue(10, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    canvas.Draw(20, 10, blue);

    // The line is 4 units wide around y = 50, so it covers 48 to 52: the point at 50 is black and
    // the one at 40 is white. The picture spans 20 to 30 across and 10 to 20 down, so x = 25 hits
    // it and x = 35 misses. At scale 3 the same hit is pixel (75, 45).
    for (const int scale : {1, 3}) {
      QImage image(200 * scale, 100 * scale, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      PaintPage(painter, page, QRectF(0, 0, image.width(), image.height()));
      // The painter is ended before the pixels are read, so that everything drawn has reached the
      // image.
      painter.end();
      QCOMPARE(image.pixel(100 * scale, 50 * scale), qRgb(0, 0, 0));
      QCOMPARE(image.pixel(100 * scale, 40 * scale), qRgb(255, 255, 255));
      QCOMPARE(image.pixel(25 * scale, 15 * scale), qRgb(0, 0, 255));
      QCOMPARE(image.pixel(35 * scale, 15 * scale), qRgb(255, 255, 255));
    }
  }

  // Text lands where the record says, at the recorded size, on any scale.
  void paintPutsTextOnItsLine() {
    TPageRecord page;
    page.Width = 1000;
    page.Height = 300;
    TPageCanvas canvas(page);
    canvas.Font = Liberation(36);
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.TextOut(100, 100, u"HHHH"_s);
    const int height = canvas.TextHeight(u"HHHH"_s);
    const int width = canvas.TextWidth(u"HHHH"_s);
    for (const int scale : {1, 2}) {
      QImage image(1000 * scale, 300 * scale, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      PaintPage(painter, page, QRectF(0, 0, image.width(), image.height()));
      painter.end();
      // Grows into the smallest rectangle around all dark pixels. Pixels lighter than middle grey,
      // such as the soft edges of letters, are left out.
      QRect ink;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (qGray(image.pixel(x, y)) < 128)
            ink |= QRect(x, y, 1, 1);
      QVERIFY(!ink.isEmpty());
      // Inside the measured box, and filling most of its width.
      QVERIFY(ink.left() >= 100 * scale && ink.right() <= (100 + width) * scale);
      QVERIFY(ink.top() >= 100 * scale && ink.bottom() <= (100 + height) * scale);
      // The two checks above would also pass for text painted too small. At scale 2, letters left
      // at their size for scale 1 would fill only about half the width and fail here.
      QVERIFY(ink.width() > width * scale * 8 / 10);
    }
  }

  // A TAB goes to the next stop, also from a stop: a line starting with a TAB keeps its
  // indent and two TABs are two stops. Stops are counted in multiples of the first one.
  void tabStops_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<int>>("stops");
    QTest::newRow("leading TAB") << u"\tI"_s << QList<int>{1};
    // Each piece after a TAB has a start of its own, even the empty one between two TABs, hence
    // two stops. Text before the first TAB has no entry, so the next row lists one.
    QTest::newRow("two TABs") << u"\t\tI"_s << QList<int>{1, 2};
    QTest::newRow("after text") << u"I\tI"_s << QList<int>{1};
    QTest::newRow("after a stop and text") << u"\tI\tI"_s << QList<int>{1, 2};
    // The ten letters reach past the first stop, so the TAB goes on to the second.
    QTest::newRow("after text longer than a stop") << u"xxxxxxxxxx\tI"_s << QList<int>{2};
  }
  void tabStops() {
    QFETCH(QString, line);
    QFETCH(QList<int>, stops);
    TPageRecord page;
    page.Width = 3000;
    page.Height = 300;
    TPageCanvas canvas(page);
    canvas.Font = Liberation(36);
    // A reference line: its only piece starts at the first stop, which gives the distance that the
    // starts of the tested line are divided by.
    canvas.TextOut(100, 100, u"\tI"_s);
    canvas.TextOut(100, 100, line);
    const auto &stop = std::get<TTextOp>(page.Ops.at(page.Ops.size() - 2));
    const auto &text = std::get<TTextOp>(page.Ops.last());
    QCOMPARE(stop.TabbedStarts.size(), 1);
    const qreal first = stop.TabbedStarts.first().first();
    QVERIFY(first > canvas.TextWidth(u"I"_s));
    QList<int> got;
    for (const qreal start : text.TabbedStarts.first()) {
      // The ratio must be a whole number almost exactly. Rounding alone would hide a piece that
      // starts between two stops.
      QVERIFY2(qAbs(start / first - qRound(start / first)) < 1e-6,
               qPrintable(QString::number(start)));
      got.append(qRound(start / first));
    }
    QCOMPARE(got, stops);
  }

  // A TAB is one width in page units on every device: the pane, a PNG, a printer of
  // any resolution (the painter's own TAB stops are device pixels).
  void tabMeasuresTheSameEverywhere_data() {
    QTest::addColumn<int>("dpi");
    QTest::newRow("pane, 96 dpi") << 96;
    QTest::newRow("254 dpi") << 254;
    QTest::newRow("600 dpi") << 600;
  }
  void tabMeasuresTheSameEverywhere() {
    QFETCH(int, dpi);
    TPageRecord page;
    page.Width = 1000;
    page.Height = 300;
    TPageCanvas canvas(page);
    canvas.Font = Liberation(36);
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.TextOut(100, 100, u"I\tI"_s);
    // Where the piece after the TAB starts, from the measured widths.
    const int tab = canvas.TextWidth(u"I\tI"_s) - canvas.TextWidth(u"I"_s);
    QVERIFY(tab > canvas.TextWidth(u"I"_s));

    // Pixels for each page unit: at 96 dpi this is 0.378, and the page of 1000 × 300 units becomes
    // an image of 378 × 113 pixels.
    const qreal scale = dpi / 254.0;
    QImage image(qRound(1000 * scale), qRound(300 * scale), QImage::Format_RGB32);
    // The image must also state its resolution, because a painter takes point sizes from it. 96
    // dpi is 3780 dots per metre.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, page, QRectF(0, 0, image.width(), image.height()));
    painter.end();
    // The left edges of the two strokes.
    QList<int> edges;
    bool inInk = false;
    for (int x = 0; x < image.width(); ++x) {
      bool ink = false;
      for (int y = 0; y < image.height() && !ink; ++y)
        ink = qGray(image.pixel(x, y)) < 128;
      // Only the first dark column after a light one is an edge, so each stroke counts once,
      // however wide it is.
      if (ink && !inInk)
        edges.append(x);
      inInk = ink;
    }
    QCOMPARE(edges.size(), 2);
    // Both strokes are the same letter, with the same blank space at its left, so the distance
    // between their edges is the distance between the two starts.
    const qreal gap = (edges[1] - edges[0]) / scale;
    // One page unit is allowed for the rounding of the measured widths and one device pixel for
    // the edges. That pixel is 2.6 units at 96 dpi but only 0.4 at 600 dpi.
    QVERIFY2(std::abs(gap - tab) <= 1 + 1 / scale,
             qPrintable(u"gap %1, tab %2"_s.arg(gap).arg(tab)));
  }
};

STEMPO_TEST_MAIN(TestPageRecord)
#include "test_page_record.moc"
