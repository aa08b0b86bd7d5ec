// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"
#include "render/UPrintPlan.h"
#include "render/UStackTurn.h"

#include <QSet>

Q_DECLARE_METATYPE(TPrintCommandKind)

namespace {

// A plan in a line: the jobs separated by spaces, each job its pages as F and B, a
// two-sided job with its sides joined by a slash; a page of a later sheet carries its number;
// a pause is a bar.
QString Written(const QList<TPlanStep> &steps) {
  QStringList jobs;
  for (const TPlanStep &step : steps) {
    if (step.Pause) {
      jobs.append(QStringLiteral("|"));
      continue;
    }
    QStringList pages;
    for (const TPlanPage &page : step.Pages)
      pages.append((page.Side == TSheetSide::Front ? QStringLiteral("F") : QStringLiteral("B")) +
                   (page.Sheet == 0 ? QString() : QString::number(page.Sheet)));
    jobs.append(pages.join(step.TwoSided ? QStringLiteral("/") : QString()));
  }
  return jobs.join(u' ');
}

} // namespace

class TestPrintPlan : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void plan_data() {
    QTest::addColumn<TPrintCommandKind>("command");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("twoSided");
    QTest::addColumn<bool>("hasBack");
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<int>("sheets");
    QTest::addColumn<bool>("byHand");
    QTest::addColumn<QString>("jobs");
    using enum TPrintCommandKind;
    QTest::newRow("all, 1 copy") << All << 1 << false << false << true << false << 1 << false
                                 << "F B";
    QTest::newRow("all, uncollated")
        << All << 3 << false << false << true << false << 1 << false << "F B F B F B";
    QTest::newRow("all, collated")
        << All << 3 << true << false << true << false << 1 << false << "F F F B B B";
    QTest::newRow("all, no back page, collated")
        << All << 2 << true << false << false << false << 1 << false << "F F";
    QTest::newRow("all, no back page, uncollated")
        << All << 3 << false << false << false << false << 1 << false << "F F F";
    QTest::newRow("all, two-sided")
        << All << 2 << false << true << true << false << 1 << false << "F/B F/B";
    QTest::newRow("all, two-sided, collated: every job a whole sheet")
        << All << 2 << true << true << true << false << 1 << false << "F/B F/B";
    QTest::newRow("all, two-sided, no back page")
        << All << 2 << false << true << false << false << 1 << false << "F F";
    QTest::newRow("all, to a file")
        << All << 2 << false << false << true << true << 1 << false << "FBFB";
    QTest::newRow("all, to a file, collated")
        << All << 2 << true << false << true << true << 1 << false << "FFBB";
    QTest::newRow("all, two-sided to a file: the sides one after the other")
        << All << 2 << false << true << true << true << 1 << false << "FBFB";
    QTest::newRow("front only, collate means nothing")
        << Front << 2 << true << false << true << false << 1 << false << "F F";
    QTest::newRow("front only, two-sided means nothing")
        << Front << 2 << false << true << true << false << 1 << false << "F F";
    QTest::newRow("back only") << Back << 3 << false << false << true << false << 1 << false
                               << "B B B";
    QTest::newRow("back only, no back page")
        << Back << 2 << false << false << false << false << 1 << false << "";
    QTest::newRow("back only, no back page, to a file")
        << Back << 2 << false << false << false << true << 1 << false << "";
    QTest::newRow("front only, to a file")
        << Front << 3 << false << false << false << true << 1 << false << "FFF";
    QTest::newRow("alignment sheet")
        << AlignmentSheet << 2 << false << false << true << false << 1 << false << "F B F B";
    QTest::newRow("alignment sheet, collated")
        << AlignmentSheet << 2 << true << false << true << false << 1 << false << "F F B B";
    QTest::newRow("alignment sheet, one job per side even two-sided")
        << AlignmentSheet << 2 << false << true << true << false << 1 << false << "F B F B";
    QTest::newRow("alignment sheet, single-sided layout")
        << AlignmentSheet << 2 << false << false << false << false << 1 << false << "F F";
    QTest::newRow("alignment sheet, to a file")
        << AlignmentSheet << 1 << false << false << true << true << 1 << false << "FB";
    // A run of sheets (a class list): per copy, per sheet; collated, all fronts of all sheets
    // and then all backs in the same order; two-sided, one job per sheet copy.
    QTest::newRow("all, 2 sheets, uncollated")
        << All << 2 << false << false << true << false << 2 << false << "F B F1 B1 F B F1 B1";
    QTest::newRow("all, 2 sheets, collated")
        << All << 2 << true << false << true << false << 2 << false << "F F1 F F1 B B1 B B1";
    QTest::newRow("all, 3 sheets, two-sided") << All << 2 << true << true << true << false << 3
                                              << false << "F/B F1/B1 F2/B2 F/B F1/B1 F2/B2";
    QTest::newRow("all, 2 sheets, no back page")
        << All << 2 << false << false << false << false << 2 << false << "F F1 F F1";
    QTest::newRow("all, 2 sheets, to a file")
        << All << 2 << true << false << true << true << 2 << false << "FF1FF1BB1BB1";
    QTest::newRow("front only, 3 sheets")
        << Front << 2 << false << false << true << false << 3 << false << "F F1 F2 F F1 F2";
    QTest::newRow("back only, 2 sheets")
        << Back << 1 << false << false << true << false << 2 << false << "B B1";
    // By hand: every front of every copy and sheet, the pause, then the backs in the same
    // order; nothing to turn without a back, and a file takes the pages without a pause.
    QTest::newRow("by hand") << All << 2 << false << false << true << false << 1 << true
                             << "F F | B B";
    QTest::newRow("by hand, collating means nothing")
        << All << 2 << true << false << true << false << 1 << true << "F F | B B";
    QTest::newRow("by hand, 2 sheets")
        << All << 2 << false << false << true << false << 2 << true << "F F1 F F1 | B B1 B B1";
    QTest::newRow("by hand, no back page")
        << All << 2 << false << false << false << false << 1 << true << "F F";
    QTest::newRow("by hand to a file: no pause")
        << All << 2 << false << false << true << true << 1 << true << "FBFB";
    QTest::newRow("two-sided wins over by hand")
        << All << 1 << false << true << true << false << 1 << true << "F/B";
    QTest::newRow("alignment sheet by hand")
        << AlignmentSheet << 2 << false << false << true << false << 1 << true << "F F | B B";
    QTest::newRow("fronts only: no pause")
        << Front << 2 << false << false << true << false << 1 << true << "F F";
    QTest::newRow("alignment sheet: one sheet whatever the run")
        << AlignmentSheet << 1 << false << false << true << false << 5 << false << "F B";
  }
  void plan() {
    QFETCH(TPrintCommandKind, command);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, twoSided);
    QFETCH(bool, hasBack);
    QFETCH(bool, toFile);
    QFETCH(int, sheets);
    QFETCH(bool, byHand);
    QFETCH(QString, jobs);
    const TPrintChoices choices{command, copies, collate, twoSided,
                                hasBack, toFile, sheets,  byHand};
    QCOMPARE(Written(PlanPrint(choices)), jobs);
  }

  // What the user saw on the printed sheet corrects the way: backs on the same side as the
  // fronts take the stack turned over the other way round, upside-down backs take it turned
  // end to end; both right keep it.
  void correctedTurn_data() {
    QTest::addColumn<bool>("over");
    QTest::addColumn<bool>("around");
    QTest::addColumn<bool>("otherSide");
    QTest::addColumn<bool>("upright");
    QTest::addColumn<bool>("overAfter");
    QTest::addColumn<bool>("aroundAfter");
    QTest::newRow("right as it was") << true << false << true << true << true << false;
    QTest::newRow("backs on the front's side") << false << false << false << true << true << false;
    QTest::newRow("backs upside down") << true << false << true << false << true << true;
    QTest::newRow("both wrong") << true << true << false << false << false << false;
  }
  void correctedTurn() {
    QFETCH(bool, over);
    QFETCH(bool, around);
    QFETCH(bool, otherSide);
    QFETCH(bool, upright);
    QFETCH(bool, overAfter);
    QFETCH(bool, aroundAfter);
    QCOMPARE(CorrectedTurn(TStackTurn{over, around}, otherSide, upright),
             (TStackTurn{overAfter, aroundAfter}));
  }

  // Each printer's way survives the settings value, whatever its name; a damaged entry is
  // dropped, not guessed.
  void stackTurnsSurvive() {
    const QMap<QString, TLearnedTurn> turns{
        {QStringLiteral("Office"), {{true, false}, true}},
        {QStringLiteral("Büro 2 \"oben\"\tLaser"), {{false, true}, false}},
        {QStringLiteral("打印机"), {{true, true}, true}}};
    QCOMPARE(DecodeStackTurns(EncodeStackTurns(turns)), turns);
    QCOMPARE(EncodeStackTurns({}), QString());
    QCOMPARE(DecodeStackTurns(QStringLiteral("not a value")), (QMap<QString, TLearnedTurn>()));
  }

  // The four ways and the two stances draw eight different pictures.
  void stackTurnPictures() {
    QSet<QByteArray> seen;
    for (const bool landscape : {false, true})
      for (const bool over : {false, true})
        for (const bool around : {false, true}) {
          const QImage picture = StackTurnPicture(TStackTurn{over, around}, landscape, {360, 150});
          QCOMPARE(picture.size(), QSize(360, 150));
          seen.insert(QByteArray(reinterpret_cast<const char *>(picture.constBits()),
                                 picture.sizeInBytes()));
        }
    QCOMPARE(seen.size(), 8);
  }

  // Every page of a plan is of the run's one sheet, and the two-sided jobs are its front and
  // back in that order, so that the back is turned upright behind the front.
  void pagesAreOfTheOneSheet() {
    const TPrintChoices choices{TPrintCommandKind::All, 2, false, true, true, false};
    const QList<TPlanStep> steps = PlanPrint(choices);
    QCOMPARE(steps.size(), 2);
    const QList<TPlanPage> sheet{{0, TSheetSide::Front}, {0, TSheetSide::Back}};
    for (const TPlanStep &step : steps) {
      QVERIFY(step.TwoSided);
      QCOMPARE(step.Pages, sheet);
    }
  }

  // The order of print all is the order of the single-page jobs, and the file gets the same
  // pages in the same order.
  void fileHoldsThePagesOfTheJobs_data() {
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::newRow("1 copy") << 1 << false;
    QTest::newRow("4 copies, uncollated") << 4 << false;
    QTest::newRow("4 copies, collated") << 4 << true;
  }
  void fileHoldsThePagesOfTheJobs() {
    QFETCH(int, copies);
    QFETCH(bool, collate);
    TPrintChoices choices{TPrintCommandKind::All, copies, collate, false, true, false};
    const QList<TPlanStep> jobs = PlanPrint(choices);
    choices.ToFile = true;
    const QList<TPlanStep> file = PlanPrint(choices);
    QCOMPARE(file.size(), 1);
    QVERIFY(!file.first().TwoSided);
    QList<TPlanPage> pages;
    QList<TPlanPage> order;
    for (const TPlanStep &job : jobs) {
      QCOMPARE(job.Pages.size(), 1);
      pages += job.Pages;
    }
    order = PrintAllOrder(copies, collate);
    QCOMPARE(pages, order);
    QCOMPARE(file.first().Pages, order);
  }
};

STEMPO_TEST_MAIN(TestPrintPlan)
#include "test_print_plan.moc"
