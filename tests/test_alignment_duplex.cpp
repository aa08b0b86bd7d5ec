// SPDX-License-Identifier: GPL-3.0-or-later
// The alignment sheet and two-sided jobs against a real CUPS server of the test's
// own: the rulers read back from each job with pdftotext -bbox, the pages and the
// `sides` attribute of each two-sided job, and where the back lands behind the front
// once the sheet is fed and turned as that `sides` value says.
#include "TestMain.h"
#include "TestPrintSheets.h"
#include "TestSettings.h"
#include "TestTools.h"
#include "TestWindows.h"
#include "UCupsServer.h"
#include "UJobAttributes.h"

#include "app/UProgram.h"
#include "i18n/UTranslate.h"
#include "layouts/UStempoCartInfo.h"
#include "print/UPrintCommands.h"
#include "print/UPrinterOptions.h"
#include "print/UPrinterPaperSource.h"
#include "render/TPageDocument.h"
#include "render/UAlignmentSheet.h"
#include "render/UPageRenderers.h"
#include "settings/TSettings.h"
#include "ui_UfrmSettings.h"
#include "util/UErrors.h"
#include "windows/UfrmSettings.h"
#include "windows/UfrmStempoCard.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cups/cups.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Duplexer = u"StempoDuplex"_s;
const QString Simplex = u"StempoSimplex"_s;
constexpr int DoublePortrait = 0;  // fronts 1-23, backs 24-50
constexpr int DoubleLandscape = 2; // fronts 1-23, backs 24-50
constexpr int SinglePortrait = 4;
constexpr qreal MmPerPoint = 25.4 / 72.0;

struct TWord {
  QPointF Centre; // millimetres from the page's top-left corner
  QString Text;
};

struct TPdfPage {
  QSizeF Size; // millimetres, as displayed
  QList<TWord> Words;
};

// Every page of a PDF file with its words, as pdftotext -bbox reads them.
QList<TPdfPage> ReadPdf(const QString &file) {
  static const QRegularExpression pageTag(u"<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"_s);
  static const QRegularExpression wordTag(
      u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
      "yMax=\"([\\d.]+)\">([^<]*)</word>"_s);
  QList<TPdfPage> pages;
  const QString xml = ToolOutput(u"pdftotext"_s, {u"-bbox"_s, file, u"-"_s});
  for (const QString &line : xml.split(u'\n')) {
    if (const auto page = pageTag.match(line); page.hasMatch()) {
      pages.append(
          {QSizeF(page.captured(1).toDouble(), page.captured(2).toDouble()) * MmPerPoint, {}});
    } else if (const auto word = wordTag.match(line); word.hasMatch() && !pages.isEmpty()) {
      const QPointF centre((word.captured(1).toDouble() + word.captured(3).toDouble()) / 2,
                           (word.captured(2).toDouble() + word.captured(4).toDouble()) / 2);
      pages.last().Words.append({centre * MmPerPoint, word.captured(5)});
    }
  }
  return pages;
}

// The job's `sides` attribute as the print server keeps it.
QString JobSides(int job) {
  return JobAttribute(job, "sides");
}

// What the alignment sheet's rulers say on a page moved by (shiftX, shiftY) mm:
// every label must lie its own value in millimetres from the sheet's centre.
struct TRulerReading {
  QList<int> Horizontal;
  QList<int> Vertical;
  QStringList Misplaced;
};

TRulerReading ReadRulers(const TPdfPage &page, int shiftX, int shiftY) {
  static const QRegularExpression integer(u"^-?\\d+$"_s);
  const qreal w = page.Size.width();
  const qreal h = page.Size.height();
  TRulerReading reading;
  for (const TWord &word : page.Words) {
    if (!integer.match(word.Text).hasMatch())
      continue;
    const int label = word.Text.toInt();
    const QPointF c = word.Centre;
    // The fine numbers' third row stands some 12 mm below the upper ruler; the top of the
    // left ruler, at the same height on a landscape sheet, stays left of its line.
    if (qAbs(c.y() - (h / 4 + shiftY)) < 15 && c.x() > w / 4 + shiftX) {
      reading.Horizontal.append(label);
      if (qAbs(c.x() - (w / 2 + label)) > 0.2)
        reading.Misplaced << u"across %1 at %2 mm"_s.arg(label).arg(c.x() - w / 2);
    } else if (qAbs(c.x() - (w / 4 + shiftX)) < 14 && c.y() > h / 4 + shiftY + 10) {
      reading.Vertical.append(label);
      if (qAbs(c.y() - (h / 2 + label)) > 0.2)
        reading.Misplaced << u"down %1 at %2 mm"_s.arg(label).arg(c.y() - h / 2);
    }
  }
  return reading;
}

// The labels a ruler across length (page units) with the shift must show.
// length in page units (0.1 mm): a Letter sheet is 2159 of them, not a whole number of mm.
QList<int> ExpectedLabels(int length, int shift) {
  QList<int> labels;
  for (const TRulerTick &tick : RulerTicks(length, shift))
    if (tick.Numbered)
      labels.append(tick.Label);
  return labels;
}

// Where a point of the back page (mm, as displayed) lies behind the front page once
// the sheet is printed with `sides`: a landscape page is turned onto the sheet as it
// is fed (portrait), and the duplex unit turns the sheet over its long or short edge.
QPointF BehindFront(QPointF back, QSizeF page, const QString &sides) {
  const bool landscape = page.width() > page.height();
  // Onto the fed sheet; either turning direction gives the same result, since front
  // and back are turned alike.
  QPointF sheet = landscape ? QPointF(back.y(), page.width() - back.x()) : back;
  const QSizeF fed = landscape ? page.transposed() : page;
  if (sides == u"two-sided-long-edge")
    sheet.setX(fed.width() - sheet.x());
  else if (sides == u"two-sided-short-edge")
    sheet.setY(fed.height() - sheet.y());
  else
    return {-1000, -1000};
  return landscape ? QPointF(page.width() - sheet.y(), sheet.x()) : sheet;
}

// The print dialog's answer, given up front.
class TAnswer : public TPrintDialogs {
public:
  int Copies = 1;
  bool Collate = false;
  bool Duplex = false;
  QList<bool> Offered;
  TPrintDialogAnswer ExecPrint(QPrinter &, int, bool) override {
    return {true, Copies, Collate, Duplex};
  }
  bool ExecPrinterSetup(QPrinter &) override { return false; }
  void OfferDuplex(bool offered) override { Offered.append(offered); }
  QStringList Progress;
  bool JobProgress(int job, int total) override {
    Progress.append(u"%1/%2"_s.arg(job).arg(total));
    return true;
  }
};

} // namespace

class TestAlignmentDuplex : public QObject {
  Q_OBJECT

  TCupsServer Server;
  TSettingsFolder Work;
  std::unique_ptr<TSettings> Settings;

  QStringList JobsSince(int before) const { return Server.JobFiles().mid(before); }

  // A settings file with the given shifts.
  QString SettingsFile(const TPageShifts &s) {
    return Work.WriteFile(u"shifts.ini"_s,
                          u"[Settings]\nFrontMoveX=%1\nFrontMoveY=%2\nBackMoveX=%3\n"
                          "BackMoveY=%4\n"_s.arg(s.FrontX)
                              .arg(s.FrontY)
                              .arg(s.BackX)
                              .arg(s.BackY)
                              .toUtf8());
  }

  void CheckRulers(const TPdfPage &page, int shiftX, int shiftY) {
    const TRulerReading reading = ReadRulers(page, shiftX, shiftY);
    QVERIFY2(reading.Misplaced.isEmpty(), qPrintable(reading.Misplaced.join(u", ")));
    QList<int> horizontal = reading.Horizontal;
    QList<int> vertical = reading.Vertical;
    std::sort(horizontal.begin(), horizontal.end());
    std::sort(vertical.begin(), vertical.end());
    QCOMPARE(horizontal, ExpectedLabels(qRound(page.Size.width() * 10), shiftX));
    QCOMPARE(vertical, ExpectedLabels(qRound(page.Size.height() * 10), shiftY));
  }

private Q_SLOTS:
  void initTestCase() {
    // The generic driver's duplex unit is an installable option: installed on one
    // queue, left out (its default) on the other.
    Server.StartWith({{Duplexer, {u"Option1=True"_s}}, {Simplex, {}}});
    QVERIFY(Work.IsValid());
    Settings = std::make_unique<TSettings>(Work.Environment());
  }

  void cleanupTestCase() { Server.Stop(); }

  // The rulers as printed: front and back, both orientations, several shifts.
  // On the record of an A4 portrait sheet, with the two shifts unequal so that a swap
  // shows: the frame and the cross move by (x, y), and each ruler's numbers are the
  // values written here, each centred on its tick (horizontal: x = 1050 + 10 * label;
  // vertical: y = 1485 + 10 * label, in page units).
  void marksAndLabelsOnTheRecord() {
    TFixedPaperSource paper;
    TPageDocument front;
    TPageDocument back;
    DrawAlignmentSheets(front, back, paper, PresetTable().at(DoublePortrait),
                        TPageShifts{3, -4, -2, 7});
    struct TSide {
      const TPageDocument *Document;
      TPageRect Frame;
      QPoint Cross;
      QList<int> Across;
      QList<int> Down;
    };
    const QList<int> fine{-9, -8, -7, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const QList<TSide> sides{
        {&front, TPageRect{130, 60, 2030, 2830}, QPoint(1080, 1445),
         QList<int>{-35, -30, -25, -20, -15, -10} + fine + QList<int>{10, 15, 20, 25, 30, 35, 40},
         QList<int>{-50, -45, -40, -35, -30, -25, -20, -15, -10} + fine +
             QList<int>{10, 15, 20, 25, 30, 35, 40, 45}},
        {&back, TPageRect{80, 170, 1980, 2940}, QPoint(1030, 1555),
         QList<int>{-40, -35, -30, -25, -20, -15, -10} + fine + QList<int>{10, 15, 20, 25, 30, 35},
         QList<int>{-40, -35, -30, -25, -20, -15, -10} + fine +
             QList<int>{10, 15, 20, 25, 30, 35, 40, 45, 50, 55}}};
    static const QRegularExpression number(u"^-?\\d+$"_s);
    for (const TSide &side : sides) {
      const TPageRecord &page = side.Document->Pages().first();
      QCOMPARE(QSize(page.Width, page.Height), QSize(2100, 2970));
      QList<TPageRect> frames;
      QSet<QPoint> ends;
      QList<int> across;
      QList<int> down;
      QStringList misplaced;
      const int rulerY = 2970 / 4 + (side.Cross.y() - 1485);
      const int rulerX = 2100 / 4 + (side.Cross.x() - 1050);
      for (const TPageOp &op : page.Ops) {
        if (const auto *rect = std::get_if<TRectangleOp>(&op))
          frames.append(rect->Rect);
        else if (const auto *line = std::get_if<TLineOp>(&op))
          ends << line->From << line->To;
        else if (const auto *text = std::get_if<TTextOp>(&op);
                 text && number.match(text->Lines.value(0)).hasMatch()) {
          const int label = text->Lines.first().toInt();
          const qreal cx = text->Position.x() + text->LineWidths.first() / 2.0;
          const qreal cy = text->Position.y() + text->LineHeight / 2.0;
          if (qAbs(cy - rulerY) < 150) {
            across.append(label);
            if (qAbs(cx - (1050 + 10 * label)) > 2)
              misplaced << u"across %1 at x %2"_s.arg(label).arg(cx);
          } else if (qAbs(cx - rulerX) < 150) {
            down.append(label);
            if (qAbs(cy - (1485 + 10 * label)) > 2)
              misplaced << u"down %1 at y %2"_s.arg(label).arg(cy);
          }
        }
      }
      QCOMPARE(frames, QList<TPageRect>{side.Frame});
      const QPoint c = side.Cross;
      for (const QPoint &end :
           {c - QPoint(100, 0), c + QPoint(100, 0), c - QPoint(0, 100), c + QPoint(0, 100)})
        QVERIFY2(ends.contains(end),
                 qPrintable(u"no cross arm ends at (%1, %2)"_s.arg(end.x()).arg(end.y())));
      std::sort(across.begin(), across.end());
      std::sort(down.begin(), down.end());
      QCOMPARE(across, side.Across);
      QCOMPARE(down, side.Down);
      QCOMPARE(misplaced, QStringList());
    }
  }

  void rulersInPrintJobs_data() {
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("frontX");
    QTest::addColumn<int>("frontY");
    QTest::addColumn<int>("backX");
    QTest::addColumn<int>("backY");
    QTest::newRow("portrait, no shift") << DoublePortrait << 0 << 0 << 0 << 0;
    QTest::newRow("portrait, shifted") << DoublePortrait << 3 << -4 << -2 << 7;
    QTest::newRow("landscape, shifted") << DoubleLandscape << -6 << 2 << 5 << -3;
    QTest::newRow("landscape, large shift") << DoubleLandscape << 15 << 11 << -12 << 0;
  }
  void rulersInPrintJobs() {
    QFETCH(int, preset);
    QFETCH(int, frontX);
    QFETCH(int, frontY);
    QFETCH(int, backX);
    QFETCH(int, backY);
    if (!Server.Need())
      return;
    TPrintSheets sheet(*Settings, Duplexer);
    sheet.Session.SetCard(PresetTable().at(preset));
    const auto commands = sheet.Commands(std::make_unique<TAnswer>());
    const int before = Server.JobCount();
    commands->PrintAlignmentSheet(TPageShifts{frontX, frontY, backX, backY});
    const QStringList jobs = JobsSince(before);
    QCOMPARE(jobs.size(), 2); // one job per side
    const QList<TPdfPage> frontPages = ReadPdf(jobs[0]);
    const QList<TPdfPage> backPages = ReadPdf(jobs[1]);
    QCOMPARE(frontPages.size(), 1);
    QCOMPARE(backPages.size(), 1);
    QCOMPARE(frontPages[0].Size.width() > frontPages[0].Size.height(), preset == DoubleLandscape);
    CheckRulers(frontPages[0], frontX, frontY);
    CheckRulers(backPages[0], backX, backY);
    QCOMPARE(JobSides(JobId(jobs[0])), u"one-sided"_s);
  }

  // The settings dialog prints with the shifts typed in it, stores nothing, and a
  // single-sided layout gives the front alone.
  void settingsDialogButton() {
    if (!Server.Need())
      return;
    const auto settings = Work.UseForWindows(u"window.ini"_s);
    TForms forms(TScriptedParts{std::make_unique<TAnswer>(), nullptr});
    auto *carts = Child<QComboBox>(forms.Main.get(), "cmbCarts");
    carts->setCurrentIndex(SinglePortrait);
    Q_EMIT carts->activated(SinglePortrait);
    QCOMPARE(forms.Main->CurrentCard(), PresetTable().at(SinglePortrait));
    forms.Printer.Printer().setPrinterName(Duplexer);
    forms.Printer.Printer().setPageSize(QPageSize(QPageSize::A4));
    TfrmSettings &dialog = *SettingsDialog(forms.Main.get());
    dialog.SettingsToControls();
    Child<QLineEdit>(&dialog, "edtMoveFrontX")->setText(u"4"_s);
    Child<QLineEdit>(&dialog, "edtMoveFrontY")->setText(u"-3"_s);
    const int before = Server.JobCount();
    QTest::mouseClick(Child<QPushButton>(&dialog, "btnPrintAlignmentSheet"), Qt::LeftButton);
    const QStringList jobs = JobsSince(before);
    QCOMPARE(jobs.size(), 1);
    const QList<TPdfPage> pages = ReadPdf(jobs[0]);
    QCOMPARE(pages.size(), 1);
    CheckRulers(pages[0], 4, -3);
    QCOMPARE(GetSettings().FrontMoveX, 0);
    QCOMPARE(GetSettings().FrontMoveY, 0);
  }

  // --alignment-sheet with --export: the same sheet, in a file.
  void commandLineExport() {
    STEMPO_REQUIRE_PROGRAM();
    const QString pdf = Work.FilePath(u"sheet.pdf"_s);
    const QString ini = SettingsFile({2, -5, -1, 3});
    QCOMPARE(RunProgram({u"--alignment-sheet"_s, u"--export"_s, pdf, u"--layout=3"_s,
                         u"--settings"_s, ini})
                 .Status,
             0);
    const QList<TPdfPage> pages = ReadPdf(pdf);
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].Size.width() > pages[0].Size.height()); // layout 3 is landscape
    CheckRulers(pages[0], 2, -5);
    CheckRulers(pages[1], -1, 3);
  }

  // Two-sided printing: one job of front then back per sheet copy, collated or not,
  // with the sides value that puts the back upright behind the front.
  void duplexJobs_data() {
    QTest::addColumn<int>("preset");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QString>("sides");
    QTest::newRow("portrait, collated") << DoublePortrait << true << "two-sided-long-edge";
    QTest::newRow("portrait, not collated") << DoublePortrait << false << "two-sided-long-edge";
    QTest::newRow("landscape, collated") << DoubleLandscape << true << "two-sided-short-edge";
    QTest::newRow("landscape, not collated") << DoubleLandscape << false << "two-sided-short-edge";
  }
  void duplexJobs() {
    QFETCH(int, preset);
    QFETCH(bool, collate);
    QFETCH(QString, sides);
    if (!Server.Need())
      return;
    TPrintSheets sheet(*Settings, Duplexer);
    sheet.Draw(PresetTable().at(preset));
    QVERIFY(CanPrintTwoSided(sheet.Printer));
    auto answer = std::make_unique<TAnswer>();
    answer->Copies = 2;
    answer->Collate = collate;
    answer->Duplex = true;
    TAnswer &script = *answer;
    const auto commands = sheet.Commands(std::move(answer));
    const int before = Server.JobCount();
    commands->PrintAll();
    QCOMPARE(script.Offered, QList<bool>{true});
    const QStringList jobs = JobsSince(before);
    QCOMPARE(jobs.size(), 2);
    for (const QString &job : jobs) {
      QCOMPARE(JobSides(JobId(job)), sides);
      const QList<TPdfPage> pages = ReadPdf(job);
      QCOMPARE(pages.size(), 2);
      const auto word = [](const TPdfPage &page, const QString &text) {
        for (const TWord &w : page.Words)
          if (w.Text == text)
            return std::optional<QPointF>(w.Centre);
        return std::optional<QPointF>();
      };
      // Front first (stamp 1), then the back (its first stamp is 24).
      QVERIFY(word(pages[0], u"1"_s) && !word(pages[0], u"24"_s));
      const std::optional<QPointF> first = word(pages[1], u"24"_s);
      const std::optional<QPointF> last = word(pages[1], u"50"_s);
      QVERIFY(first && last);
      // Turned over the page's side edge, as a reader turns a card, a back point
      // (x, y) lies behind the front point (width - x, y).
      const QSizeF size = pages[1].Size;
      for (const QPointF &p : {*first, *last}) {
        const QPointF behind = BehindFront(p, size, JobSides(JobId(job)));
        QVERIFY2(qAbs(behind.x() - (size.width() - p.x())) < 0.5 && qAbs(behind.y() - p.y()) < 0.5,
                 qPrintable(u"(%1, %2) lands behind (%3, %4)"_s.arg(p.x())
                                .arg(p.y())
                                .arg(behind.x())
                                .arg(behind.y())));
      }
    }
  }

  // With a class list, two-sided printing sends one job per sheet copy, each the sheet's
  // front with its names and then the back.
  void duplexClassList() {
    if (!Server.Need())
      return;
    TSettings named = *Settings;
    named.ClassList = {u"Ann"_s, u"Bob"_s, u"Cas"_s, u"Dee"_s};
    TPrintSheets sheet(named, Duplexer);
    sheet.Draw(PresetTable().at(DoublePortrait)); // 3 cards: two sheets
    auto answer = std::make_unique<TAnswer>();
    answer->Duplex = true;
    const auto commands = sheet.Commands(std::move(answer));
    const int before = Server.JobCount();
    commands->PrintAll();
    const QStringList jobs = JobsSince(before);
    QCOMPARE(jobs.size(), 2);
    const QStringList firstNames{u"Ann"_s, u"Dee"_s};
    for (qsizetype i = 0; i < jobs.size(); ++i) {
      QCOMPARE(JobSides(JobId(jobs[i])), u"two-sided-long-edge"_s);
      const QList<TPdfPage> pages = ReadPdf(jobs[i]);
      QCOMPARE(pages.size(), 2);
      const auto has = [](const TPdfPage &page, const QString &text) {
        return std::any_of(page.Words.cbegin(), page.Words.cend(),
                           [&](const TWord &w) { return w.Text == text; });
      };
      QVERIFY(has(pages[0], firstNames[i]));
      QVERIFY(!has(pages[0], firstNames[1 - i]));
      QVERIFY(has(pages[1], u"24"_s) && !has(pages[1], firstNames[i]));
    }
  }

  // Two-sided copies and the alignment sheet show their progress like any command of
  // more than four jobs.
  void everyCommandShowsProgress_data() {
    QTest::addColumn<bool>("alignmentSheet");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QString>("progress");
    QTest::newRow("two-sided, 5 copies") << false << 5 << "1/5 2/5 3/5 4/5 5/5 0/0";
    // The alignment sheet is never one two-sided job: its backs are printed by hand, after a
    // pause at which the progress goes away.
    QTest::newRow("alignment sheet, 3 copies") << true << 3 << "1/6 2/6 3/6 0/0 4/6 5/6 6/6 0/0";
  }
  void everyCommandShowsProgress() {
    QFETCH(bool, alignmentSheet);
    QFETCH(int, copies);
    QFETCH(QString, progress);
    if (!Server.Need())
      return;
    TPrintSheets sheet(*Settings, Duplexer);
    sheet.Draw(PresetTable().at(DoublePortrait));
    auto answer = std::make_unique<TAnswer>();
    answer->Copies = copies;
    answer->Duplex = !alignmentSheet;
    TAnswer &script = *answer;
    const auto commands = sheet.Commands(std::move(answer));
    if (alignmentSheet)
      commands->PrintAlignmentSheet(TPageShifts{});
    else
      commands->PrintAll();
    QCOMPARE(script.Progress.join(u' '), progress);
  }

  // Front-only prints and single-sided layouts stay one page per job; the dialog
  // offers two-sided printing for a double-sided layout's print-all only.
  void duplexNotOffered() {
    if (!Server.Need())
      return;
    TPrintSheets sheet(*Settings, Duplexer);
    sheet.Draw(PresetTable().at(SinglePortrait));
    auto answer = std::make_unique<TAnswer>();
    answer->Duplex = true;
    TAnswer &script = *answer;
    const auto commands = sheet.Commands(std::move(answer));
    const int before = Server.JobCount();
    commands->PrintAll();
    commands->PrintFront();
    QCOMPARE(script.Offered, (QList<bool>{false, false}));
    const QStringList jobs = JobsSince(before);
    QCOMPARE(jobs.size(), 2);
    for (const QString &job : jobs)
      QCOMPARE(ReadPdf(job).size(), 1);
  }

  // --duplex on the command line: the jobs of the window, or a clear error.
  void commandLineDuplex_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("jobs");
    QTest::addColumn<int>("pagesPerJob");
    QTest::newRow("double sided") << QStringList{u"--layout=3"_s, u"--copies=2"_s} << 0 << "" << 2
                                  << 2;
    QTest::newRow("single sided") << QStringList{u"--layout=5"_s} << 1
                                  << "--duplex needs a double-sided layout." << 0 << 0;
    QTest::newRow("no duplex unit") << QStringList{u"--layout=1"_s, u"--printer="_s + Simplex} << 1
                                    << "cannot print on both sides" << 0 << 0;
    QTest::newRow("with the alignment sheet")
        << QStringList{u"--alignment-sheet"_s} << 1
        << "--duplex and --alignment-sheet cannot be used together" << 0 << 0;
  }
  void commandLineDuplex() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, error);
    QFETCH(int, jobs);
    QFETCH(int, pagesPerJob);
    if (!Server.Need())
      return;
    STEMPO_REQUIRE_PROGRAM();
    const int before = Server.JobCount();
    const TToolRun run = RunProgram(
        QStringList{u"--print"_s, u"--duplex"_s, u"--settings"_s, SettingsFile({})} + arguments);
    QCOMPARE(run.Status, status);
    QVERIFY2(run.Err.contains(error), qPrintable(run.Err));
    const QStringList sent = JobsSince(before);
    QCOMPARE(sent.size(), jobs);
    for (const QString &job : sent) {
      QCOMPARE(ReadPdf(job).size(), pagesPerJob);
      QCOMPARE(JobSides(JobId(job)), u"two-sided-short-edge"_s);
    }
  }

  // --alignment-sheet with --print: one job per side on the default printer.
  void commandLinePrint() {
    if (!Server.Need())
      return;
    STEMPO_REQUIRE_PROGRAM();
    const int before = Server.JobCount();
    QCOMPARE(RunProgram({u"--print"_s, u"--alignment-sheet"_s, u"--settings"_s,
                         SettingsFile({1, 2, 3, 4})})
                 .Status,
             0);
    const QStringList sent = JobsSince(before);
    QCOMPARE(sent.size(), 2);
    CheckRulers(ReadPdf(sent[0]).value(0), 1, 2);
    CheckRulers(ReadPdf(sent[1]).value(0), 3, 4);
  }
};

STEMPO_TEST_MAIN(TestAlignmentDuplex)
#include "test_alignment_duplex.moc"
