// SPDX-License-Identifier: GPL-3.0-or-later
// The alignment sheet on its record: whatever shift it is printed with, each ruler
// crosses the paper's centre line, where the crease falls, and stays on the paper; its
// numbers sit where the crease reads them, large enough and apart from every other text.
#include "TestMain.h"
#include "render/TPageDocument.h"
#include "render/UAlignmentSheet.h"
#include "render/UPageGeometry.h"

#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Mm = 10; // page units
constexpr int Biggest = std::numeric_limits<int>::max();
constexpr int Smallest = std::numeric_limits<int>::min();

// Where a text shows: its lines, as wide as the widest, cut by its clip.
TPageRect BoxOf(const TTextOp &op) {
  const int width = *std::max_element(op.LineWidths.cbegin(), op.LineWidths.cend());
  TPageRect box{op.Position.x(), op.Position.y(), op.Position.x() + width,
                op.Position.y() + int(op.Lines.size()) * op.LineHeight};
  if (op.Clip)
    box = {std::max(box.Left, op.Clip->Left), std::max(box.Top, op.Clip->Top),
           std::min(box.Right, op.Clip->Right), std::min(box.Bottom, op.Clip->Bottom)};
  return box;
}

// Closed boxes: sharing an edge counts as touching.
bool Touch(const TPageRect &a, const TPageRect &b) {
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

bool Inside(const TPageRect &box, const TPageRect &paper) {
  return box.Left >= paper.Left && box.Top >= paper.Top && box.Right <= paper.Right &&
         box.Bottom <= paper.Bottom;
}

QString Describe(const TPageRect &r) {
  return u"(%1, %2)-(%3, %4)"_s.arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}

// A line as the rectangle it covers (a line is thin: left == right or top == bottom).
TPageRect Span(QPoint from, QPoint to) {
  return {std::min(from.x(), to.x()), std::min(from.y(), to.y()), std::max(from.x(), to.x()),
          std::max(from.y(), to.y())};
}

// The pieces of a ruler found on a page: its ticks share the end they hang from.
struct TRuler {
  bool Down = false; // the vertical ruler
  int Base = 0;      // its line: y of the horizontal ruler, x of the vertical one
  QList<const TLineOp *> Ticks;
  QList<int> Along; // each tick's x (horizontal) or y (vertical), in order
};

// The horizontal ruler, whose ticks hang from its line, or (down) the vertical one, whose
// ticks stand out from it to the right: the most lines of a tick's length that start on
// one line.
TRuler FindRuler(const TPageRecord &page, bool down) {
  QMap<int, QList<const TLineOp *>> byBase;
  for (const TLineOp *line : page.OpsOf<TLineOp>()) {
    const bool vertical = line->From.x() == line->To.x();
    const int length = vertical ? line->To.y() - line->From.y() : line->To.x() - line->From.x();
    if (vertical != down && (length == 15 || length == 30 || length == 40))
      byBase[down ? line->From.x() : line->From.y()].append(line);
  }
  TRuler ruler;
  ruler.Down = down;
  for (auto it = byBase.cbegin(); it != byBase.cend(); ++it)
    if (it.value().size() > ruler.Ticks.size()) {
      ruler.Base = it.key();
      ruler.Ticks = it.value();
    }
  for (const TLineOp *tick : ruler.Ticks)
    ruler.Along.append(down ? tick->From.y() : tick->From.x());
  std::sort(ruler.Along.begin(), ruler.Along.end());
  return ruler;
}

TPageRecord DrawnSheet(int orientation, bool back, int shiftX, int shiftY) {
  TFixedPaperSource paper;
  TPageDocument document;
  document.UsePrinterOptions = true;
  DrawAlignmentSheet(document, paper, orientation, back, shiftX, shiftY);
  return document.Pages().value(0);
}

} // namespace

class TestAlignmentSheet : public QObject {
  Q_OBJECT

  // One ruler of the page: ticks a millimetre apart that reach at least 10 mm past the
  // paper's centre line both ways and stay on the paper, and a number on every tick that
  // should have one, centred on it: a tick L mm from the paper's centre, which is
  // (L - shift) mm from the shifted page's centre, reads L. The numbers found are taken
  // from numbers.
  void CheckRuler(const TPageRecord &page, const TRuler &ruler,
                  QMap<const TTextOp *, int> &numbers) {
    const int length = ruler.Down ? page.Height : page.Width;
    const int centre = length / 2;
    const TPageRect paper{0, 0, page.Width, page.Height};
    QVERIFY2(ruler.Along.size() >= 21, qPrintable(QString::number(ruler.Along.size())));
    for (qsizetype i = 1; i < ruler.Along.size(); ++i)
      QCOMPARE(ruler.Along[i] - ruler.Along[i - 1], Mm);
    QCOMPARE((ruler.Along.first() - centre) % Mm, 0);
    QVERIFY2(ruler.Along.first() <= centre - 10 * Mm && ruler.Along.last() >= centre + 10 * Mm,
             qPrintable(u"ticks from %1 to %2 of %3"_s.arg(ruler.Along.first())
                            .arg(ruler.Along.last())
                            .arg(length)));
    for (const TLineOp *tick : ruler.Ticks)
      QVERIFY2(Inside(Span(tick->From, tick->To), paper),
               qPrintable(Describe(Span(tick->From, tick->To))));

    QList<int> expected;
    for (const int at : ruler.Along) {
      const int label = (at - centre) / Mm;
      if (label % 5 == 0 || std::abs(label) <= 9)
        expected.append(label);
    }
    QList<int> found;
    for (auto it = numbers.begin(); it != numbers.end();) {
      const TPageRect box = BoxOf(*it.key());
      const int middleAlong = ruler.Down ? (box.Top + box.Bottom) / 2 : (box.Left + box.Right) / 2;
      const int middleAcross = ruler.Down ? (box.Left + box.Right) / 2 : (box.Top + box.Bottom) / 2;
      if (std::abs(middleAlong - (centre + it.value() * Mm)) <= 2 &&
          std::abs(middleAcross - ruler.Base) < 20 * Mm) {
        found.append(it.value());
        it = numbers.erase(it);
      } else {
        ++it;
      }
    }
    std::sort(found.begin(), found.end());
    QCOMPARE(found, expected);
  }

private Q_SLOTS:
  // The ticks a ruler gets: 2 * reach + 1 of them, centred on the shift until that
  // would leave the paper's centre line (and 10 mm beyond it) uncovered. A4 is 2100 by
  // 2970 page units: a reach of 40 mm across, 50 mm (the most) down.
  void rulerTicks_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("A4 across, no shift") << 2100 << 0 << -40 << 40;
    QTest::newRow("A4 across, 2") << 2100 << 2 << -38 << 42;
    QTest::newRow("A4 across, -9") << 2100 << -9 << -49 << 31;
    QTest::newRow("A4 across, 30: just centred") << 2100 << 30 << -10 << 70;
    QTest::newRow("A4 across, 31: held at the centre") << 2100 << 31 << -10 << 70;
    QTest::newRow("A4 across, 40") << 2100 << 40 << -10 << 70;
    QTest::newRow("A4 across, -60") << 2100 << -60 << -70 << 10;
    QTest::newRow("A4 across, the largest int") << 2100 << Biggest << -10 << 70;
    QTest::newRow("A4 across, the smallest int") << 2100 << Smallest << -70 << 10;
    QTest::newRow("A4 down, -40: just centred") << 2970 << -40 << -90 << 10;
    QTest::newRow("A4 down, -41: held at the centre") << 2970 << -41 << -90 << 10;
    QTest::newRow("A4 down, 100") << 2970 << 100 << -10 << 90;
    QTest::newRow("Letter across, no shift") << 2159 << 0 << -41 << 41;
    QTest::newRow("narrow side, shifted: centred") << 800 << 50 << -8 << 8;
    QTest::newRow("narrowest ruler") << 400 << -3 << -5 << 5;
  }
  void rulerTicks() {
    QFETCH(int, length);
    QFETCH(int, shift);
    QFETCH(int, first);
    QFETCH(int, last);
    const QList<TRulerTick> ticks = RulerTicks(length, shift);
    QCOMPARE(ticks.first().Label, first);
    QCOMPARE(ticks.last().Label, last);
    QCOMPARE(ticks.size(), last - first + 1);
    for (qsizetype i = 0; i < ticks.size(); ++i) {
      const TRulerTick &tick = ticks[i];
      QCOMPARE(tick.Label, first + int(i));
      QCOMPARE(tick.Position, tick.Label * Mm);
      QCOMPARE(tick.Numbered, tick.Label % 5 == 0 || std::abs(tick.Label) <= 9);
    }
  }

  // The whole sheet, front and back, on A4 both ways: the rulers as CheckRuler wants
  // them, every number on one of them; every text on the paper, at 7 pt or more, clear
  // of every other text and of every line; and the frame and the cross where the shift
  // puts them, as far as they are drawn.
  void sheetStaysReadable_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("shiftX");
    QTest::addColumn<int>("shiftY");
    const struct {
      const char *Name;
      int X;
      int Y;
    } shifts[] = {{"no shift", 0, 0},
                  {"2, -9", 2, -9},
                  {"-9, 2", -9, 2},
                  {"40, -60", 40, -60},
                  {"-60, 40", -60, 40},
                  {"100, 100", 100, 100},
                  {"-100, -100", -100, -100},
                  {"-60, 100", -60, 100},
                  // The frame's top edge through the title, on one paper or the other.
                  {"0, 37", 0, 37},
                  {"0, 47", 0, 47},
                  {"the shift bound", MaxShiftMillimetres, -MaxShiftMillimetres},
                  {"the largest ints", Biggest, Smallest}};
    for (const int orientation : {0, 1})
      for (const auto &shift : shifts)
        QTest::addRow("%s, %s", orientation == 0 ? "portrait" : "landscape", shift.Name)
            << orientation << shift.X << shift.Y;
  }
  void sheetStaysReadable() {
    QFETCH(int, orientation);
    QFETCH(int, shiftX);
    QFETCH(int, shiftY);
    static const QRegularExpression number(u"^-?\\d+$"_s);
    for (const bool back : {false, true}) {
      const TPageRecord page = DrawnSheet(orientation, back, shiftX, shiftY);
      QCOMPARE(page.Width > page.Height, orientation == 1);
      const TPageRect paper{0, 0, page.Width, page.Height};

      QMap<const TTextOp *, int> numbers;
      for (const TTextOp *text : page.OpsOf<TTextOp>())
        if (text->Lines.size() == 1 && number.match(text->Lines.first()).hasMatch())
          numbers.insert(text, text->Lines.first().toInt());
      const TRuler across = FindRuler(page, false);
      const TRuler down = FindRuler(page, true);
      CheckRuler(page, across, numbers);
      if (QTest::currentTestFailed())
        return;
      CheckRuler(page, down, numbers);
      if (QTest::currentTestFailed())
        return;
      QVERIFY2(numbers.isEmpty(),
               qPrintable(u"%1 numbers off the rulers, one %2"_s.arg(numbers.size())
                              .arg(numbers.isEmpty() ? 0 : numbers.first())));

      const QList<const TTextOp *> texts = page.OpsOf<TTextOp>();
      for (qsizetype i = 0; i < texts.size(); ++i) {
        const TPageRect box = BoxOf(*texts[i]);
        const QString what = texts[i]->Lines.first() + u' ' + Describe(box);
        QVERIFY2(texts[i]->PointSize >= 7, qPrintable(what));
        QVERIFY2(Inside(box, paper), qPrintable(what));
        for (qsizetype j = i + 1; j < texts.size(); ++j)
          QVERIFY2(!Touch(box, BoxOf(*texts[j])),
                   qPrintable(what + u" touches "_s + texts[j]->Lines.first() + u' ' +
                              Describe(BoxOf(*texts[j]))));
      }

      // The lines: the rulers' own, and the rest on the frame and the cross as the
      // shift moves them.
      const int dx = std::clamp(shiftX, -MaxShiftMillimetres, MaxShiftMillimetres) * Mm;
      const int dy = std::clamp(shiftY, -MaxShiftMillimetres, MaxShiftMillimetres) * Mm;
      const TPageRect frame{10 * Mm + dx, 10 * Mm + dy, page.Width - 10 * Mm + dx,
                            page.Height - 10 * Mm + dy};
      const QPoint cross(page.Width / 2 + dx, page.Height / 2 + dy);
      const QList<TPageRect> marks{
          {frame.Left, frame.Top, frame.Right, frame.Top},
          {frame.Left, frame.Bottom, frame.Right, frame.Bottom},
          {frame.Left, frame.Top, frame.Left, frame.Bottom},
          {frame.Right, frame.Top, frame.Right, frame.Bottom},
          {cross.x() - 10 * Mm, cross.y(), cross.x() + 10 * Mm, cross.y()},
          {cross.x(), cross.y() - 10 * Mm, cross.x(), cross.y() + 10 * Mm}};
      const TPageRect acrossLine{across.Along.first(), across.Base, across.Along.last(),
                                 across.Base};
      const TPageRect downLine{down.Base, down.Along.first(), down.Base, down.Along.last()};
      QList<TPageRect> lines;
      for (const TLineOp *line : page.OpsOf<TLineOp>()) {
        const TPageRect span = Span(line->From, line->To);
        lines.append(span);
        if (across.Ticks.contains(line) || down.Ticks.contains(line) || span == acrossLine ||
            span == downLine)
          continue;
        QVERIFY2(std::any_of(marks.cbegin(), marks.cend(),
                             [&](const TPageRect &mark) { return Inside(span, mark); }),
                 qPrintable(u"a stray line "_s + Describe(span)));
      }
      for (const TRectangleOp *rectangle : page.OpsOf<TRectangleOp>()) {
        QCOMPARE(rectangle->Rect, frame);
        lines.append(marks.mid(0, 4));
      }
      for (const TTextOp *text : texts) {
        TPageRect box = BoxOf(*text);
        box.Inflate(1, 1); // half the pen
        for (const TPageRect &line : lines)
          QVERIFY2(!Touch(box, line),
                   qPrintable(text->Lines.first() + u" under "_s + Describe(line)));
      }
    }
  }
};

STEMPO_TEST_MAIN(TestAlignmentSheet)
#include "test_alignment_sheet.moc"
