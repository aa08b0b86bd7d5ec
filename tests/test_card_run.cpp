// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"
#include "TestSettings.h"
#include "layouts/UStempoCartInfo.h"
#include "render/TPageDocument.h"
#include "render/UCardRun.h"
#include "render/UCardTexts.h"
#include "render/UExport.h"
#include "render/UPageRenderers.h"
#include "settings/TSettings.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int SixCardPreset = 2; // A4 landscape, 6 cards, double-sided
const QSize A4Landscape(2970, 2100);

// The header of each card on a front page: the text drawn clipped to its box.
QList<const TTextOp *> HeaderOps(const TPageRecord &page) {
  QList<const TTextOp *> headers;
  for (const TTextOp *op : page.OpsOf<TTextOp>())
    if (op->Clip)
      headers.append(op);
  return headers;
}

QStringList L(std::initializer_list<const char *> lines) {
  QStringList result;
  for (const char *line : lines)
    result.append(QString::fromUtf8(line));
  return result;
}

// A device that keeps where the painter puts each run of text: each run is laid out in one
// direction in one font, and the runs come in the order the painter places them. Every
// feature is declared, so that the painter hands text to the engine rather than drawing it
// as outlines.
class TTextRunEngine final : public QPaintEngine {
public:
  struct TRun {
    QPointF Start; // on the baseline
    QString Text;
  };
  QList<TRun> Runs;

  TTextRunEngine()
      : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice *) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState &) override {}
  void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
  void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath &) override {}
  void drawTextItem(const QPointF &p, const QTextItem &item) override {
    Runs.append({p, item.text()});
  }
  Type type() const override { return QPaintEngine::User; }
};

class TTextRunDevice final : public QPaintDevice {
public:
  explicit TTextRunDevice(QSize size)
      : Size(size) {}
  TTextRunEngine Engine;
  QPaintEngine *paintEngine() const override { return const_cast<TTextRunEngine *>(&Engine); }

protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
    case PdmWidth:
      return Size.width();
    case PdmHeight:
      return Size.height();
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return 254;
    case PdmDepth:
      return 32;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return int(devicePixelRatioFScale());
    default:
      return 0;
    }
  }

private:
  QSize Size;
};

// The runs of text the page puts on paper, left to right as the painter places them.
QList<TTextRunEngine::TRun> TextRuns(const TPageRecord &page) {
  TTextRunDevice device(QSize(page.Width, page.Height));
  {
    QPainter painter(&device);
    PaintPage(painter, page, QRectF(0, 0, page.Width, page.Height));
  }
  return device.Engine.Runs;
}

TPageRecord FrontOf(const TStempoCartInfo &card, const TPageStyle &style) {
  TFixedPaperSource paper(A4Landscape);
  TPageDocument document;
  document.UsePrinterOptions = true;
  DrawFrontPage(document, paper, card, style);
  return document.Pages().first();
}

} // namespace

class TestCardRun : public QObject {
  Q_OBJECT

  TSettings Style = MachineFreeSettings();
  const QStringList DefaultHeader{u"Stempo Card"_s, u"Schoolname"_s, QString(),
                                  u"Name:"_s,       QString(),       NameBlank};

private Q_SLOTS:
  void initTestCase() { Style.HeaderText = DefaultHeader; }

  void cardHeaderLines_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("classList");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");
    const QString anna = u"Anna de Vries"_s;
    const QStringList withField{u"Card"_s, u"Name: {name}"_s};
    QTest::newRow("the field carries the name")
        << withField << true << anna << L({"Card", "Name: Anna de Vries"});
    QTest::newRow("the field on a spare card")
        << withField << true << QString() << L({"Card", "Name: ____________"});
    QTest::newRow("the field without a class list")
        << withField << false << QString() << L({"Card", "Name: ____________"});
    QTest::newRow("the field twice")
        << L({"{name} / {name}"}) << true << anna << L({"Anna de Vries / Anna de Vries"});
    QTest::newRow("the field wins over a line of underscores")
        << L({"____", "{name}"}) << true << anna << L({"____", "Anna de Vries"});
    QTest::newRow("a name that looks like the field stays as it is")
        << L({"{name}"}) << true << u"{name}"_s << L({"{name}"});
    QTest::newRow("the first line of underscores stands for the field")
        << DefaultHeader << true << anna
        << L({"Stempo Card", "Schoolname", "", "Name:", "", "Anna de Vries"});
    QTest::newRow("a spare card keeps the line of underscores")
        << DefaultHeader << true << QString() << DefaultHeader;
    QTest::newRow("only the first line of underscores")
        << L({"___", "___"}) << true << anna << L({"Anna de Vries", "___"});
    QTest::newRow("underscores with text are no field")
        << L({"Name: ___"}) << true << anna << L({"Name: ___", "Anna de Vries"});
    QTest::newRow("no field: the name is an extra last line")
        << L({"Card"}) << true << anna << L({"Card", "Anna de Vries"});
    QTest::newRow("no field on a spare card: a line to write on")
        << L({"Card"}) << true << QString() << L({"Card", "____________"});
    QTest::newRow("no class list: the lines as they are")
        << DefaultHeader << false << QString() << DefaultHeader;
    // The controls a name brought with it go; where right-to-left text is on the card the
    // name is set apart, and only there.
    QTest::newRow("a name's format controls go")
        << withField << true << u"\u202EAnna\u202C de \u200BVries"_s
        << L({"Card", "Name: Anna de Vries"});
    QTest::newRow("a right-to-left name is set apart")
        << withField << true << u"\u202Bשרה 2"_s
        << QStringList{u"Card"_s, u"Name: \u2068שרה 2\u2069"_s};
    QTest::newRow("a name among right-to-left lines is set apart")
        << L({"כרטיס", "{name}"}) << true << u"Anna 2"_s
        << QStringList{u"כרטיס"_s, u"\u2068Anna 2\u2069"_s};
    QTest::newRow("a right-to-left name on the line of underscores")
        << DefaultHeader << true << u"مريم"_s
        << QStringList{u"Stempo Card"_s, u"Schoolname"_s, QString(),
                       u"Name:"_s,       QString(),       u"\u2068مريم\u2069"_s};
  }
  void cardHeaderLines() {
    QFETCH(QStringList, lines);
    QFETCH(bool, classList);
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    QCOMPARE(CardHeaderLines(lines, classList, name), expected);
  }

  void sheetCount_data() {
    QTest::addColumn<int>("names");
    QTest::addColumn<int>("cardCount");
    QTest::addColumn<int>("sheets");
    QTest::newRow("no class list") << 0 << 3 << 1;
    QTest::newRow("one name") << 1 << 6 << 1;
    QTest::newRow("a full sheet") << 6 << 6 << 1;
    QTest::newRow("one name over") << 7 << 6 << 2;
    QTest::newRow("1000 names on 3 cards") << 1000 << 3 << 334;
  }
  void sheetCount() {
    QFETCH(int, names);
    QFETCH(int, cardCount);
    QFETCH(int, sheets);
    QCOMPARE(RunSheetCount(names, cardCount), sheets);
  }

  // Seven names on six cards: two sheets, each card its name in list order, the five spare
  // cards their line to write on, and every card at one header size: the largest at which
  // each card's header, drawn on its own, still fits.
  void namedSheets() {
    const TStempoCartInfo card = PresetTable().at(SixCardPreset);
    TSettings style = Style;
    style.ClassList = {u"Anna"_s,  u"Bram"_s,
                       u"Chloë"_s, u"Дмитрий"_s,
                       u"Eva"_s,   u"Maximiliaan Wilhelmus Alexander van den Berghe-Oudenaarde"_s,
                       u"Guus"_s};
    TCardRun run(card, style);
    QCOMPARE(run.SheetCount(), 2);
    TFixedPaperSource paper(A4Landscape);
    QSet<qreal> sizes;
    int smallestAlone = std::numeric_limits<int>::max();
    for (int sheet = 0; sheet < 2; ++sheet) {
      const TPageRecord page = run.Page(paper, {sheet, TSheetSide::Front});
      const QList<const TTextOp *> headers = HeaderOps(page);
      QCOMPARE(headers.size(), card.CardCount);
      for (int k = 0; k < card.CardCount; ++k) {
        const QString name = CardName(style.ClassList, sheet, k, card.CardCount);
        // A long name wraps: its words are the header's last.
        const QString shown = headers[k]->Lines.join(u' ').simplified();
        QVERIFY2(shown.endsWith(u' ' + (name.isEmpty() ? NameBlank : name)), qPrintable(shown));
        sizes.insert(headers[k]->PointSize);
        TSettings alone = Style;
        alone.HeaderText = CardHeaderLines(Style.HeaderText, true, name);
        smallestAlone =
            std::min(smallestAlone, int(HeaderOps(FrontOf(card, alone)).first()->PointSize));
      }
    }
    QCOMPARE(sizes.size(), 1);
    QCOMPARE(int(*sizes.cbegin()), smallestAlone);
    // The run's size is smaller than the default header's alone: the long name sets it.
    QVERIFY(smallestAlone < int(HeaderOps(FrontOf(card, Style)).first()->PointSize));
  }

  // The run's one size is set by the widest header, not by the one of the most characters:
  // a short name of wide letters is measured too, and every header fits its box.
  void widestNameIsNotTheLongest() {
    const TStempoCartInfo card = PresetTable().at(SixCardPreset);
    TSettings style = Style;
    style.HeaderText = {u"{name}"_s};
    // A name for every card: a spare card's line to write on would be the widest.
    style.ClassList = {QString(15, u'i'), QString(5, u'W'), u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    QVERIFY(style.ClassList[0].size() > style.ClassList[1].size());
    TCardRun run(card, style);
    TFixedPaperSource paper(A4Landscape);
    const TPageRecord page = run.Page(paper, {0, TSheetSide::Front});
    const QList<const TTextOp *> headers = HeaderOps(page);
    TSettings wide = Style;
    wide.HeaderText = {style.ClassList[1]};
    const qreal wideAlone = HeaderOps(FrontOf(card, wide)).first()->PointSize;
    for (const TTextOp *header : headers) {
      QCOMPARE(header->PointSize, wideAlone);
      for (const int width : header->LineWidths)
        QVERIFY2(width <= header->Clip->Width(),
                 qPrintable(u"%1 wide in a box of %2"_s.arg(width).arg(header->Clip->Width())));
    }
  }

  // A run already drawn finds its size again when its class list changes, also when the
  // number of names stays the same.
  void classListChangedOnADrawnRun() {
    const TStempoCartInfo card = PresetTable().at(SixCardPreset);
    TSettings style = Style;
    style.ClassList = {u"Anna"_s, u"Bram"_s};
    TCardRun run(card, style);
    TFixedPaperSource paper(A4Landscape);
    const qreal before = HeaderOps(run.Page(paper, {0, TSheetSide::Front})).first()->PointSize;
    style.ClassList[1] = u"Maximiliaan van den Berghe-Oudenaarde-Wolfskeel"_s;
    const qreal after = HeaderOps(run.Page(paper, {0, TSheetSide::Front})).first()->PointSize;
    TCardRun fresh(card, style);
    QCOMPARE(after, HeaderOps(fresh.Page(paper, {0, TSheetSide::Front})).first()->PointSize);
    QVERIFY2(after < before, qPrintable(u"%1, was %2"_s.arg(after).arg(before)));
  }

  // A right-to-left name shows right to left within its line and moves none of the line's
  // other text: each row lists the pieces of the name's line from left to right as the
  // painter places them when the page is replayed.
  void rightToLeftNames_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("leftToRight");
    QTest::newRow("Hebrew name ending in a digit")
        << u"Name: {name}, 3b"_s << u"שרה 2"_s
        << QStringList{u"Name:"_s, u"2"_s, u"שרה"_s, u", 3b"_s};
    QTest::newRow("Arabic name ending in digits")
        << u"Name: {name} 4a"_s << u"مريم 12"_s
        << QStringList{u"Name:"_s, u"12"_s, u"مريم"_s, u"4a"_s};
    QTest::newRow("an override in a name does nothing")
        << u"Name: {name} (3b)"_s << u"\u202Eevil\u202C 7"_s << QStringList{u"Name: evil 7 (3b)"_s};
  }
  void rightToLeftNames() {
    QFETCH(QString, line);
    QFETCH(QString, name);
    QFETCH(QStringList, leftToRight);
    const TStempoCartInfo card = PresetTable().at(SixCardPreset);
    TSettings style = Style;
    // A title of one long word sets the size, at which the name's line is not broken.
    style.HeaderText = {u"Stempelkaartenschoolprojectweek"_s, line};
    style.ClassList = {name};
    TCardRun run(card, style);
    TFixedPaperSource paper(A4Landscape);
    const TPageRecord page = run.Page(paper, {0, TSheetSide::Front});
    const TTextOp *first = HeaderOps(page).first();
    QCOMPARE(first->Lines.size(), 2);
    QVERIFY2(!first->Lines.at(1).contains(u'\u202E'), "the override reached the page");
    // The runs of the name's line on the first card, left to right, one after the other: a
    // run is text of one direction and script, so a piece of the line may span several, and
    // the pieces must come in their order.
    const QRectF band(first->Clip->Left, first->Position.y() + first->LineHeight,
                      first->Clip->Width(), first->LineHeight);
    QList<TTextRunEngine::TRun> runs;
    for (const TTextRunEngine::TRun &r : TextRuns(page))
      if (band.contains(r.Start))
        runs << r;
    std::sort(runs.begin(), runs.end(),
              [](const auto &a, const auto &b) { return a.Start.x() < b.Start.x(); });
    QString joined;
    QStringList texts;
    for (const TTextRunEngine::TRun &r : std::as_const(runs)) {
      joined += r.Text;
      texts << r.Text;
    }
    qsizetype from = 0;
    for (const QString &piece : std::as_const(leftToRight)) {
      const qsizetype at = joined.indexOf(piece, from);
      QVERIFY2(at >= 0, qPrintable(piece + u" does not follow in "_s + texts.join(u'|')));
      from = at + piece.size();
    }
  }

  // A name too wide for the box even at 1 point is cut at the box's edge: every card of the
  // run is drawn at 1 point, and no header reaches out of its box.
  void nameWiderThanTheBox() {
    const TStempoCartInfo card = PresetTable().at(SixCardPreset);
    TSettings style = Style;
    style.ClassList = {u"Anna"_s, QString(200, u'W')};
    TCardRun run(card, style);
    TFixedPaperSource paper(A4Landscape);
    const TPageRecord page = run.Page(paper, {0, TSheetSide::Front});
    for (const TTextOp *header : HeaderOps(page)) {
      QCOMPARE(header->PointSize, 1.0);
      QVERIFY(header->Clip->Right > header->Clip->Left);
    }
    QCOMPARE(HeaderOps(page).at(0)->Lines.last(), u"Anna"_s);
  }

  // Without a class list the field shows as the line to write on, and the page is exactly
  // the one drawn from that header; the back page is the same for every sheet.
  void fieldWithoutClassList() {
    const TStempoCartInfo card = PresetTable().at(SixCardPreset);
    TSettings withField = Style;
    withField.HeaderText = {u"Stempo Card"_s, u"Name: {name}"_s};
    TSettings written = Style;
    written.HeaderText = {u"Stempo Card"_s, u"Name: ____________"_s};
    QCOMPARE(RenderPng(FrontOf(card, withField), 40), RenderPng(FrontOf(card, written), 40));

    TSettings named = Style;
    named.ClassList = {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s, u"G"_s};
    TCardRun run(card, named);
    TFixedPaperSource paper(A4Landscape);
    QCOMPARE(RenderPng(run.Page(paper, {1, TSheetSide::Back}), 40),
             RenderPng(run.Page(paper, {0, TSheetSide::Back}), 40));
  }
};

STEMPO_TEST_MAIN(TestCardRun)
#include "test_card_run.moc"
