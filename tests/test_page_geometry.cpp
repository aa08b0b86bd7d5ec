// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"
#include "layouts/UStempoCartInfo.h"
#include "render/UPageGeometry.h"
#include "util/UErrors.h"

#include <limits>

// Checks how a sheet of paper is divided into columns, rows and header boxes, in units of a tenth
// of a millimetre. A method ending in _data fills a table, and Qt Test runs the method of the same
// name once for each row, so the column names and types in the two must agree. The geometry comes
// as a plain value from one call, so the tests share no state and can run in any order.
Q_DECLARE_METATYPE(TStempoCartInfo)
Q_DECLARE_METATYPE(TPageRect)

class TestPageGeometry : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void table_data() {
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<TStempoCartInfo>("card");
    QTest::addColumn<int>("moveX");
    QTest::addColumn<int>("moveY");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("cw");
    QTest::addColumn<int>("rh");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<QList<int>>("lefts");
    QTest::addColumn<int>("limit");
    const auto &p = PresetTable();
    // The numbers hang together: the columns lie 613 + 43 = 656 apart, and 27 rows of 103 starting
    // at 87 end at 87 + 2781 = 2868.
    QTest::newRow("A4 portrait, preset 1") << 2100 << 2970 << p[0] << 0 << 0 << 87 << 43 << 613
                                           << 103 << 87 << 2868 << QList<int>{86, 742, 1398} << 103;
    QTest::newRow("A4 landscape, preset 3")
        << 2970 << 2100 << p[2] << 0 << 0 << 87 << 43 << 430 << 71 << 87 << 2004
        << QList<int>{86, 559, 1032, 1505, 1978, 2451} << 71;
    QTest::newRow("A4 portrait, preset 2: the column width limits the numbers")
        << 2100 << 2970 << p[1] << 0 << 0 << 87 << 43 << 613 << 199 << 87 << 2873
        << QList<int>{86, 742, 1398} << 153;
    QTest::newRow("Letter portrait, preset 1")
        << 2159 << 2794 << p[0] << 0 << 0 << 89 << 44 << 631 << 96 << 89 << 2681
        << QList<int>{88, 763, 1438} << 96;
    QTest::newRow("shift 10 mm right: 100 units")
        << 2100 << 2970 << p[0] << 10 << 0 << 87 << 43 << 613 << 103 << 87 << 2868
        << QList<int>{186, 842, 1498} << 103;
    // A shift moves the edges and leaves the sizes alone: 86 - 50 = 36 for the first column and 87
    // - 100 = -13 for the top, which may lie off the paper.
    QTest::newRow("shift 5 mm left, 10 mm up")
        << 2100 << 2970 << p[0] << -5 << -10 << 87 << 43 << 613 << 103 << -13 << 2768
        << QList<int>{36, 692, 1348} << 103;
    QTest::newRow("one card") << 2100 << 2970 << TStempoCartInfo{6, 1, 2, 0, 0} << 0 << 0 << 87
                              << 43 << 1926 << 466 << 87 << 2883 << QList<int>{86} << 466;
  }
  void table() {
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(TStempoCartInfo, card);
    QFETCH(int, moveX);
    QFETCH(int, moveY);
    const TPageGeometry g = PageGeometry(W, H, card, moveX, moveY);
    QTEST(g.Margin, "m");
    QTEST(g.Gap, "g");
    QTEST(g.ColumnWidth, "cw");
    QTEST(g.RowHeight, "rh");
    QTEST(g.Top, "top");
    QTEST(g.Bottom(), "bottom");
    QTEST(g.ColumnLefts, "lefts");
    QTEST(g.NumberLimit(), "limit");
    QCOMPARE(g.ShiftX, 10 * moveX);
    QCOMPARE(g.ShiftY, 10 * moveY);
    QCOMPARE(g.Inset, 11);
  }

  void boxes() {
    const TPageGeometry g = PageGeometry(2100, 2970, PresetTable()[0], 0, 0);
    QCOMPARE(g.ColumnBox(0), (TPageRect{86, 87, 699, 2868}));
    // The right edge of the last column: what is left of the paper lies right of it.
    QCOMPARE(g.ColumnBox(2).Right, 2011);
    // Row 4 starts at 499 and the header box ends one inset above it, at 488, so the header of
    // this preset is four rows high.
    QCOMPARE(g.RowTop(4), 87 + 4 * 103);
    // The inset is 11 units on every screen: 22 at the sides, 11 above and below.
    QCOMPARE(g.HeaderBox(0), (TPageRect{108, 98, 677, 488}));
    // The second column runs from 742 to 1355, and 22 off each side leaves 764 to 1333.
    QCOMPARE(g.HeaderBox(1), (TPageRect{764, 98, 1333, 488}));
  }

  void brokenLayoutsAreRefused_data() {
    QTest::addColumn<TStempoCartInfo>("card");
    QTest::addColumn<int>("W");
    QTest::newRow("no cards") << TStempoCartInfo{27, 0, 4, 0, 1} << 2100;
    QTest::newRow("negative cards") << TStempoCartInfo{27, -3, 4, 0, 1} << 2100;
    QTest::newRow("header takes every row") << TStempoCartInfo{4, 3, 4, 0, 1} << 2100;
    QTest::newRow("no rows") << TStempoCartInfo{0, 3, 0, 0, 1} << 2100;
    QTest::newRow("more cards than the paper holds") << TStempoCartInfo{27, 1000, 4, 0, 1} << 2100;
    QTest::newRow("more rows than the paper holds")
        << TStempoCartInfo{std::numeric_limits<qint32>::max(), 3, 4, 0, 1} << 2100;
    QTest::newRow("no paper") << TStempoCartInfo{27, 3, 4, 0, 1} << 0;
  }
  void brokenLayoutsAreRefused() {
    QFETCH(TStempoCartInfo, card);
    QFETCH(int, W);
    try {
      PageGeometry(W, 2970, card, 0, 0);
      // Reached only when nothing was thrown. QFAIL records the failure and returns; an exception
      // of another type is not caught here and fails the test too.
      QFAIL("no error");
    } catch (const TUserError &error) {
      QVERIFY(!error.Message.isEmpty());
    }
  }

  void extremeShiftsStayInRange() {
    const int most = std::numeric_limits<qint32>::max();
    // The negated maximum is still in range, as the 32-bit minimum is one lower. Ten times either
    // value would overflow, so the shift has to be limited before it is turned into page units.
    const TPageGeometry g = PageGeometry(2100, 2970, PresetTable()[0], most, -most);
    QCOMPARE(g.ShiftX, 10 * MaxShiftMillimetres);
    QCOMPARE(g.ShiftY, -10 * MaxShiftMillimetres);
    QCOMPARE(g.ColumnLefts[0], 10 * MaxShiftMillimetres + 86);
  }
};

STEMPO_TEST_MAIN(TestPageGeometry)
#include "test_page_geometry.moc"
