// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "TestMain.h"
#include "layouts/UStempoCartInfo.h"
#include "print/UPrintCommands.h"
#include "render/TPageDocument.h"
#include "render/UPageRenderers.h"
#include "render/UPaperSource.h"
#include "render/UPrintPlan.h"
#include "settings/TSettings.h"

#include <QPrinter>
#include <QRegularExpression>

Q_DECLARE_METATYPE(TPrintCommandKind)

namespace {

constexpr int DoubleSidedPreset = 2;
const QSize FrontPaper(2100, 2970); // A4
const QSize BackPaper(1480, 2100);  // A5

} // namespace

// The jobs the print commands send for a plan. The front and the back are recorded on
// papers of different sizes, so that a page's size tells which side it is.
class TestPlannedJobs : public QObject {
  Q_OBJECT

  std::unique_ptr<TSettings> Style;
  TPageDocument Front;
  TPageDocument Back;
  QStringList Printed; // the sides whose own Print ran, in order

  QStringList Recorded; // the pages of other sheets recorded, in order

  TPrintSide Side(TPageDocument &document, const QString &name) {
    return TPrintSide{&document, [this, name](QPrinter &) { Printed.append(name); }};
  }

  // A run of sheets whose shown sheet is 0; a page of another sheet is the shown sheet's
  // same side, recorded anew (and noted) when a job needs it.
  TRunSides Run(int sheets, TPrintSide front, TPrintSide back) {
    return TRunSides{front, back, [sheets] { return sheets; }, [] { return 0; },
                     [this](const TPlanPage &page) {
                       const bool isFront = page.Side == TSheetSide::Front;
                       Recorded.append((isFront ? QStringLiteral("F") : QStringLiteral("B")) +
                                       QString::number(page.Sheet));
                       return (isFront ? Front : Back).Pages().first();
                     }};
  }

  QString Letters(const QList<TPageRecord> &pages) const {
    QString letters;
    for (const TPageRecord &page : pages) {
      const QSize size(std::min(page.Width, page.Height), std::max(page.Width, page.Height));
      letters += size == FrontPaper ? u'F' : size == BackPaper ? u'B' : u'?';
    }
    return letters;
  }

private Q_SLOTS:
  void initTestCase() {
    Style = std::make_unique<TSettings>(TSettings::TEnvironment{
        QStringLiteral("/nonexistent/StempoCards.ini"), QStringList(), QString()});
    Style->HeaderFont.Name = QStringLiteral("Liberation Sans");
    Style->NumberFont.Name = QStringLiteral("Liberation Sans");
    const TStempoCartInfo card = PresetTable().at(DoubleSidedPreset);
    TFixedPaperSource frontPaper(FrontPaper);
    TFixedPaperSource backPaper(BackPaper);
    Front.UsePrinterOptions = true;
    Back.UsePrinterOptions = true;
    DrawFrontPage(Front, frontPaper, card, *Style);
    DrawBackPage(Back, backPaper, card, *Style);
    QCOMPARE(Letters(Front.Pages() + Back.Pages()), QStringLiteral("FB"));
  }

  void init() {
    Printed.clear();
    Recorded.clear();
  }

  // Each job written as its pages, then how it goes out: through a side's own Print (its
  // name), as a two-sided job, or as plain pages.
  void jobs_data() {
    QTest::addColumn<TPrintCommandKind>("command");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("twoSided");
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<int>("sheets");
    QTest::addColumn<QString>("jobs");
    QTest::addColumn<QString>("recorded");
    using enum TPrintCommandKind;
    QTest::newRow("all, uncollated")
        << All << 2 << false << false << false << 1 << "F:front B:back F:front B:back"
        << "";
    QTest::newRow("all, collated")
        << All << 2 << true << false << false << 1 << "F:front F:front B:back B:back"
        << "";
    QTest::newRow("all, two-sided")
        << All << 2 << false << true << false << 1 << "FB:two-sided FB:two-sided"
        << "";
    QTest::newRow("all, to a file") << All << 2 << true << false << true << 1 << "FFBB:pages"
                                    << "";
    QTest::newRow("back only") << Back << 2 << false << false << false << 1 << "B:back B:back"
                               << "";
    // The shown sheet goes out through the panes; the others are recorded once, however
    // many copies take them.
    QTest::newRow("2 sheets, 2 copies")
        << All << 2 << false << false << false << 2
        << "F:front B:back F:pages B:pages F:front B:back F:pages B:pages"
        << "F1 B1";
    QTest::newRow("2 sheets, two-sided") << All << 2 << false << true << false << 2
                                         << "FB:two-sided FB:two-sided FB:two-sided FB:two-sided"
                                         << "F1 B1";
  }
  void jobs() {
    QFETCH(TPrintCommandKind, command);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, twoSided);
    QFETCH(bool, toFile);
    QFETCH(int, sheets);
    QFETCH(QString, jobs);
    QFETCH(QString, recorded);
    const TPrintChoices choices{command, copies, collate, twoSided, true, toFile, sheets};
    QPrinter unused;
    QStringList got;
    for (const TPrintJob &job :
         PlannedJobs(PlanPrint(choices), Run(sheets, Side(Front, QStringLiteral("front")),
                                             Side(Back, QStringLiteral("back"))))) {
      QString how = QStringLiteral("pages");
      if (job.Print && job.Pages.size() == 1) {
        job.Print(unused);
        how = Printed.isEmpty() ? QStringLiteral("?") : Printed.takeLast();
      } else if (job.Print) {
        // PrintTwoSided needs a printer with a duplex unit: the print tests send these.
        how = QStringLiteral("two-sided");
      }
      got.append(Letters(job.Pages) + u':' + how);
    }
    QCOMPARE(got.join(u' '), jobs);
    QCOMPARE(Recorded.join(u' '), recorded);
  }

  // A file takes the plan's pages as one document, with no progress to show.
  void fileIsOneDocument() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QPrinter printer;
    printer.setOutputFileName(dir.filePath(QStringLiteral("jobs.pdf")));
    const TPrintChoices choices{TPrintCommandKind::All, 3, false, true, true, true};
    int asked = 0;
    SendPrintJobs(printer, PlannedJobs(PlanPrint(choices), Run(1, {&Front, {}}, {&Back, {}})),
                  [&asked](int, int) {
                    ++asked;
                    return true;
                  });
    QCOMPARE(PdfPageCount(ReadFile(printer.outputFileName())), 6);
    QCOMPARE(asked, 0);
    QVERIFY(Printed.isEmpty());
  }

  // A plan without jobs writes no file at all.
  void emptyPlanWritesNothing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QPrinter printer;
    printer.setOutputFileName(dir.filePath(QStringLiteral("jobs.pdf")));
    const TPrintChoices choices{TPrintCommandKind::Back, 2, false, false, false, true};
    const QList<TPrintJob> jobs =
        PlannedJobs(PlanPrint(choices), Run(1, {&Front, {}}, {&Back, {}}));
    QVERIFY(jobs.isEmpty());
    SendPrintJobs(printer, jobs);
    QVERIFY(QDir(dir.path()).isEmpty());
  }
};

STEMPO_TEST_MAIN(TestPlannedJobs)
#include "test_planned_jobs.moc"
