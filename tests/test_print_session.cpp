// SPDX-License-Identifier: GPL-3.0-or-later
// The print session without a window or a printer: the shown sheet within the run, the jobs
// of each print command as the window's and the command line's options make them, what a
// printer learns after two-sided printing by hand, and the export request with its paper.
#include "TestFiles.h"
#include "TestMain.h"
#include "TestSettings.h"
#include "layouts/UStempoCartInfo.h"
#include "render/UAlignmentSheet.h"
#include "render/UPaperSource.h"
#include "session/UPrintSession.h"
#include "settings/TSettings.h"
#include "util/UErrors.h"

#include <QImage>
#include <optional>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(TPrintCommandKind)
Q_DECLARE_METATYPE(TByHand)
Q_DECLARE_METATYPE(TLearnedTurn)
Q_DECLARE_METATYPE(std::optional<TLearnedTurn>)
Q_DECLARE_METATYPE(std::optional<TBacksSeen>)
Q_DECLARE_METATYPE(std::optional<QPageSize::PageSizeId>)

namespace {

constexpr int SixCards = 2;       // landscape, double-sided, 6 cards
constexpr int SinglePortrait = 4; // portrait, single-sided, 3 cards
const QSize LetterPortrait(2159, 2794);
const QStringList Pupils{u"Ann"_s, u"Bob"_s, u"Cas"_s, u"Dee"_s, u"Eve"_s, u"Fay"_s, u"Gus"_s};
const TPageShifts Shifts{3, -4, -2, 7};

// The questions of two-sided printing by hand, answered as the test says.
class TScriptedQuestions : public TPrintQuestions {
public:
  bool Go = true;
  std::optional<TBacksSeen> Seen;
  QStringList Asked;
  bool TurnStack(const QString &printer, const TLearnedTurn &learned, bool landscape) override {
    Asked.append(u"turn %1 %2 %3%4"_s.arg(printer, landscape ? u"landscape"_s : u"portrait"_s)
                     .arg(int(learned.Turn.TurnOver))
                     .arg(int(learned.Turn.TurnAround)));
    return Go;
  }
  std::optional<TBacksSeen> CheckBacks() override {
    Asked.append(u"check"_s);
    return Seen;
  }
};

// The texts of a page's text operations, line by line, without the spaces around them.
QStringList Texts(const TPageRecord &page) {
  QStringList texts;
  for (const TTextOp *op : page.OpsOf<TTextOp>())
    for (const QString &line : op->Lines)
      texts.append(line.trimmed());
  return texts;
}

// The first frame drawn on a page.
std::optional<TPageRect> Frame(const TPageRecord &page) {
  const QList<const TRectangleOp *> frames = page.OpsOf<TRectangleOp>();
  return frames.isEmpty() ? std::nullopt : std::optional(frames.first()->Rect);
}

} // namespace

class TestPrintSession : public QObject {
  Q_OBJECT

  TSettingsFolder Work;
  std::unique_ptr<TSettings> Settings;
  // The object the session's settings are, as the window's GetSettings gives it.
  TSettings *Current = nullptr;
  std::unique_ptr<TFixedPaperSource> Paper;
  std::unique_ptr<TPrintSession> Session;

  void MakeSession(QSize paper) {
    Paper = std::make_unique<TFixedPaperSource>(paper);
    Session =
        std::make_unique<TPrintSession>([this]() -> TSettings & { return *Current; }, Paper.get());
  }

  // A page in a word: F for a front (stamp 1 on it) with the sheet's number when the run has
  // names, B for a back (stamp 24 of the six-card preset), A and a for the front and back of the
  // alignment sheet drawn with Shifts; ? for anything else.
  QString PageWord(const TPageRecord &page) const {
    const QStringList texts = Texts(page);
    if (texts.contains(u"Move Frontpage (mm)"_s) || texts.contains(u"Move Backpage (mm)"_s)) {
      TPageDocument front;
      TPageDocument back;
      front.UsePrinterOptions = back.UsePrinterOptions = true;
      DrawAlignmentSheets(front, back, *Paper, Session->Card(), Shifts);
      if (Frame(page) == Frame(front.Pages().first()))
        return u"A"_s;
      if (back.PageCount() > 0 && Frame(page) == Frame(back.Pages().first()))
        return u"a"_s;
      return u"?"_s;
    }
    // A back continues the front's numbers.
    if (!texts.contains(u"1"_s))
      return texts.contains(u"24"_s) ? u"B"_s : u"?"_s;
    if (Settings->ClassList.isEmpty())
      return u"F"_s;
    const int cards = Session->Card().CardCount;
    for (qsizetype i = 0; i < Settings->ClassList.size(); i += cards)
      if (texts.contains(Settings->ClassList.at(i)))
        return u"F%1"_s.arg(i / cards + 1);
    return u"?"_s;
  }

  // The jobs in a line: a job's pages together, a two-sided job's joined by a slash, a pause
  // a bar.
  QString Written(const QList<TPrintJob> &jobs) const {
    QStringList written;
    for (const TPrintJob &job : jobs) {
      QStringList pages;
      for (const TPageRecord &page : job.Pages)
        pages.append(PageWord(page));
      written.append(job.Kind == TJobKind::Pause      ? u"|"_s
                     : job.Kind == TJobKind::TwoSided ? pages.join(u'/')
                                                      : pages.join(QString()));
    }
    return written.join(u' ');
  }

  // The run of preset with names of the pupils, shown at sheet.
  void Show(int preset, int names, int sheet) {
    Settings->ClassList = Pupils.mid(0, names);
    Session->SetCard(PresetTable().at(preset));
    Session->ShowSheet(sheet);
    Session->DrawShownSheet();
  }

private Q_SLOTS:
  void initTestCase() { QVERIFY(Work.IsValid()); }

  void init() {
    QFile::remove(Work.IniPath());
    Settings = std::make_unique<TSettings>(Work.Environment());
    UseMachineFreeFonts(*Settings);
    Current = Settings.get();
    MakeSession(LetterPortrait);
  }

  // The shown sheet stays within the run that the layout and the class list make, also when
  // the settings object is replaced.
  void shownSheetStaysInTheRun_data() {
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("names");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("sheets");
    QTest::addColumn<int>("shown");
    QTest::newRow("no class list: one sheet") << SixCards << 0 << 3 << 1 << 0;
    QTest::newRow("7 names on 6 cards, the second sheet") << SixCards << 7 << 1 << 2 << 1;
    QTest::newRow("beyond the last sheet") << SixCards << 7 << 5 << 2 << 1;
    QTest::newRow("before the first") << SixCards << 7 << -1 << 2 << 0;
    QTest::newRow("7 names on 3 cards") << SinglePortrait << 7 << 2 << 3 << 2;
  }
  void shownSheetStaysInTheRun() {
    QFETCH(int, preset);
    QFETCH(int, names);
    QFETCH(int, asked);
    QFETCH(int, sheets);
    QFETCH(int, shown);
    Show(preset, names, asked);
    QCOMPARE(Session->SheetCount(), sheets);
    QCOMPARE(Session->ShownSheet(), shown);
    QCOMPARE(PageWord(Session->Front().Pages().first()),
             names == 0 ? u"F"_s : u"F%1"_s.arg(shown + 1));
    // Another settings object (the window opened another settings file) with one name makes
    // a run of one sheet, while the first object lives on.
    TSettings other = *Settings;
    other.ClassList = Pupils.mid(0, 1);
    Current = &other;
    QCOMPARE(Session->SheetCount(), 1);
    Session->ShowSheet(Session->ShownSheet());
    QCOMPARE(Session->ShownSheet(), 0);
    Current = Settings.get();
  }

  // The jobs of a print command for the options the dialog and the command line give: the
  // shown sheet's pages as drawn, every other sheet recorded for its jobs.
  void plan_data() {
    QTest::addColumn<TPrintCommandKind>("command");
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("names");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("twoSided");
    QTest::addColumn<TByHand>("byHand");
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<QString>("jobs");
    QTest::addColumn<bool>("pause");
    QTest::addColumn<bool>("landscape");
    using enum TPrintCommandKind;
    using enum TByHand;
    QTest::newRow("a printer of one side: by hand")
        << All << SixCards << 0 << 0 << 2 << false << false << OneSidedPrinters << false
        << "F F | B B" << true << true;
    QTest::newRow("--print keeps its order") << All << SixCards << 0 << 0 << 2 << false << false
                                             << Never << false << "F B F B" << false << true;
    QTest::newRow("--by-hand") << All << SixCards << 0 << 0 << 1 << false << false << Always
                               << false << "F | B" << true << true;
    QTest::newRow("two-sided needs no hand")
        << All << SixCards << 0 << 0 << 2 << true << true << OneSidedPrinters << false << "F/B F/B"
        << false << true;
    QTest::newRow("a file: one document, no pause")
        << All << SixCards << 0 << 0 << 2 << false << false << OneSidedPrinters << true << "FBFB"
        << false << true;
    QTest::newRow("a single-sided layout: no back, no pause")
        << All << SinglePortrait << 0 << 0 << 2 << false << false << OneSidedPrinters << false
        << "F F" << false << false;
    QTest::newRow("backs of every sheet") << Back << SixCards << 7 << 0 << 1 << false << false
                                          << OneSidedPrinters << false << "B B" << false << true;
    QTest::newRow("fronts, two-sided means nothing")
        << Front << SixCards << 7 << 0 << 1 << false << true << OneSidedPrinters << false << "F1 F2"
        << false << true;
    QTest::newRow("shown at the second sheet") << All << SixCards << 7 << 1 << 1 << false << false
                                               << Never << false << "F1 B F2 B" << false << true;
    QTest::newRow("shown at the second sheet, collated")
        << All << SixCards << 7 << 1 << 2 << true << false << Never << false
        << "F1 F2 F1 F2 B B B B" << false << true;
  }
  void plan() {
    QFETCH(TPrintCommandKind, command);
    QFETCH(int, preset);
    QFETCH(int, names);
    QFETCH(int, shown);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, twoSided);
    QFETCH(TByHand, byHand);
    QFETCH(bool, toFile);
    QFETCH(QString, jobs);
    QFETCH(bool, pause);
    QFETCH(bool, landscape);
    Show(preset, names, shown);
    const TPlannedPrint planned =
        Session->Plan(command, {copies, collate, twoSided, byHand, toFile});
    QCOMPARE(Written(planned.Jobs), jobs);
    QCOMPARE(planned.ByHand, pause);
    QCOMPARE(planned.Landscape, landscape);
  }

  // The alignment sheet of the session's layout with the shifts given, recorded when planned
  // on the paper as it is then: one sheet, whatever the run.
  void planAlignmentSheet_data() {
    QTest::addColumn<int>("preset");
    QTest::addColumn<TByHand>("byHand");
    QTest::addColumn<QString>("jobs");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("by hand") << SixCards << TByHand::OneSidedPrinters << "A A | a a" << true;
    QTest::newRow("--print") << SixCards << TByHand::Never << "A a A a" << true;
    QTest::newRow("a single-sided layout: the front alone")
        << SinglePortrait << TByHand::OneSidedPrinters << "A A" << false;
  }
  void planAlignmentSheet() {
    QFETCH(int, preset);
    QFETCH(TByHand, byHand);
    QFETCH(QString, jobs);
    QFETCH(bool, landscape);
    // An A5 printer, and a class list, which makes no more alignment sheets.
    MakeSession(QSize(1480, 2100));
    Show(preset, 7, 1);
    const TPlannedPrint planned =
        Session->PlanAlignmentSheet(Shifts, {2, false, false, byHand, false});
    QCOMPARE(Written(planned.Jobs), jobs);
    QCOMPARE(planned.Landscape, landscape);
    const TPageRecord &page = planned.Jobs.first().Pages.first();
    QCOMPARE(QSize(std::min(page.Width, page.Height), std::max(page.Width, page.Height)),
             QSize(1480, 2100));
  }

  // The pause tells the printer's own way, and its answer is the session's.
  void pauseTellsThePrintersWay() {
    Show(SixCards, 0, 0);
    Settings->StackTurns.insert(u"Laser"_s, TLearnedTurn{{true, false}, true, true});
    Settings->StackTurns.insert(u"Inkjet"_s, TLearnedTurn{{false, true}, false, true});
    TScriptedQuestions questions;
    QVERIFY(Session->TurnStack(questions, u"Inkjet"_s, true));
    questions.Go = false;
    QVERIFY(!Session->TurnStack(questions, u"Laser"_s, false));
    QCOMPARE(questions.Asked,
             (QStringList{u"turn Inkjet landscape 01"_s, u"turn Laser portrait 10"_s}));
    // --fronts-only: a way learned on portrait pages, told for the shown landscape ones.
    Settings->StackTurns.insert(u"Laser"_s, TLearnedTurn{{false, false}, true, false});
    QCOMPARE(Session->TurnForBacks(u"Laser"_s), (TStackTurn{false, true}));
    QCOMPARE(Session->TurnForBacks(u"Unknown"_s), TStackTurn{});
  }

  // After the backs by hand: the questions until the user said the backs came out right, and
  // the way the answers correct, kept in the settings file; a cancel keeps nothing.
  void backsPrintedTeaches_data() {
    QTest::addColumn<std::optional<TLearnedTurn>>("learned");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<std::optional<TBacksSeen>>("seen");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<std::optional<TLearnedTurn>>("kept");
    const std::optional<TLearnedTurn> none;
    QTest::newRow("first time, both right")
        << none << true << std::optional<TBacksSeen>({true, true}) << true
        << std::optional<TLearnedTurn>({{false, false}, true, true});
    QTest::newRow("first time, backs upside down: asked again next time")
        << none << true << std::optional<TBacksSeen>({true, false}) << true
        << std::optional<TLearnedTurn>({{false, true}, false, true});
    QTest::newRow("first time, cancelled")
        << none << false << std::optional<TBacksSeen>() << true << none;
    QTest::newRow("unconfirmed, now right on portrait pages")
        << std::optional<TLearnedTurn>({{false, true}, false, false}) << false
        << std::optional<TBacksSeen>({true, true}) << true
        << std::optional<TLearnedTurn>({{false, true}, true, false});
    QTest::newRow("confirmed: nothing asked")
        << std::optional<TLearnedTurn>({{true, false}, true, false}) << true
        << std::optional<TBacksSeen>({false, false}) << false
        << std::optional<TLearnedTurn>({{true, false}, true, false});
  }
  void backsPrintedTeaches() {
    QFETCH(std::optional<TLearnedTurn>, learned);
    QFETCH(bool, landscape);
    QFETCH(std::optional<TBacksSeen>, seen);
    QFETCH(bool, asked);
    QFETCH(std::optional<TLearnedTurn>, kept);
    const QString printer = u"Laser"_s;
    if (learned)
      Settings->StackTurns.insert(printer, *learned);
    TScriptedQuestions questions;
    questions.Seen = seen;
    Session->BacksPrinted(questions, printer, landscape);
    QCOMPARE(questions.Asked, asked ? QStringList{u"check"_s} : QStringList());
    QCOMPARE(Settings->StackTurns.contains(printer), kept.has_value());
    if (kept)
      QCOMPARE(Settings->StackTurns.value(printer), *kept);
    // The settings file holds what was learned now, and nothing when nothing was.
    TSettings reread(Work.Environment());
    reread.Load();
    const bool learnedNow = kept != learned;
    QCOMPARE(reread.StackTurns.contains(printer), learnedNow);
    if (learnedNow)
      QCOMPARE(reread.StackTurns.value(printer), *kept);
  }

  // The export request: the layout and the files the pages are drawn from are the session's,
  // the rest is the choice's.
  void exportRequest() {
    Show(SixCards, 0, 0);
    Settings->ImageName = Work.FilePath(u"picture.png"_s);
    Session->SetClassListFile(Work.FilePath(u"class.txt"_s));
    TExportChoice choice;
    choice.Output = Work.FilePath(u"cards.png"_s);
    choice.Format = TExportFormat::Png;
    choice.Paper = QPageSize::A5;
    choice.Dpi = 150;
    choice.AlignmentSheet = true;
    const TExportRequest request = Session->ExportRequest(choice);
    QCOMPARE(request.Output, choice.Output);
    QCOMPARE(request.Format, TExportFormat::Png);
    QCOMPARE(request.Card, PresetTable().at(SixCards));
    QCOMPARE(request.Paper, QPageSize::A5);
    QCOMPARE(request.Dpi, 150);
    QCOMPARE(request.AlignmentSheet, true);
    QCOMPARE(request.SettingsFile, Work.IniPath());
    QCOMPARE(request.BackgroundPicture, Settings->ImageName);
    QCOMPARE(request.ClassListFile, Work.FilePath(u"class.txt"_s));
  }

  // An export is drawn on the paper chosen, or without one on the session's, as the panes
  // show it; it never writes over a file the pages are drawn from.
  void exportWrites_data() {
    QTest::addColumn<std::optional<QPageSize::PageSizeId>>("paper");
    QTest::addColumn<QString>("output"); // a file of the work folder
    QTest::addColumn<QSize>("pixels");   // at 10 dpi
    QTest::addColumn<QString>("refused");
    const std::optional<QPageSize::PageSizeId> none;
    QTest::newRow("on the session's paper") << none << "cards.png" << QSize(110, 85) << "";
    QTest::newRow("on a standard paper") << std::optional<QPageSize::PageSizeId>(QPageSize::A5)
                                         << "cards.png" << QSize(83, 58) << "";
    QTest::newRow("over the settings file")
        << none << "StempoCards.ini" << QSize() << "is the settings file in use";
    QTest::newRow("over the background picture")
        << std::optional<QPageSize::PageSizeId>(QPageSize::A4) << "picture.png" << QSize()
        << "is the background picture";
    QTest::newRow("over the class list") << none << "class.txt" << QSize() << "is the class list";
  }
  void exportWrites() {
    QFETCH(std::optional<QPageSize::PageSizeId>, paper);
    QFETCH(QString, output);
    QFETCH(QSize, pixels);
    QFETCH(QString, refused);
    Show(SixCards, 0, 0);
    QVERIFY(Work.Write("[Settings]\n"));
    for (const char *name : {"picture.png", "class.txt"})
      QVERIFY(WriteFile(Work.FilePath(QLatin1String(name)), "kept"));
    Settings->ImageName = Work.FilePath(u"picture.png"_s);
    Session->SetClassListFile(Work.FilePath(u"class.txt"_s));
    const QString file = Work.FilePath(output);
    const QByteArray before = ReadFile(file);
    TExportChoice choice;
    choice.Output = file;
    choice.Format = TExportFormat::Png;
    choice.Paper = paper;
    choice.Dpi = MinExportDpi;
    QString error;
    try {
      Session->Export(choice);
    } catch (const TUserError &e) {
      error = e.Message;
    }
    if (refused.isEmpty()) {
      QCOMPARE(error, QString());
      QCOMPARE(QImage(file).size(), pixels);
      QVERIFY(QFile::exists(Work.FilePath(u"cards-back.png"_s)));
    } else {
      QVERIFY2(error.contains(refused), qPrintable(error));
      QCOMPARE(ReadFile(file), before);
    }
  }
};

STEMPO_TEST_MAIN(TestPrintSession)
#include "test_print_session.moc"
