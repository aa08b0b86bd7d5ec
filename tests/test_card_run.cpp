// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"
#include "TestSettings.h"
#include "layouts/UStempoCartInfo.h"
#include "render/TPageDocument.h"
#include "render/UCardRun.h"
#include "render/UExport.h"
#include "render/UPageRenderers.h"
#include "settings/TSettings.h"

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

  TSettings Style = FilelessSettings();
  const QStringList DefaultHeader{QStringLiteral("Stempo Card"),
                                  QStringLiteral("Schoolname"),
                                  QString(),
                                  QStringLiteral("Name:"),
                                  QString(),
                                  NameBlank};

private Q_SLOTS:
  void initTestCase() {
    Style.HeaderFont.Name = QStringLiteral("Liberation Sans");
    Style.NumberFont.Name = QStringLiteral("Liberation Sans");
    Style.HeaderText = DefaultHeader;
  }

  void cardHeaderLines_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("classList");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");
    const QString anna = QStringLiteral("Anna de Vries");
    const QStringList withField{QStringLiteral("Card"), QStringLiteral("Name: {name}")};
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
        << L({"{name}"}) << true << QStringLiteral("{name}") << L({"{name}"});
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
    style.ClassList = {QStringLiteral("Anna"),
                       QStringLiteral("Bram"),
                       QStringLiteral("Chloë"),
                       QStringLiteral("Дмитрий"),
                       QStringLiteral("Eva"),
                       QStringLiteral("Maximiliaan Wilhelmus Alexander van den Berghe-Oudenaarde"),
                       QStringLiteral("Guus")};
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

  // A name too wide for the box even at 1 point is cut at the box's edge: every card of the
  // run is drawn at 1 point, and no header reaches out of its box.
  void nameWiderThanTheBox() {
    const TStempoCartInfo card = PresetTable().at(SixCardPreset);
    TSettings style = Style;
    style.ClassList = {QStringLiteral("Anna"), QString(200, u'W')};
    TCardRun run(card, style);
    TFixedPaperSource paper(A4Landscape);
    const TPageRecord page = run.Page(paper, {0, TSheetSide::Front});
    for (const TTextOp *header : HeaderOps(page)) {
      QCOMPARE(header->PointSize, 1.0);
      QVERIFY(header->Clip->Right > header->Clip->Left);
    }
    QCOMPARE(HeaderOps(page).at(0)->Lines.last(), QStringLiteral("Anna"));
  }

  // Without a class list the field shows as the line to write on, and the page is exactly
  // the one drawn from that header; the back page is the same for every sheet.
  void fieldWithoutClassList() {
    const TStempoCartInfo card = PresetTable().at(SixCardPreset);
    TSettings withField = Style;
    withField.HeaderText = {QStringLiteral("Stempo Card"), QStringLiteral("Name: {name}")};
    TSettings written = Style;
    written.HeaderText = {QStringLiteral("Stempo Card"), QStringLiteral("Name: ____________")};
    QCOMPARE(RenderPng(FrontOf(card, withField), 40), RenderPng(FrontOf(card, written), 40));

    TSettings named = Style;
    named.ClassList = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                       QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F"),
                       QStringLiteral("G")};
    TCardRun run(card, named);
    TFixedPaperSource paper(A4Landscape);
    QCOMPARE(RenderPng(run.Page(paper, {1, TSheetSide::Back}), 40),
             RenderPng(run.Page(paper, {0, TSheetSide::Back}), 40));
  }
};

STEMPO_TEST_MAIN(TestCardRun)
#include "test_card_run.moc"
