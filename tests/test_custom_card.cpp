// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"
#include "layouts/UCustomStempoCard.h"

#include <algorithm>
#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

// Checks the rules of the custom card model and of the sorted lists it offers. The model holds
// four choices, print sides, stamps, header size and cards, which read -1 until set. The sides
// decide which stamps and cards are offered, and sides and stamps together decide the header
// sizes. Table-driven slots set the choices and compare the offers, or the resulting record, with
// the rows of their _data partner. The later slots test ordering, duplicates and lookup on the
// list classes directly.
Q_DECLARE_METATYPE(TStempoCartInfo)

namespace {

// What a choice reads as before it is set. Passing it to a setter takes the choice back, which
// completeOnlyWithAllFour relies on.
constexpr int None = -1;

// Both ends are included when the step lands on them: Range(10, 100, 5) has 19 values and ends in
// 100. The step must be positive for the loop to end; a start above the end gives an empty list.
QList<qint32> Range(qint32 from, qint32 to, qint32 step = 1) {
  QList<qint32> values;
  for (qint32 v = from; v <= to; v += step)
    values << v;
  return values;
}

QStringList Strings(std::initializer_list<const char *> texts) {
  QStringList list;
  for (const char *text : texts)
    list << QString::fromUtf8(text);
  return list;
}

// The numeric lists show each number as its decimal text.
bool TextsAreNumbers(const TSortedStringList &list) {
  // Stricter than the numeric list's own comparison: a text "010" for the value 10 fails here,
  // although that list treats "010" and "10" as equal.
  for (qsizetype i = 0; i < list.Count(); ++i)
    if (list.Text(i) != QString::number(list.Value(i)))
      return false;
  return true;
}

// completeOnlyWithAllFour_data counts from the first enumerator to the last, so a new setter
// belongs between those two. It also needs its own case in Set, whose default branch takes
// whatever is not listed.
enum Setter { SetPrintSides, SetStampsCount, SetHeaderSize, SetCardsCount };

// Lets a data row choose the setter by number, since the row carries it as a plain int.
void Set(TCustomStempoCard &card, int setter, qint32 value) {
  switch (setter) {
  case SetPrintSides:
    card.SetPrintSides(value);
    break;
  case SetStampsCount:
    card.SetStampsCount(value);
    break;
  case SetHeaderSize:
    card.SetHeaderSize(value);
    break;
  default:
    card.SetCardsCount(value);
    break;
  }
}

} // namespace

class TestCustomCard : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void newModel() {
    const TCustomStempoCard card;
    QCOMPARE(card.PrintSides(), None);
    QCOMPARE(card.StampsCount(), None);
    QCOMPARE(card.HeaderSize(), None);
    QCOMPARE(card.CardsCount(), None);
    QCOMPARE(card.PrintSidesList().Count(), 4);
    // With no sides chosen the single and double sided offers are merged: 5 to 9 exist only single
    // sided, 10 to 100 in steps of five make 19 more, so 24 in all.
    QCOMPARE(card.StampsCountList().Values(), (QList<qint32>{5, 6, 7, 8, 9} + Range(10, 100, 5)));
    QCOMPARE(card.StampsCountList().Count(), 24);
    QCOMPARE(card.HeaderSizeList().Values(), Range(1, 3));
    QCOMPARE(card.CardsCountList().Values(), Range(1, 8));
    QVERIFY(!card.IsComplete());
  }

  void printSidesOrder() {
    const TCustomStempoCard card;
    QCOMPARE(card.PrintSidesList().Texts(), (Strings({"double landscape", "double portrait",
                                                      "single landscape", "single portrait"})));
    // The texts sort alphabetically, which puts the values in reverse: row 0 holds 3. A row number
    // therefore has to be turned into a value through the list and cannot serve as one.
    QCOMPARE(card.PrintSidesList().Values(), (QList<qint32>{3, 2, 1, 0}));
  }

  void stampOffers_data() {
    QTest::addColumn<int>("sides");
    QTest::addColumn<QList<qint32>>("offers");
    // Sides 0 and 1 are single sided, 2 and 3 double sided. Portrait or landscape makes no
    // difference to the stamps, so both single rows share this list.
    const QList<qint32> single = {5, 6, 7, 8, 9, 10, 15, 20, 25, 30, 35};
    QTest::newRow("none") << None << QList<qint32>{5, 6, 7, 8, 9} + Range(10, 100, 5);
    QTest::newRow("single portrait") << 0 << single;
    QTest::newRow("single landscape") << 1 << single;
    QTest::newRow("double portrait") << 2 << Range(10, 100, 5);
    QTest::newRow("double landscape") << 3 << Range(10, 100, 5);
  }
  void stampOffers() {
    QFETCH(int, sides);
    QFETCH(QList<qint32>, offers);
    TCustomStempoCard card;
    card.SetPrintSides(sides);
    QCOMPARE(card.StampsCountList().Values(), offers);
    // Numeric order, not text order: 9 before 10, 95 before 100.
    QVERIFY(TextsAreNumbers(card.StampsCountList()));
    // This tests the expected row itself. Together with the comparison above it proves that the
    // model's list ascends by number.
    QVERIFY(std::is_sorted(offers.begin(), offers.end()));
  }

  // Up to 15 stamps the header sizes end at 3. Above that they reach 7 if the card is single sided
  // or no sides are chosen, so 15 gives 1 to 3 and 16 gives 1 to 7.
  void headerOffers_data() {
    QTest::addColumn<int>("sides");
    QTest::addColumn<int>("stamps");
    QTest::addColumn<QList<qint32>>("offers");
    QTest::newRow("none, none") << None << None << Range(1, 3);
    QTest::newRow("none, 15") << None << 15 << Range(1, 3);
    QTest::newRow("none, 20") << None << 20 << Range(1, 7);
    QTest::newRow("single, 5") << 0 << 5 << Range(1, 3);
    QTest::newRow("single, 15") << 0 << 15 << Range(1, 3);
    QTest::newRow("single, 16") << 1 << 16 << Range(1, 7);
    QTest::newRow("single, 20") << 1 << 20 << Range(1, 7);
    // Without a stamps count there is no parity to match, so double sided still offers odd and
    // even sizes.
    QTest::newRow("double, none") << 2 << None << Range(1, 3);
    // With a stamps count, double sided keeps only headers of the same parity. The limit is 3 up
    // to 15 stamps, 5 up to 35 and 9 beyond: 35 gives 1, 3, 5, while 36 gives 2, 4, 6, 8.
    QTest::newRow("double, 15") << 2 << 15 << QList<qint32>{1, 3};
    QTest::newRow("double, 17") << 3 << 17 << QList<qint32>{1, 3, 5};
    QTest::newRow("double, 25") << 2 << 25 << QList<qint32>{1, 3, 5};
    QTest::newRow("double, 35") << 3 << 35 << QList<qint32>{1, 3, 5};
    QTest::newRow("double, 45") << 3 << 45 << QList<qint32>{1, 3, 5, 7, 9};
    QTest::newRow("double, 10") << 2 << 10 << QList<qint32>{2};
    QTest::newRow("double, 16") << 3 << 16 << QList<qint32>{2, 4};
    QTest::newRow("double, 30") << 2 << 30 << QList<qint32>{2, 4};
    QTest::newRow("double, 36") << 2 << 36 << QList<qint32>{2, 4, 6, 8};
    QTest::newRow("double, 40") << 3 << 40 << QList<qint32>{2, 4, 6, 8};
    QTest::newRow("double, 100") << 2 << 100 << QList<qint32>{2, 4, 6, 8};
  }
  void headerOffers() {
    QFETCH(int, sides);
    QFETCH(int, stamps);
    QFETCH(QList<qint32>, offers);
    TCustomStempoCard card;
    // Rows with None pass -1 to the setters, which must leave the model as if nothing had been
    // chosen.
    card.SetPrintSides(sides);
    card.SetStampsCount(stamps);
    QCOMPARE(card.HeaderSizeList().Values(), offers);
    QVERIFY(TextsAreNumbers(card.HeaderSizeList()));
    // Double sided, stamps and header are split over two equal sides, so their sum must be even:
    // 25 + 3 = 28 gives 14 a side.
    if (sides >= 2 && stamps != None)
      for (const qint32 header : offers)
        QVERIFY((stamps + header) % 2 == 0);
  }

  // Only the orientation counts here: portrait (0 and 2) stops at 4 cards, landscape (1 and 3) at
  // 8. With no sides chosen the wider range is offered.
  void cardOffers_data() {
    QTest::addColumn<int>("sides");
    QTest::addColumn<QList<qint32>>("offers");
    QTest::newRow("none") << None << Range(1, 8);
    QTest::newRow("single portrait") << 0 << Range(1, 4);
    QTest::newRow("single landscape") << 1 << Range(1, 8);
    QTest::newRow("double portrait") << 2 << Range(1, 4);
    QTest::newRow("double landscape") << 3 << Range(1, 8);
  }
  void cardOffers() {
    QFETCH(int, sides);
    QFETCH(QList<qint32>, offers);
    TCustomStempoCard card;
    card.SetPrintSides(sides);
    QCOMPARE(card.CardsCountList().Values(), offers);
    QVERIFY(TextsAreNumbers(card.CardsCountList()));
  }

  // Choosing the sides alone must narrow stamps and cards at once, while the header sizes wait for
  // a stamps count.
  void doublePortraitOffers() {
    TCustomStempoCard card;
    card.SetPrintSides(2);
    QCOMPARE(card.StampsCountList().Values(), Range(10, 100, 5));
    QCOMPARE(card.CardsCountList().Values(), Range(1, 4));
    QCOMPARE(card.HeaderSizeList().Values(), Range(1, 3));
  }

  // A setter changes its own choice and leaves the others, even one that is no longer offered: 7
  // stamps survive the switch to double sided and the card still counts as complete. A caller that
  // wants only offered values has to pick again itself.
  void staleChoiceStaysStored() {
    TCustomStempoCard card;
    card.SetPrintSides(0);
    card.SetStampsCount(7);
    card.SetHeaderSize(1);
    card.SetCardsCount(1);
    QVERIFY(card.IsComplete());
    card.SetPrintSides(2);
    QCOMPARE(card.StampsCount(), 7);
    QVERIFY(!card.StampsCountList().Values().contains(7));
    QCOMPARE(card.HeaderSize(), 1);
    QVERIFY(card.IsComplete());
    // Header offers follow the stored stamps count (odd, at most 15).
    QCOMPARE(card.HeaderSizeList().Values(), (QList<qint32>{1, 3}));
  }

  void completeOnlyWithAllFour_data() {
    QTest::addColumn<int>("unset");
    for (int setter = SetPrintSides; setter <= SetCardsCount; ++setter)
      QTest::addRow("setter %d back to none", setter) << setter;
  }
  // Starts from a complete card, so the single choice taken back is what decides the second check.
  void completeOnlyWithAllFour() {
    QFETCH(int, unset);
    TCustomStempoCard card;
    card.SetPrintSides(3);
    card.SetStampsCount(25);
    card.SetHeaderSize(3);
    card.SetCardsCount(6);
    QVERIFY(card.IsComplete());
    Set(card, unset, None);
    QVERIFY(!card.IsComplete());
  }

  // The record's first number is stamps plus header, halved when double sided. Cards, header,
  // orientation (1 is landscape) and the double sided flag follow. Sides 3 with 10, 2, 1 gives (10
  // + 2) / 2 = 6, hence {6, 1, 2, 1, 1}; the stale row gives 9 / 2 = 4.
  void conversions_data() {
    QTest::addColumn<int>("sides");
    QTest::addColumn<int>("stamps");
    QTest::addColumn<int>("header");
    QTest::addColumn<int>("cards");
    QTest::addColumn<TStempoCartInfo>("info");
    QTest::newRow("fourth preset") << 3 << 25 << 3 << 6 << PresetTable()[3];
    QTest::newRow("fifth preset") << 0 << 25 << 2 << 3 << PresetTable()[4];
    QTest::newRow("first preset") << 2 << 50 << 4 << 3 << PresetTable()[0];
    QTest::newRow("one card, landscape") << 3 << 10 << 2 << 1 << TStempoCartInfo{6, 1, 2, 1, 1};
    QTest::newRow("single landscape") << 1 << 5 << 1 << 6 << PresetTable()[9];
    // A stale odd total truncates toward zero.
    QTest::newRow("stale double, odd total") << 2 << 7 << 2 << 1 << TStempoCartInfo{4, 1, 2, 0, 1};
  }
  void conversions() {
    QFETCH(int, sides);
    QFETCH(int, stamps);
    QFETCH(int, header);
    QFETCH(int, cards);
    QFETCH(TStempoCartInfo, info);
    TCustomStempoCard card;
    card.SetPrintSides(sides);
    card.SetStampsCount(stamps);
    card.SetHeaderSize(header);
    card.SetCardsCount(cards);
    QVERIFY(card.IsComplete());
    QCOMPARE(card.GetCartInfo(), info);
  }

  // The comparison is numeric only if both texts are whole numbers within range. Otherwise both
  // are compared as text, ignoring case.
  void compareStrings_data() {
    QTest::addColumn<QString>("s1");
    QTest::addColumn<QString>("s2");
    QTest::addColumn<int>("order"); // -1, 0 or 1
    QTest::newRow("9 before 10") << "9"
                                 << "10" << -1;
    QTest::newRow("100 after 95") << "100"
                                  << "95" << 1;
    QTest::newRow("equal numbers") << "35"
                                   << "35" << 0;
    QTest::newRow("sign and zeros") << "+007"
                                    << "7" << 0;
    QTest::newRow("negative") << "-3"
                              << "2" << -1;
    // The difference is -4294967294, which wraps to 2 in 32 bits and would turn the order round.
    // This row and the next demand the right sign all the same.
    QTest::newRow("far apart") << "-2147483648"
                               << "2147483646" << -1;
    QTest::newRow("far apart, reversed") << "2147483646"
                                         << "-2147483648" << 1;
    QTest::newRow("2147483646 is a number") << "2147483646"
                                            << "3" << 1;
    // As text "2" comes before "3", so the result is -1 where a numeric comparison would give 1.
    // The row above, one lower, is still a number.
    QTest::newRow("2147483647 is text") << "2147483647"
                                        << "3" << -1;
    QTest::newRow("beyond 32 bits is text") << "12345678901"
                                            << "2" << -1;
    QTest::newRow("text") << "abc"
                          << "abd" << -1;
    QTest::newRow("text without case") << "ABC"
                                       << "abc" << 0;
    QTest::newRow("number against text") << "10"
                                         << "abc" << -1;
    QTest::newRow("number with letters") << "10a"
                                         << "9" << -1;
    QTest::newRow("bare sign") << "-"
                               << "5" << -1;
    QTest::newRow("empty") << ""
                           << "5" << -1;
  }
  void compareStrings() {
    QFETCH(QString, s1);
    QFETCH(QString, s2);
    QFETCH(int, order);
    const TStringListCompareObjects list;
    const int got = list.CompareStrings(s1, s2);
    // Reduces the result to its sign, because only that is fixed for all rows: 7 becomes 1 and -95
    // becomes -1.
    QCOMPARE((got > 0) - (got < 0), order);
  }

  // For two numbers close together the exact difference is expected, not merely its sign.
  void numbersCompareByDifference() {
    const TStringListCompareObjects list;
    QCOMPARE(list.CompareStrings(u"10"_s, u"3"_s), 7);
    QCOMPARE(list.CompareStrings(u"5"_s, u"100"_s), -95);
  }

  void find_data() {
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("sorted");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("index");
    const QStringList numbers = Strings({"100", "5", "10"});
    const QStringList ordered = Strings({"5", "10", "100"});
    // When the text is not found, the index is the place where it would be inserted: 0 in an empty
    // list, 1 for "7" in 5, 10, 100, and the count, 3, for "1000".
    QTest::newRow("empty list") << QStringList() << "7" << QStringList() << false << 0;
    QTest::newRow("present") << numbers << "10" << ordered << true << 1;
    QTest::newRow("present, first") << numbers << "5" << ordered << true << 0;
    QTest::newRow("present, last") << numbers << "100" << ordered << true << 2;
    QTest::newRow("same value, other text") << numbers << "010" << ordered << true << 1;
    QTest::newRow("insert before all") << numbers << "1" << ordered << false << 0;
    QTest::newRow("insert between") << numbers << "7" << ordered << false << 1;
    QTest::newRow("insert after all") << numbers << "1000" << ordered << false << 3;
    QTest::newRow("text after numbers") << numbers << "abc" << ordered << false << 3;
    QTest::newRow("mixed list") << Strings({"abc", "10", "9"}) << "ABC"
                                << Strings({"9", "10", "abc"}) << true << 2;
    QTest::newRow("duplicates ignored")
        << Strings({"10", "5", "10", "010", "5"}) << "10" << Strings({"5", "10"}) << true << 1;
  }
  void find() {
    QFETCH(QStringList, added);
    QFETCH(QString, text);
    QFETCH(QStringList, sorted);
    QFETCH(bool, found);
    QFETCH(int, index);
    TStringListCompareObjects list;
    // The values 100, 101, 102 follow the order of adding, so a list sorted by value instead of
    // text would keep "100", "5", "10" and fail.
    for (qsizetype i = 0; i < added.size(); ++i)
      list.Add(added[i], qint32(100 + i));
    QCOMPARE(list.Texts(), sorted);
    QCOMPARE(list.Find(text), (TSortedStringList::TFindResult{found, index}));
  }

  // Add returns false and changes nothing if an equal text is present. "+10" equals "10" as a
  // number, so 98 is dropped just like 99.
  void duplicatesKeepTheFirstValue() {
    TStringListCompareObjects list;
    QVERIFY(list.Add(u"10"_s, 10));
    QVERIFY(!list.Add(u"10"_s, 99));
    QVERIFY(!list.Add(u"+10"_s, 98));
    QCOMPARE(list.Count(), 1);
    QCOMPARE(list.Value(0), 10);
    QCOMPARE(list.Text(0), u"10"_s);
  }

  void textListIgnoresCase() {
    TSortedStringList list;
    QVERIFY(list.Add(u"single portrait"_s, 0));
    QVERIFY(list.Add(u"Double landscape"_s, 3));
    QVERIFY(!list.Add(u"SINGLE PORTRAIT"_s, 5));
    // Plain text order: "10" sorts before "9" here.
    QVERIFY(list.Add(u"9"_s, 9));
    QVERIFY(list.Add(u"10"_s, 10));
    QCOMPARE(list.Texts(), (Strings({"10", "9", "Double landscape", "single portrait"})));
    // Each value has to move with its text when a later entry is inserted before it.
    QCOMPARE(list.Values(), (QList<qint32>{10, 9, 3, 0}));
  }
};

// The test class is defined in a .cpp file, so its moc output has to be included after it, as the
// last line does.
STEMPO_TEST_MAIN(TestCustomCard)
#include "test_custom_card.moc"
