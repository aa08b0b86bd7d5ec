// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"
#include "layouts/UCustomLayoutArgument.h"
#include "layouts/UCustomStempoCard.h"

using namespace Qt::Literals::StringLiterals;

// Checks the parser of the --custom argument against the custom card model. A text of the form
// SIDES,STAMPS,HEADER,CARDS gives either a layout record and no error, or an error message and no
// record; offered covers the first case and refused the second, down to the wording. The last slot
// walks through the model's own offers, writes each combination as an argument and expects the
// model's record back, so the two cannot drift apart unnoticed.
Q_DECLARE_METATYPE(TStempoCartInfo)

class TestCustomLayoutArgument : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void offered_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<TStempoCartInfo>("card");
    QTest::newRow("the dialog's first pick")
        << u"double-landscape,10,2,1"_s << TStempoCartInfo{6, 1, 2, 1, 1};
    QTest::newRow("fourth preset") << u"double-landscape,25,3,6"_s << PresetTable().at(3);
    QTest::newRow("fifth preset") << u"single-portrait,25,2,3"_s << PresetTable().at(4);
    // Blanks around the parts and the case of the letters must not matter.
    QTest::newRow("first preset, spaces and capitals")
        << u" Double-Portrait , 50 , 4 , 3 "_s << PresetTable().at(0);
    // Single sided, the sum is not halved: 35 + 7 = 42.
    QTest::newRow("single landscape, most of everything")
        << u"single-landscape,35,7,8"_s << TStempoCartInfo{42, 8, 7, 1, 0};
  }

  void offered() {
    QFETCH(QString, argument);
    QFETCH(TStempoCartInfo, card);
    const TCustomLayoutArgument parsed = ParseCustomLayout(argument);
    QVERIFY2(parsed.Card, qPrintable(parsed.Error));
    QCOMPARE(*parsed.Card, card);
    QVERIFY(parsed.Error.isEmpty());
  }

  void refused_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("error");
    // The refused argument is repeated whole, so the empty one shows as a pair of quotes with
    // nothing between.
    const QString shape = u"--custom takes SIDES,STAMPS,HEADER,CARDS, not \"%1\"."_s;
    const QString doubleStamps =
        u"10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100"_s;
    QTest::newRow("stamps not offered double sided")
        << u"double-portrait,7,2,1"_s
        << u"stamps 7 is not offered for double-portrait; offered: "_s + doubleStamps;
    QTest::newRow("stamps not offered single sided")
        << u"single-landscape,40,2,1"_s
        << u"stamps 40 is not offered for single-landscape; offered: 5, 6, 7, 8, 9, "
           "10, 15, 20, 25, 30, 35"_s;
    // -1 is the model's "no choice", which must not pass for a choice.
    QTest::newRow("stamps -1") << u"double-landscape,-1,2,1"_s
                               << u"stamps -1 is not offered for double-landscape; "
                                  "offered: "_s +
                                      doubleStamps;
    QTest::newRow("stamps not a number")
        << u"double-landscape,ten,2,1"_s
        << u"stamps ten is not offered for double-landscape; offered: "_s + doubleStamps;
    // 4294967306 is 2 to the power of 32 plus 10. A conversion that dropped the upper bits would
    // read 10, which is offered, and accept it.
    QTest::newRow("stamps beyond 32 bits")
        << u"double-landscape,4294967306,2,1"_s
        << u"stamps 4294967306 is not offered for double-landscape; offered: "_s + doubleStamps;
    QTest::newRow("header odd for even stamps")
        << u"double-landscape,30,3,1"_s
        << u"header 3 is not offered for double-landscape with 30 stamps; "
           "offered: 2, 4"_s;
    QTest::newRow("header 4 needs more than 15 stamps")
        << u"single-portrait,15,4,1"_s
        << u"header 4 is not offered for single-portrait with 15 stamps; "
           "offered: 1, 2, 3"_s;
    // Being below the largest size is not enough: 45 is odd, so 8 is refused although 9 is
    // offered.
    QTest::newRow("header 9 for 45 stamps is offered, 8 not")
        << u"double-portrait,45,8,1"_s
        << u"header 8 is not offered for double-portrait with 45 stamps; "
           "offered: 1, 3, 5, 7, 9"_s;
    QTest::newRow("portrait cards 5")
        << u"double-portrait,10,2,5"_s
        << u"cards 5 is not offered for double-portrait; offered: 1, 2, 3, 4"_s;
    QTest::newRow("landscape cards 9")
        << u"double-landscape,10,2,9"_s
        << u"cards 9 is not offered for double-landscape; offered: 1, 2, 3, 4, 5, 6, 7, 8"_s;
    QTest::newRow("cards 0") << u"single-landscape,10,2,0"_s
                             << u"cards 0 is not offered for single-landscape; "
                                "offered: 1, 2, 3, 4, 5, 6, 7, 8"_s;
    // The names are listed by value, 0 to 3, and not in the alphabetical order of the dialog's
    // list.
    QTest::newRow("unknown sides")
        << u"triple,10,2,1"_s
        << u"print sides \"triple\" is not offered; offered: single-portrait, "
           "single-landscape, double-portrait, double-landscape"_s;
    // The dialog's own text for the sides is not accepted; the argument's names are written with a
    // dash.
    QTest::newRow("sides with a space instead of the dash")
        << u"double landscape,10,2,1"_s
        << u"print sides \"double landscape\" is not offered; offered: "
           "single-portrait, single-landscape, double-portrait, double-landscape"_s;
    QTest::newRow("three parts") << u"double-landscape,10,2"_s
                                 << shape.arg(u"double-landscape,10,2"_s);
    QTest::newRow("five parts") << u"double-landscape,10,2,1,1"_s
                                << shape.arg(u"double-landscape,10,2,1,1"_s);
    QTest::newRow("empty") << QString() << shape.arg(QString());
    // If the message were filled in by one arg call after another, the %1 and %2 from the argument
    // would be taken for places to fill and replaced.
    QTest::newRow("percent signs stay as given")
        << u"double-landscape,%1%2,2,1"_s
        << u"stamps %1%2 is not offered for double-landscape; offered: "_s + doubleStamps;
  }

  void refused() {
    QFETCH(QString, argument);
    QFETCH(QString, error);
    const TCustomLayoutArgument parsed = ParseCustomLayout(argument);
    QVERIFY(!parsed.Card);
    // The full text is compared, so the order of the offers and the punctuation count too.
    QCOMPARE(parsed.Error, error);
  }

  // Every combination the model offers, taken in the dialog's order, is accepted and
  // gives the model's record; it also keeps the invariants the renderers rely on.
  void everyOfferedCombination() {
    // The total catches loops that run over too few offers and so pass unnoticed. The 71 double
    // sided pairs are one header for 10 stamps, two each for 15, 20 and 30, three each for 25 and
    // 35, four for each of the seven even counts from 40, and five for each of the six odd ones
    // from 45: 1 + 6 + 6 + 28 + 30. All four products add up to 1440.
    int combinations = 0;
    for (qint32 sides = 0; sides < 4; ++sides) {
      TCustomStempoCard bySides;
      bySides.SetPrintSides(sides);
      for (const qint32 stamps : bySides.StampsCountList().Values()) {
        // Each level builds a new model that holds only the choices made so far, so its offers
        // cannot be influenced by a header or cards count from an earlier round.
        TCustomStempoCard byStamps;
        byStamps.SetPrintSides(sides);
        byStamps.SetStampsCount(stamps);
        for (const qint32 header : byStamps.HeaderSizeList().Values()) {
          TCustomStempoCard model;
          model.SetPrintSides(sides);
          model.SetStampsCount(stamps);
          model.SetHeaderSize(header);
          for (const qint32 cards : model.CardsCountList().Values()) {
            // Only the cards count is replaced from round to round; the other three choices stay
            // as set above.
            model.SetCardsCount(cards);
            // PrintSidesNames is indexed by the sides value, so its order has to stay that of the
            // values.
            const QString argument = u"%1,%2,%3,%4"_s.arg(PrintSidesNames().at(sides))
                                         .arg(stamps)
                                         .arg(header)
                                         .arg(cards);
            const TCustomLayoutArgument parsed = ParseCustomLayout(argument);
            QVERIFY2(parsed.Card, qPrintable(argument + u": "_s + parsed.Error));
            QCOMPARE(*parsed.Card, model.GetCartInfo());
            // An empty text means that no invariant is broken.
            QVERIFY2(parsed.Card->InvariantError().isEmpty(), qPrintable(argument));
            // The record stores the sum per side, so the stamps count has to be recovered from it:
            // for {6, 1, 2, 1, 1}, twice 6 less the header 2 is 10 again.
            QCOMPARE(parsed.Card->Stamps(), stamps);
            ++combinations;
          }
        }
      }
    }
    // Single sided: 7 stamp counts with 3 headers and 4 with 7, so 49 pairs; double sided:
    // 71 pairs. Portrait offers 4 cards counts, landscape 8.
    QCOMPARE(combinations, 49 * 4 + 49 * 8 + 71 * 4 + 71 * 8);
  }
};

STEMPO_TEST_MAIN(TestCustomLayoutArgument)
#include "test_custom_layout_argument.moc"
