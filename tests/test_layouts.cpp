// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"
#include "layouts/UStempoCartInfo.h"

// Checks how card layouts are described in words and which layout records count as valid. The
// metatype lets a whole record be a column in the tables that feed the data-driven cases.
Q_DECLARE_METATYPE(TStempoCartInfo)

class TestLayouts : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void descriptions_data() {
    QTest::addColumn<TStempoCartInfo>("info");
    QTest::addColumn<QString>("text");
    const auto &p = PresetTable();
    QTest::newRow("preset 1") << p[0] << "Double sided portrait 3 cards with 50 stamps";
    QTest::newRow("preset 4") << p[3] << "Double sided landscape 6 cards with 25 stamps";
    QTest::newRow("preset 7") << p[6] << "Single sided portrait 3 cards with 5 stamps";
    QTest::newRow("preset 10") << p[9] << "Single sided landscape 6 cards with 5 stamps";
    // One card takes the singular wording, and the header costs stamps on one side only: 6 + 6 - 2
    // = 10.
    QTest::newRow("one card") << TStempoCartInfo{6, 1, 2, 1, 1}
                              << "Double sided landscape 1 card with 10 stamps";
  }
  void descriptions() {
    QFETCH(TStempoCartInfo, info);
    QFETCH(QString, text);
    QCOMPARE(CardDescription(info), text);
  }
  void presetsKeepInvariants() {
    QCOMPARE(PresetTable().size(), 10);
    // QVERIFY2 returns at the first failure, so presets after a broken one go unchecked in that
    // run.
    for (const auto &p : PresetTable())
      QVERIFY2(p.InvariantError().isEmpty(), qPrintable(p.InvariantError()));
  }
  void brokenRecordsAreNamed_data() {
    QTest::addColumn<TStempoCartInfo>("info");
    QTest::newRow("no cards") << TStempoCartInfo{27, 0, 4, 0, 1};
    // A header of 4 on a length of 4 leaves 4 - 4 = 0 for stamps on that side.
    QTest::newRow("header fills card") << TStempoCartInfo{4, 3, 4, 0, 1};
    QTest::newRow("no header") << TStempoCartInfo{4, 3, 0, 0, 1};
    QTest::newRow("orientation 2") << TStempoCartInfo{27, 3, 4, 2, 1};
  }
  void brokenRecordsAreNamed() {
    QFETCH(TStempoCartInfo, info);
    // Any non-empty text passes; the wording is not compared.
    QVERIFY(!info.InvariantError().isEmpty());
  }
};

STEMPO_TEST_MAIN(TestLayouts)
#include "test_layouts.moc"
