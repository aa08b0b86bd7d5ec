// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"
#include "TestSettings.h"
#include "layouts/UStempoCartInfo.h"
#include "render/TPageDocument.h"
#include "render/UPageRenderers.h"
#include "render/UPaperSource.h"
#include "render/UPrintPlan.h"
#include "session/UPrintJobs.h"

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(TPrintCommandKind)

namespace {

constexpr int DoubleSidedPreset = 2;
// The shown sheet's sides and another sheet's, each on a paper of its own, so that a page's
// size tells which it is.
const QSize FrontPaper(2100, 2970);         // A4
const QSize BackPaper(1480, 2100);          // A5
const QSize RecordedFrontPaper(2159, 2794); // Letter
const QSize RecordedBackPaper(1050, 1480);  // A6

} // namespace

// The jobs of a plan's steps with the pages of a run.
class TestPlannedJobs : public QObject {
  Q_OBJECT

  std::unique_ptr<TSettings> Style;
  TPageDocument Front;
  TPageDocument Back;
  TPageDocument RecordedFront;
  TPageDocument RecordedBack;
  QStringList Recorded; // the pages of other sheets recorded, in order

  // A run of sheets whose shown sheet is 0; a page of another sheet is recorded (and noted)
  // when a job needs it.
  TRunSides Run(int sheets) {
    return TRunSides{&Front, &Back, sheets, 0, [this](const TPlanPage &page) {
                       const bool isFront = page.Side == TSheetSide::Front;
                       Recorded.append((isFront ? u"F"_s : u"B"_s) + QString::number(page.Sheet));
                       return (isFront ? RecordedFront : RecordedBack).Pages().first();
                     }};
  }

  // A job in a line: its pages as F and B for the shown sheet's sides, f and b for another
  // sheet's; a two-sided job's sides joined by a slash; a pause a bar.
  static QString Written(const QList<TPrintJob> &jobs) {
    QStringList written;
    for (const TPrintJob &job : jobs) {
      QStringList letters;
      for (const TPageRecord &page : job.Pages) {
        const QSize size(std::min(page.Width, page.Height), std::max(page.Width, page.Height));
        letters.append(size == FrontPaper           ? u"F"_s
                       : size == BackPaper          ? u"B"_s
                       : size == RecordedFrontPaper ? u"f"_s
                       : size == RecordedBackPaper  ? u"b"_s
                                                    : u"?"_s);
      }
      switch (job.Kind) {
      case TJobKind::Pages:
        written.append(letters.join(QString()));
        break;
      case TJobKind::TwoSided:
        written.append(letters.join(u'/'));
        break;
      case TJobKind::Pause:
        written.append(u'|' + letters.join(QString()));
        break;
      }
    }
    return written.join(u' ');
  }

private Q_SLOTS:
  void initTestCase() {
    Style = std::make_unique<TSettings>(MachineFreeSettings());
    const TStempoCartInfo card = PresetTable().at(DoubleSidedPreset);
    for (const auto &[document, size] : {std::pair{&Front, FrontPaper}, std::pair{&Back, BackPaper},
                                         std::pair{&RecordedFront, RecordedFrontPaper},
                                         std::pair{&RecordedBack, RecordedBackPaper}}) {
      TFixedPaperSource paper(size);
      document->UsePrinterOptions = true;
      if (document == &Front || document == &RecordedFront)
        DrawFrontPage(*document, paper, card, *Style);
      else
        DrawBackPage(*document, paper, card, *Style);
    }
    QCOMPARE(Written({{TJobKind::Pages, Front.Pages() + Back.Pages() + RecordedFront.Pages() +
                                            RecordedBack.Pages()}}),
             u"FBfb"_s);
  }

  void init() { Recorded.clear(); }

  void jobs_data() {
    QTest::addColumn<TPrintCommandKind>("command");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("twoSided");
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<int>("sheets");
    QTest::addColumn<bool>("byHand");
    QTest::addColumn<QString>("jobs");
    QTest::addColumn<QString>("recorded");
    using enum TPrintCommandKind;
    QTest::newRow("all, uncollated")
        << All << 2 << false << false << false << 1 << false << "F B F B"
        << "";
    QTest::newRow("all, collated") << All << 2 << true << false << false << 1 << false << "F F B B"
                                   << "";
    QTest::newRow("all, two-sided") << All << 2 << false << true << false << 1 << false << "F/B F/B"
                                    << "";
    QTest::newRow("all, to a file") << All << 2 << true << false << true << 1 << false << "FFBB"
                                    << "";
    QTest::newRow("back only") << Back << 2 << false << false << false << 1 << false << "B B"
                               << "";
    QTest::newRow("all, by hand") << All << 2 << false << false << false << 1 << true << "F F | B B"
                                  << "";
    // The shown sheet goes out as its sides hold it; the others are recorded once, however
    // many copies take them.
    QTest::newRow("2 sheets, 2 copies")
        << All << 2 << false << false << false << 2 << false << "F B f b F B f b"
        << "F1 B1";
    QTest::newRow("2 sheets, two-sided")
        << All << 2 << false << true << false << 2 << false << "F/B f/b F/B f/b"
        << "F1 B1";
    QTest::newRow("3 sheets to a file")
        << All << 1 << false << false << true << 3 << false << "FBfbfb"
        << "F1 B1 F2 B2";
  }
  void jobs() {
    QFETCH(TPrintCommandKind, command);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, twoSided);
    QFETCH(bool, toFile);
    QFETCH(int, sheets);
    QFETCH(bool, byHand);
    QFETCH(QString, jobs);
    QFETCH(QString, recorded);
    const TPrintChoices choices{command, copies, collate, twoSided, true, toFile, sheets, byHand};
    QCOMPARE(Written(PlannedJobs(PlanPrint(choices), Run(sheets))), jobs);
    QCOMPARE(Recorded.join(u' '), recorded);
  }
};

STEMPO_TEST_MAIN(TestPlannedJobs)
#include "test_planned_jobs.moc"
