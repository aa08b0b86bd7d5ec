// SPDX-License-Identifier: GPL-3.0-or-later
// The print commands against a real CUPS server of the test's own: which jobs
// reach the server, one sheet each, in which order, and what happens when the
// queue refuses them. Also the busy cursor and a PDF file as the destination.
#include "TestFiles.h"
#include "TestMain.h"
#include "TestPrintSheets.h"
#include "TestSettings.h"
#include "TestTools.h"
#include "TestWindows.h"
#include "UCupsServer.h"
#include "UJobAttributes.h"
#include "UPseudoTerminal.h"
#include "UTmpfs.h"

#include "app/UProgram.h"
#include "i18n/UTranslate.h"
#include "layouts/UStempoCartInfo.h"
#include "print/UPrintCommands.h"
#include "print/UPrintDialogs.h"
#include "print/UPrintQueue.h"
#include "print/UPrinterPaperSource.h"
#include "render/TPageDocument.h"
#include "render/UPageRenderers.h"
#include "render/UStackTurn.h"
#include "settings/TSettings.h"
#include "ui_UfrmStempoCard.h"
#include "util/UErrors.h"
#include "util/UUtilsStrings.h"
#include "widgets/UTempActions.h"
#include "windows/UfrmStempoCard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString PrinterName = u"StempoTest"_s;
// A queue of its own for the checks after a job, so that removing it leaves the
// others alone.
const QString CheckQueue = u"StempoCheck"_s;
// Queues whose own default paper is Letter and A4.
const QString LetterQueue = u"StempoLetter"_s;
const QString A4Queue = u"StempoA4"_s;
// A queue whose own defaults put two pages on a sheet and fit them to the paper.
const QString TwoUpQueue = u"StempoTwoUp"_s;
constexpr int DoubleSidedPreset = 2; // landscape, 6 cards, fronts 1-23, backs 24-50
constexpr int SingleSidedPreset = 4;

// The print dialog as a script: each use takes the next answer, and remembers what
// the dialog was opened with and which cursor showed meanwhile.
class TScriptedDialogs : public TPrintDialogs {
public:
  struct TAnswer {
    bool Accepted = true;
    std::optional<int> Copies; // none: keep what the dialog showed
    bool Collate = false;
    QString OutputFile; // non-empty: the user chose a PDF file
  };
  QList<TAnswer> Answers;
  QList<std::pair<int, bool>> Opened;
  QList<Qt::CursorShape> Cursors;
  std::function<bool(QPrinter &)> Setup;
  // What the dialog does to the printer besides, as Qt's own dialog may.
  std::function<void(QPrinter &)> Change;
  // The progress asked for, as "job/total"; Cancel pressed before job StopAt.
  QStringList Progress;
  int StopAt = 0;
  std::function<void(int)> BeforeJob; // what happens to the queue meanwhile
  bool JobProgress(int job, int total) override {
    Progress.append(u"%1/%2"_s.arg(job).arg(total));
    if (BeforeJob)
      BeforeJob(job);
    return job == 0 || job != StopAt;
  }

  TPrintDialogAnswer ExecPrint(QPrinter &printer, int copies, bool collate) override {
    Opened.append({copies, collate});
    if (Change)
      Change(printer);
    const QCursor *cursor = QGuiApplication::overrideCursor();
    Cursors.append(cursor ? cursor->shape() : Qt::ArrowCursor);
    if (Answers.isEmpty())
      return {};
    const TAnswer answer = Answers.takeFirst();
    if (!answer.Accepted)
      return {};
    if (!answer.OutputFile.isEmpty())
      printer.setOutputFileName(answer.OutputFile);
    return {true, answer.Copies.value_or(copies), answer.Collate};
  }
  bool ExecPrinterSetup(QPrinter &printer) override { return Setup && Setup(printer); }
  // The pause of two-sided printing by hand: what it was asked, what the queue held then, and
  // whether the user says go.
  QStringList Turns;
  std::function<void()> AtPause;
  bool Go = true;
  // The questions after the backs, asked until the printer's way is confirmed.
  int BacksChecked = 0;
  bool TurnStack(const QString &printer, const TLearnedTurn &, bool landscape) override {
    Turns.append(printer + (landscape ? u" landscape"_s : u" portrait"_s));
    if (AtPause)
      AtPause();
    return Go;
  }
  std::optional<TBacksSeen> CheckBacks() override {
    ++BacksChecked;
    return std::nullopt;
  }
};

// F for a front sheet (it carries the number 1), B for a back sheet, ? otherwise.
QChar SideOf(const QString &text) {
  static const QRegularExpression number(u"\\b\\d+\\b"_s);
  bool any = false;
  for (const auto &match : number.globalMatch(text)) {
    any = true;
    if (match.captured() == u"1")
      return u'F';
  }
  return any ? u'B' : u'?';
}

// Lets the event loop wait once, which is the idle moment.
void RunIdle() {
  QEventLoop loop;
  QTimer::singleShot(20, &loop, &QEventLoop::quit);
  loop.exec();
}

// The text of every page of a PDF file (pdftotext ends each page with a form feed).
QStringList PdfPages(const QString &file) {
  QStringList pages = ToolOutput(u"pdftotext"_s, {file, u"-"_s}).split(u'\f');
  pages.removeLast();
  return pages;
}

// "width x height" of the first page of a PDF file in points, rounded.
QString PdfPageSize(const QString &file) {
  static const QRegularExpression size(u"Page size:\\s+([\\d.]+) x ([\\d.]+)"_s);
  const auto match = size.match(ToolOutput(u"pdfinfo"_s, {file}));
  if (!match.hasMatch())
    return {};
  return u"%1 x %2"_s.arg(qRound(match.captured(1).toDouble()))
      .arg(qRound(match.captured(2).toDouble()));
}

// Where two PDF files differ in their first page's words: empty when the same words
// stand at the same places within a tenth of a millimetre.
QString WordsDiffer(const QString &got, const QString &want) {
  const auto a = PdfWords(got);
  const auto b = PdfWords(want);
  if (a.isEmpty() || a.size() != b.size())
    return u"%1 words against %2"_s.arg(a.size()).arg(b.size());
  constexpr qreal tolerance = 0.3; // points
  for (qsizetype i = 0; i < a.size(); ++i) {
    const QRectF &x = a[i].second;
    const QRectF &y = b[i].second;
    if (a[i].first != b[i].first || std::abs(x.left() - y.left()) > tolerance ||
        std::abs(x.top() - y.top()) > tolerance || std::abs(x.right() - y.right()) > tolerance ||
        std::abs(x.bottom() - y.bottom()) > tolerance)
      return u"word %1 \"%2\" at %3,%4 against \"%5\" at %6,%7"_s.arg(i)
          .arg(a[i].first)
          .arg(x.left())
          .arg(x.top())
          .arg(b[i].first)
          .arg(y.left())
          .arg(y.top());
  }
  return {};
}

// The side of every page of a PDF file, in page order.
QString PdfSides(const QString &file) {
  QString sides;
  for (const QString &page : PdfPages(file))
    sides += SideOf(page);
  return sides;
}

} // namespace

class TestPrinting : public QObject {
  Q_OBJECT

  TCupsServer Server;
  TSettingsFolder Work;
  std::unique_ptr<TSettings> Settings;
  // Made once the server runs: a printer asks the print system at once.
  std::unique_ptr<TPrintSheets> Sheets;
  std::unique_ptr<TPrintCommands> Commands;
  TScriptedDialogs *Dialogs = nullptr;
  int Redraws = 0;
  TStempoCartInfo Card;

  void Redraw() { Sheets->Draw(Card); }
  void Draw(int preset) {
    Card = PresetTable().at(preset);
    Redraw();
  }

  // The sides of the jobs the server took since `before`, one letter per job;
  // a job of more or fewer than one sheet shows as '#'.
  QString JobsSince(int before) const {
    QString sides;
    const QStringList files = Server.JobFiles();
    for (qsizetype i = before; i < files.size(); ++i) {
      const QString side = PdfSides(files[i]);
      sides += side.size() == 1 ? side : u"#"_s;
    }
    return sides;
  }

private Q_SLOTS:
  void initTestCase() {
    QuietOffscreenSizeHints();
    Server.StartWith({{PrinterName, {}},
                      {PrinterName + u"Other"_s, {}},
                      {CheckQueue, {}},
                      {LetterQueue, {u"PageSize=Letter"_s}},
                      {A4Queue, {u"PageSize=A4"_s}},
                      {TwoUpQueue,
                       {u"number-up-default=2"_s, u"fit-to-page-default=true"_s,
                        u"print-scaling-default=fit"_s}}});
    QVERIFY(Work.IsValid());
    Settings = std::make_unique<TSettings>(Work.Environment());
    // Digits in the header would blur which side a sheet is.
    Settings->HeaderText = {u"Stamp card"_s, u"Name:"_s};
    Sheets = std::make_unique<TPrintSheets>(*Settings);
  }

  void init() {
    auto dialogs = std::make_unique<TScriptedDialogs>();
    Dialogs = dialogs.get();
    Redraws = 0;
    Card = PresetTable().at(SingleSidedPreset);
    Commands = Sheets->Commands(std::move(dialogs), [this] {
      ++Redraws;
      Redraw();
    });
    Sheets->UseQueue(Server.IsUp() ? PrinterName : QString());
  }

  void cleanup() {
    Commands.reset();
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
  }

  void cleanupTestCase() { Server.Stop(); }

  void waitCursorRestoresWhatItFound() {
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    {
      const auto outer = WaitCursor(Qt::WaitCursor);
      auto holder = outer;
      {
        const auto inner = WaitCursor(Qt::BusyCursor);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
      }
      QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
      holder.reset();
      // Still held by the first holder.
      QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    try {
      const auto guard = WaitCursor(Qt::WaitCursor);
      throw TUserError(u"failed"_s);
    } catch (const TUserError &) {
    }
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
  }

  void printAllOrder_data() {
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QString>("order");
    QTest::newRow("1 copy") << 1 << false << "FB";
    QTest::newRow("3 copies, collated") << 3 << true << "FFFBBB";
    QTest::newRow("3 copies, not collated") << 3 << false << "FBFBFB";
  }
  void printAllOrder() {
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QString, order);
    QString got;
    for (const TPlanPage &page : PrintAllOrder(copies, collate))
      got += page.Side == TSheetSide::Front ? u'F' : u'B';
    QCOMPARE(got, order);
  }

  // What the server received for one command, one letter per job.
  void printCommands_data() {
    QTest::addColumn<int>("preset");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QString>("jobs");
    QTest::newRow("all, 3 copies, collated") << DoubleSidedPreset << "all" << 3 << true << "FFFBBB";
    // The queue prints one side: both sides by hand, every front and then the backs.
    QTest::newRow("all, 3 copies, not collated")
        << DoubleSidedPreset << "all" << 3 << false << "FFFBBB";
    QTest::newRow("all, single sided, collated") << SingleSidedPreset << "all" << 2 << true << "FF";
    QTest::newRow("all, single sided, not collated")
        << SingleSidedPreset << "all" << 3 << false << "FFF";
    QTest::newRow("front, collate ignored") << DoubleSidedPreset << "front" << 2 << true << "FF";
    QTest::newRow("back, collate ignored") << DoubleSidedPreset << "back" << 2 << true << "BB";
    QTest::newRow("back, single sided") << SingleSidedPreset << "back" << 2 << false << "";
  }
  void printCommands() {
    QFETCH(int, preset);
    QFETCH(QString, command);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QString, jobs);
    if (!Server.Need())
      return;
    Draw(preset);
    const int before = Server.JobCount();
    Dialogs->Answers = {{true, copies, collate, {}}};
    if (command == u"all")
      Commands->PrintAll();
    else if (command == u"front")
      Commands->PrintFront();
    else
      Commands->PrintBack();
    QCOMPARE(JobsSince(before), jobs);
    QCOMPARE(Redraws, 0); // printing sends the pages as drawn
    QCOMPARE(Dialogs->Cursors, QList<Qt::CursorShape>{Qt::WaitCursor});
    QCOMPARE(Sheets->Session.CanPrintBack(), preset == DoubleSidedPreset);
  }

  // A class list prints every sheet of the run: per copy, per sheet; collated, all fronts of
  // all sheets, then all backs in the same order. A front is told by the names on it.
  void classListJobs_data() {
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("byHand");
    QTest::addColumn<QString>("jobs");
    QTest::newRow("2 copies, uncollated") << 2 << false << false << "F1 B F2 B F1 B F2 B";
    QTest::newRow("2 copies, collated") << 2 << true << false << "F1 F2 F1 F2 B B B B";
    QTest::newRow("by hand") << 2 << false << true << "F1 F2 F1 F2 B B B B";
  }
  void classListJobs() {
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, byHand);
    QFETCH(QString, jobs);
    if (!Server.Need())
      return;
    // Seven names on six cards: the second sheet has Gus alone.
    const QStringList names{u"Ann"_s, u"Bob"_s, u"Cas"_s, u"Dee"_s, u"Eve"_s, u"Fay"_s, u"Gus"_s};
    Settings->ClassList = names;
    const auto restore = qScopeGuard([this] { Settings->ClassList.clear(); });
    Draw(DoubleSidedPreset);
    const int before = Server.JobCount();
    Dialogs->Answers = {{true, copies, collate, {}}};
    Commands->SetByHand(byHand ? TByHand::OneSidedPrinters : TByHand::Never);
    Commands->PrintAll();
    QCOMPARE(Dialogs->Turns.size(), byHand ? 1 : 0);
    QStringList got;
    const QStringList files = Server.JobFiles();
    for (qsizetype i = before; i < files.size(); ++i) {
      const QStringList pages = PdfPages(files[i]);
      QCOMPARE(pages.size(), 1);
      const QStringList words = pages.first().split(QRegularExpression(u"\\s+"_s));
      QString job(SideOf(pages.first()));
      if (words.contains(u"Ann"_s) && words.contains(u"Fay"_s))
        job += u'1';
      else if (words.contains(u"Gus"_s) && !words.contains(u"Ann"_s))
        job += u'2';
      got.append(job);
    }
    QCOMPARE(got.join(u' '), jobs);
  }

  // Both sides on a one-sided printer, by hand: the queue holds every front and no back when
  // the program stops to have the stack put back; after the go, the backs follow. Cancel at
  // the pause prints no back and says so.
  void byHand_data() {
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("go");
    QTest::addColumn<QString>("jobs");
    QTest::newRow("1 copy") << 1 << false << true << "FB";
    QTest::newRow("3 copies, collated") << 3 << true << true << "FFFBBB";
    QTest::newRow("3 copies, not collated: the same") << 3 << false << true << "FFFBBB";
    QTest::newRow("cancel at the pause") << 2 << false << false << "FF";
  }
  void byHand() {
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, go);
    QFETCH(QString, jobs);
    if (!Server.Need())
      return;
    Draw(DoubleSidedPreset);
    const int before = Server.JobCount();
    Dialogs->Answers = {{true, copies, collate, {}}};
    Dialogs->Go = go;
    QString atPause;
    Dialogs->AtPause = [&] { atPause = JobsSince(before); };
    QString message;
    try {
      Commands->PrintAll();
    } catch (const TUserError &e) {
      message = e.Message;
      QCOMPARE(e.Kind, TUserError::TKind::Information);
    }
    QCOMPARE(atPause, QString(copies, u'F'));
    QCOMPARE(JobsSince(before), jobs);
    QCOMPARE(Dialogs->Turns, QStringList{PrinterName + u" landscape"_s});
    QCOMPARE(Dialogs->BacksChecked, go ? 1 : 0);
    QCOMPARE(message.isEmpty(), go);
    if (!go)
      QVERIFY2(message.contains(u"no back page was printed"_s), qPrintable(message));
  }

  // A command of more than a few jobs shows its progress; Cancel stops it before the
  // next job and says how many were sent. A few jobs show none.
  void progressAndCancel_data() {
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<QString>("jobs");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QString>("error");
    QTest::newRow("2 copies, no progress") << 2 << 0 << "FBFB"
                                           << "0/0"
                                           << "";
    QTest::newRow("3 copies, all sent") << 3 << 0 << "FBFBFB"
                                        << "1/6 2/6 3/6 4/6 5/6 6/6 0/0"
                                        << "";
    QTest::newRow("3 copies, cancelled before the third") << 3 << 3 << "FB"
                                                          << "1/6 2/6 3/6 0/0"
                                                          << "2 of 6 print jobs were sent";
  }
  void progressAndCancel() {
    QFETCH(int, copies);
    QFETCH(int, stopAt);
    QFETCH(QString, jobs);
    QFETCH(QString, progress);
    QFETCH(QString, error);
    if (!Server.Need())
      return;
    Draw(DoubleSidedPreset);
    const int before = Server.JobCount();
    Commands->SetByHand(TByHand::Never);
    Dialogs->StopAt = stopAt;
    Dialogs->Answers = {{true, copies, false, {}}};
    QString message;
    try {
      Commands->PrintAll();
    } catch (const TUserError &e) {
      message = e.Message;
      // The user's own cancel is told as information, not as an error.
      QCOMPARE(e.Kind, TUserError::TKind::Information);
    }
    QCOMPARE(JobsSince(before), jobs);
    QCOMPARE(Dialogs->Progress.join(u' '), progress);
    QVERIFY2(error.isEmpty() ? message.isEmpty() : message.contains(error), qPrintable(message));
  }

  void cancelPrintsNothing() {
    if (!Server.Need())
      return;
    Draw(DoubleSidedPreset);
    const int before = Server.JobCount();
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    Dialogs->Answers = {{false, 2, false, {}}};
    Commands->PrintAll();
    QCOMPARE(Dialogs->Cursors, QList<Qt::CursorShape>{Qt::WaitCursor});
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
    QCOMPARE(JobsSince(before), QString());
  }

  // Print all opens with 1 copy; the one-side commands open with the count and the
  // collate choice chosen last, and a cancelled dialog changes neither.
  void copyCountCarriesOver() {
    if (!Server.Need())
      return;
    Draw(DoubleSidedPreset);
    const int before = Server.JobCount();
    Dialogs->Answers = {{true, 2, true, {}},
                        {true, {}, true, {}},
                        {false, 5, false, {}},
                        {true, {}, true, {}},
                        {true, {}, false, {}}};
    Commands->PrintAll();
    Commands->PrintFront();
    Commands->PrintBack();
    Commands->PrintBack();
    Commands->PrintAll();
    const QList<std::pair<int, bool>> opened{
        {1, false}, {2, true}, {2, true}, {2, true}, {1, true}};
    QCOMPARE(Dialogs->Opened, opened);
    QCOMPARE(JobsSince(before), u"FFBB"
                                "FF"
                                "BB"
                                "FB"_s);
  }

  // A queue that does not take or print jobs ends the command with the print
  // system's reason, the cursor back as it was, and nothing in the queue.
  void queueFaults_data() {
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("restart");
    QTest::addColumn<QString>("message");
    QTest::newRow("rejecting") << "cupsreject"
                               << "cupsaccept"
                               << "does not accept print jobs";
    QTest::newRow("stopped") << "cupsdisable"
                             << "cupsenable"
                             << "is stopped";
  }
  void queueFaults() {
    QFETCH(QString, stop);
    QFETCH(QString, restart);
    QFETCH(QString, message);
    if (!Server.Need())
      return;
    Draw(DoubleSidedPreset);
    const int before = Server.JobCount();
    QVERIFY2(Server.Run(stop, {PrinterName}), qPrintable(Server.Reason()));
    Dialogs->Answers = {{true, 2, false, {}}};
    QString error;
    try {
      Commands->PrintAll();
    } catch (const TUserError &e) {
      error = e.Message;
    }
    QVERIFY2(Server.Run(restart, {PrinterName}), qPrintable(Server.Reason()));
    QVERIFY2(error.contains(message) && error.contains(PrinterName), qPrintable(error));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(JobsSince(before), QString());
  }

  // A queue deleted while a command runs: the command stops with a sentence of ours,
  // not the library's "No such file or directory".
  void queueGoneWhilePrinting() {
    if (!Server.Need())
      return;
    const QString queue = u"StempoGone"_s;
    QVERIFY2(Server.AddPrinter(queue, false), qPrintable(Server.Reason()));
    Sheets->Printer.setPrinterName(queue);
    Draw(DoubleSidedPreset);
    Dialogs->Answers = {{true, 3, false, {}}};
    Dialogs->BeforeJob = [&](int job) {
      if (job == 3)
        QVERIFY2(Server.Run(u"lpadmin"_s, {u"-x"_s, queue}), qPrintable(Server.Reason()));
    };
    QString error;
    try {
      Commands->PrintAll();
    } catch (const TUserError &e) {
      error = e.Message;
    }
    QCOMPARE(error, u"The printer \"StempoGone\" no longer exists."_s);
    // Deleting a queue takes its jobs with it; the progress shows where it stopped.
    QCOMPARE(Dialogs->Progress.join(u' '), u"1/6 2/6 3/6 0/0"_s);
  }

  // After a job: the painter said yes, the print system is asked what happened.
  void lastJobCheck_data() {
    QTest::addColumn<QString>("prepare");
    QTest::addColumn<QString>("undo");
    QTest::addColumn<int>("fault"); // -1: none
    QTest::addColumn<int>("jobs");
    QTest::addColumn<QString>("detail"); // the queue's own reason
    QTest::newRow("taken") << ""
                           << "" << -1 << 1 << "";
    // The job's refusal is explained by the queue's state and its reason, not by the
    // library's raw error text.
    QTest::newRow("rejecting") << "cupsreject -r Paper-jam"
                               << "cupsaccept" << int(TPrintQueueFault::NotAccepting) << 0
                               << "Paper-jam";
    QTest::newRow("stopped, job waits")
        << "cupsdisable"
        << "cupsenable" << int(TPrintQueueFault::Stopped) << 1 << "";
    QTest::newRow("printer removed") << "lpadmin -x"
                                     << "" << int(TPrintQueueFault::Gone) << 0 << "";
  }
  void lastJobCheck() {
    QFETCH(QString, prepare);
    QFETCH(QString, undo);
    QFETCH(int, fault);
    QFETCH(int, jobs);
    QFETCH(QString, detail);
    if (!Server.Need())
      return;
    Draw(SingleSidedPreset);
    const QString &queue = CheckQueue;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(queue);
    QCOMPARE(printer.printerName(), queue);
    QVERIFY(!CheckPrintQueue(queue.toStdString()));
    if (!prepare.isEmpty()) {
      QStringList words = prepare.split(u' ');
      const QString tool = words.takeFirst();
      QVERIFY2(Server.Run(tool, words << queue), qPrintable(Server.Reason()));
    }
    const int before = Server.JobCount();
    PrintPages(printer, Sheets->Front.Pages());
    const auto problem = CheckLastPrintJob(queue.toStdString());
    const int sent = Server.JobCount() - before;
    if (!undo.isEmpty())
      QVERIFY2(Server.Run(undo, {queue}), qPrintable(Server.Reason()));
    if (prepare.startsWith(u"lpadmin -x"))
      QVERIFY2(Server.AddPrinter(queue, false), qPrintable(Server.Reason()));
    QCOMPARE(problem ? int(problem->Fault) : -1, fault);
    if (!detail.isEmpty())
      QCOMPARE(QString::fromStdString(problem->Detail), detail);
    QCOMPARE(sent, jobs);
  }

  // A printer takes its queue's own default paper, whatever Qt's locale prefers;
  // the command line prints on it (or on --paper) exactly what --export draws for
  // that paper.
  void queuePaper_data() {
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("paperOption"); // empty: none given
    QTest::addColumn<QSize>("loMetric");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("exportPaper");
    QTest::newRow("Letter queue") << LetterQueue << "" << QSize(2159, 2794) << "612 x 792"
                                  << "Letter";
    QTest::newRow("A4 queue") << A4Queue << "" << QSize(2100, 2970) << "595 x 842"
                              << "A4";
    QTest::newRow("Letter queue, --paper=A4")
        << LetterQueue << "A4" << QSize(2159, 2794) << "595 x 842"
        << "A4";
  }
  void queuePaper() {
    QFETCH(QString, queue);
    QFETCH(QString, paperOption);
    QFETCH(QSize, loMetric);
    QFETCH(QString, points);
    QFETCH(QString, exportPaper);
    if (!Server.Need())
      return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(queue);
    UseQueuePaper(printer);
    TPrinterPaperSource source(printer);
    source.SetOrientation(0);
    QCOMPARE(source.PaperSizeLoMetric(), loMetric);

    STEMPO_REQUIRE_PROGRAM();
    const QString ini = Work.WriteFile(u"empty.ini"_s, {});
    const QStringList common{u"--settings"_s, ini, u"--layout=5"_s};
    const int before = Server.JobCount();
    QStringList print{u"--print"_s, u"--printer="_s + queue};
    if (!paperOption.isEmpty())
      print << u"--paper="_s + paperOption;
    const TToolRun printed = RunProgram(print + common);
    QVERIFY2(printed.Status == 0, qPrintable(printed.Err));
    const QStringList jobs = Server.JobFiles().mid(before);
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(PdfPageSize(jobs.first()), points);

    const QString exported = Work.FilePath(queue + paperOption + u".pdf"_s);
    QCOMPARE(RunProgram(QStringList{u"--export"_s, exported, u"--paper="_s + exportPaper} + common)
                 .Status,
             0);
    QCOMPARE(PdfPageSize(exported), points);
    const QString differ = WordsDiffer(jobs.first(), exported);
    QVERIFY2(differ.isEmpty(), qPrintable(differ));
  }

  // Whatever the print dialog changes of printer, paper or orientation, the pages go
  // out recorded for the sheet they print on: redrawn once when it changed, as drawn
  // when it did not.
  void printDialogChangesPrinter_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("redraws");
    QTest::addColumn<QString>("points");
    QTest::newRow("nothing") << "" << 0 << "612 x 792";
    QTest::newRow("paper") << "A4" << 1 << "595 x 842";
    QTest::newRow("orientation") << "landscape" << 1 << "612 x 792";
    QTest::newRow("printer") << "printer" << 1 << "595 x 842";
  }
  void printDialogChangesPrinter() {
    QFETCH(QString, change);
    QFETCH(int, redraws);
    QFETCH(QString, points);
    if (!Server.Need())
      return;
    Sheets->Printer.setPrinterName(LetterQueue);
    UseQueuePaper(Sheets->Printer);
    Redraw(); // the single-sided portrait preset, on Letter
    QCOMPARE(Sheets->Front.Pages().first().Width, 2159);
    Dialogs->Change = [&](QPrinter &printer) {
      if (change == u"A4")
        printer.setPageSize(QPageSize(QPageSize::A4));
      else if (change == u"landscape")
        printer.setPageOrientation(QPageLayout::Landscape);
      else if (change == u"printer") {
        printer.setPrinterName(A4Queue);
        UseQueuePaper(printer);
      }
    };
    Dialogs->Answers = {{true, 1, false, {}}};
    const int before = Server.JobCount();
    Commands->PrintFront();
    QCOMPARE(Redraws, redraws);
    const QStringList jobs = Server.JobFiles().mid(before);
    QCOMPARE(jobs.size(), 1);
    // Portrait all the same: the layout, not the dialog, decides the orientation.
    QCOMPARE(PdfPageSize(jobs.first()), points);
    QCOMPARE(Sheets->Printer.pageLayout().orientation(), QPageLayout::Portrait);
    const TPageRecord &page = Sheets->Front.Pages().first();
    QCOMPARE(QSize(page.Width, page.Height),
             TPrinterPaperSource(Sheets->Printer).PaperSizeLoMetric());
  }

  // A PDF file chosen in the dialog gets all sheets of the command, in job order.
  void pdfFileHoldsAllSheets() {
    Draw(DoubleSidedPreset);
    const QString file = Work.FilePath(u"cards.pdf"_s);
    const int before = Server.IsUp() ? Server.JobCount() : 0;
    Dialogs->Answers = {{true, 2, false, file}};
    Commands->PrintAll();
    QCOMPARE(PdfSides(file), u"FBFB"_s);
    if (Server.IsUp())
      QCOMPARE(Server.JobCount(), before);
  }

  // A file takes the plan's pages as one document, with no progress to show, whatever the
  // copies and the two-sided choice; a plan without jobs writes no file at all.
  void fileIsOneDocument_data() {
    QTest::addColumn<int>("preset");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("pages"); // -1: no file
    QTest::newRow("3 copies, two-sided") << DoubleSidedPreset << "all" << 6;
    QTest::newRow("the backs of a single-sided layout") << SingleSidedPreset << "back" << -1;
  }
  void fileIsOneDocument() {
    QFETCH(int, preset);
    QFETCH(QString, command);
    QFETCH(int, pages);
    Draw(preset);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QPrinter printer;
    printer.setOutputFileName(dir.filePath(u"jobs.pdf"_s));
    const TPlannedPrint planned =
        Sheets->Session.Plan(command == u"all" ? TPrintCommandKind::All : TPrintCommandKind::Back,
                             {3, false, true, TByHand::OneSidedPrinters, true});
    QCOMPARE(planned.Jobs.isEmpty(), pages < 0);
    int asked = 0;
    SendPrintJobs(printer, planned.Jobs, [&asked](int, int) {
      ++asked;
      return true;
    });
    QCOMPARE(asked, 0);
    if (pages < 0)
      QVERIFY(QDir(dir.path()).isEmpty());
    else
      QCOMPARE(PdfPageCount(ReadFile(printer.outputFileName())), pages);
  }

  // The file is written as an export is: a full disk keeps the older file and says why,
  // and a pipe is refused at once instead of the window waiting for a reader.
  void pdfFileIsWrittenWhole_data() {
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("full disk") << true;
    QTest::newRow("pipe") << false;
  }
  void pdfFileIsWrittenWhole() {
    QFETCH(bool, fullDisk);
    Draw(DoubleSidedPreset);
    std::optional<TSmallTmpfs> disk;
    QString file = Work.FilePath(u"pipe.pdf"_s);
    QString expected;
    if (fullDisk) {
      disk.emplace(256);
      STEMPO_REQUIRE_TMPFS(*disk);
      file = disk->FilePath(u"cards.pdf"_s);
      QVERIFY(WriteFile(file, "%PDF older"));
      QVERIFY(disk->Fill());
      expected = u"Unable to write to %1\nThe disk is full."_s.arg(file);
    } else {
      QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
      expected = u"%1 is not a regular file; nothing was written."_s.arg(file);
    }
    Dialogs->Answers = {{true, 1, false, file}};
    try {
      Commands->PrintAll();
      QFAIL("the print command reported success");
    } catch (const TUserError &error) {
      QCOMPARE(error.Message, expected);
    }
    if (fullDisk)
      QCOMPARE(ReadFile(file), QByteArray("%PDF older"));
    else
      QVERIFY(QFileInfo(file).isFile() == false && QFileInfo::exists(file));
  }

  // The command line prints as the window's print-all command does, and fails with
  // exit status 1 and the reason on stderr.
  void commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("stop"); // a tool to run on the queue first
    QTest::addColumn<QString>("jobs");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    const QString printer = u"--printer="_s + PrinterName;
    QTest::newRow("2 copies, not collated")
        << QStringList{printer, u"--copies=2"_s, u"--layout=3"_s} << ""
        << "FBFB" << 0 << "";
    QTest::newRow("default printer, collated")
        << QStringList{u"--copies=2"_s, u"--collate"_s, u"--layout=3"_s} << ""
        << "FFBB" << 0 << "";
    QTest::newRow("single sided") << QStringList{u"--layout=5"_s, u"--copies=2"_s} << ""
                                  << "FF" << 0 << "";
    QTest::newRow("custom layout") << QStringList{u"--custom=double-landscape,10,2,1"_s} << ""
                                   << "FB" << 0 << "";
    QTest::newRow("unknown printer") << QStringList{u"--printer=NoSuchPrinter"_s} << ""
                                     << "" << 1 << "There is no printer named \"NoSuchPrinter\".";
    QTest::newRow("rejecting queue") << QStringList{printer} << "cupsreject"
                                     << "" << 1 << "does not accept print jobs";
    QTest::newRow("no copies") << QStringList{u"--copies=0"_s} << ""
                               << "" << 1 << "--copies takes a number from 1 to 999";
    QTest::newRow("printer name in another case")
        << QStringList{u"--printer="_s + PrinterName.toLower(), u"--layout=3"_s} << ""
        << "FB" << 0 << "";
    QTest::newRow("empty printer name") << QStringList{u"--printer="_s, u"--layout=3"_s} << ""
                                        << "" << 1 << "The option '--printer' needs a value.";
    // {names} is a class list of seven: two sheets of preset 3.
    QTest::newRow("class list, not collated")
        << QStringList{printer, u"--names={names}"_s, u"--layout=3"_s} << ""
        << "FBFB" << 0 << "";
    QTest::newRow("class list, collated")
        << QStringList{printer, u"--names={names}"_s, u"--layout=3"_s, u"--collate"_s} << ""
        << "FFBB" << 0 << "";
    QTest::newRow("a names file that is not there prints nothing")
        << QStringList{printer, u"--names=nobody.txt"_s, u"--layout=3"_s} << ""
        << "" << 1 << "nobody.txt does not exist.";
    // Two-sided by hand in two steps for a script, and --by-hand, which needs a terminal.
    QTest::newRow("fronts only") << QStringList{printer, u"--fronts-only"_s, u"--layout=3"_s,
                                                u"--copies=2"_s}
                                 << ""
                                 << "FF" << 0 << "";
    QTest::newRow("backs only, every sheet")
        << QStringList{printer, u"--backs-only"_s, u"--layout=3"_s, u"--names={names}"_s} << ""
        << "BB" << 0 << "";
    QTest::newRow("by hand without a terminal prints nothing")
        << QStringList{printer, u"--by-hand"_s, u"--layout=3"_s} << ""
        << "" << 1
        << "--by-hand waits for Enter on a terminal, and there is none; print the front pages "
           "with --fronts-only, put the stack back into the printer, then print the back pages "
           "with --backs-only.";
    QTest::newRow("backs only of a single-sided layout")
        << QStringList{printer, u"--backs-only"_s, u"--layout=5"_s} << ""
        << "" << 1 << "--backs-only and --by-hand need a double-sided layout.";
    QTest::newRow("fronts only and backs only")
        << QStringList{printer, u"--fronts-only"_s, u"--backs-only"_s} << ""
        << "" << 1
        << "Only one of --fronts-only, --backs-only, --by-hand and --duplex can be used.";
    QTest::newRow("more than four jobs: a line per job")
        << QStringList{u"--copies=3"_s, u"--layout=3"_s} << ""
        << "FBFBFB" << 0 << "Print job 6 of 6";
    QTest::newRow("print system down, default printer")
        << QStringList{u"--layout=3"_s} << "no server"
        << "" << 1 << "StempoCards: The print system cannot be reached.";
    QTest::newRow("print system down, printer named")
        << QStringList{printer} << "no server"
        << "" << 1 << "StempoCards: The print system cannot be reached.";
  }
  void commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, stop);
    QFETCH(QString, jobs);
    QFETCH(int, status);
    QFETCH(QString, error);
    if (!Server.Need())
      return;
    STEMPO_REQUIRE_PROGRAM();
    // An empty settings file: the defaults, whatever lies beside the program.
    const QString ini = Work.WriteFile(u"empty.ini"_s, {});
    const QString names = Work.WriteFile(u"class.txt"_s, "Ann\nBob\nCas\nDee\nEve\nFay\nGus\n");
    arguments.replaceInStrings(u"{names}"_s, names);
    TToolOptions options;
    if (stop == u"no server") {
      options.Environment =
          EnvironmentWith({}, {{u"CUPS_SERVER"_s, Work.FilePath(u"gone.sock"_s)}});
    } else if (!stop.isEmpty()) {
      QVERIFY2(Server.Run(stop, {PrinterName}), qPrintable(Server.Reason()));
    }
    const int before = Server.JobCount();
    const TToolRun run =
        RunProgram(QStringList{u"--print"_s, u"--settings"_s, ini} + arguments, options);
    QVERIFY2(run.Error.isEmpty(), qPrintable(run.Error));
    if (stop == u"cupsreject")
      QVERIFY2(Server.Run(u"cupsaccept"_s, {PrinterName}), qPrintable(Server.Reason()));
    QCOMPARE(run.Status, status);
    QVERIFY2(run.Err.contains(error), qPrintable(run.Err));
    QCOMPARE(JobsSince(before), jobs);
  }

  // Every job is one page on each sheet at the page's own size, whatever the queue's own
  // defaults say of pages per sheet, fitting and scaling: the print command of the window (its
  // dialog answered by the script, so nothing of Qt's dialog helps) and --print alike.
  void onePagePerSheetWhateverTheQueue_data() {
    QTest::addColumn<bool>("commandLine");
    QTest::newRow("print command") << false;
    QTest::newRow("--print") << true;
  }
  void onePagePerSheetWhateverTheQueue() {
    QFETCH(bool, commandLine);
    if (!Server.Need())
      return;
    const int before = Server.JobCount();
    if (commandLine) {
      STEMPO_REQUIRE_PROGRAM();
      const QString ini = Work.WriteFile(u"empty.ini"_s, {});
      const TToolRun run = RunProgram({u"--print"_s, u"--printer="_s + TwoUpQueue, u"--settings"_s,
                                       ini, u"--layout=5"_s, u"--copies=2"_s});
      QVERIFY2(run.Status == 0, qPrintable(run.Err));
    } else {
      Sheets->UseQueue(TwoUpQueue);
      Draw(SingleSidedPreset);
      Dialogs->Answers = {{true, 2, false, {}}};
      Commands->PrintFront();
    }
    const QStringList jobs = Server.JobFiles().mid(before);
    QCOMPARE(jobs.size(), 2);
    for (const QString &job : jobs) {
      const int id = JobId(job);
      QCOMPARE(JobAttribute(id, "number-up"), u"1"_s);
      QCOMPARE(JobAttribute(id, "fit-to-page"), u"false"_s);
      QCOMPARE(JobAttribute(id, "print-scaling"), u"none"_s);
    }
  }

  // A queue that stops taking jobs after the first (its quota used up): the command stops
  // with the reason and says how many jobs went out before, which stay in the queue; in the
  // window and on the command line.
  void refusalPartWay_data() {
    QTest::addColumn<bool>("commandLine");
    QTest::newRow("print command") << false;
    QTest::newRow("--print") << true;
  }
  void refusalPartWay() {
    QFETCH(bool, commandLine);
    if (!Server.Need())
      return;
    // A queue of its own for each case: the server counts the quota per queue.
    const QString queue = u"StempoQuota"_s + (commandLine ? u"Line"_s : QString());
    QVERIFY2(Server.AddPrinter(queue, false) &&
                 Server.SetOptions(queue, {u"job-quota-period=86400"_s, u"job-k-limit=1"_s}),
             qPrintable(Server.Reason()));
    const QString refused = u"The printer \"%1\" did not take the print job.\n\nPrint jobs already "
                            "sent, which stay in the queue: 1."_s.arg(queue);
    const int before = Server.JobCount();
    if (commandLine) {
      STEMPO_REQUIRE_PROGRAM();
      const QString ini = Work.WriteFile(u"empty.ini"_s, {});
      const TToolRun run = RunProgram({u"--print"_s, u"--printer="_s + queue, u"--settings"_s, ini,
                                       u"--layout=5"_s, u"--copies=2"_s});
      QCOMPARE(run.Status, 1);
      QCOMPARE(run.Err.trimmed(), u"StempoCards: "_s + refused);
    } else {
      Sheets->UseQueue(queue);
      Draw(SingleSidedPreset);
      Dialogs->Answers = {{true, 2, false, {}}};
      QString error;
      try {
        Commands->PrintFront();
      } catch (const TUserError &e) {
        error = e.Message;
      }
      QCOMPARE(error, refused);
    }
    QCOMPARE(JobsSince(before), u"F"_s);
  }

  // The stopped printer's sentence as the user reads it, whole: stopped before the first job,
  // nothing went out; stopped after it, the jobs sent wait in the queue, and it says how many.
  void stoppedPrinterSentence_data() {
    QTest::addColumn<int>("stopBeforeJob");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("jobs");
    // "Paused" is the print system's own word for a queue stopped with cupsdisable.
    QTest::newRow("before the first job")
        << 1 << "The printer \"StempoTest\" is stopped.\n\nThe print system says: Paused"
        << "";
    QTest::newRow("after the first job")
        << 2
        << "The printer \"StempoTest\" is stopped; the last print job waits in its queue.\n\n"
           "The print system says: Paused\n\nPrint jobs already sent, which stay in the queue: 2."
        << "FF";
  }
  void stoppedPrinterSentence() {
    QFETCH(int, stopBeforeJob);
    QFETCH(QString, message);
    QFETCH(QString, jobs);
    if (!Server.Need())
      return;
    Draw(SingleSidedPreset);
    const int before = Server.JobCount();
    const auto stop = [this] {
      QVERIFY2(Server.Run(u"cupsdisable"_s, {PrinterName}), qPrintable(Server.Reason()));
    };
    if (stopBeforeJob == 1)
      stop();
    else
      Dialogs->BeforeJob = [&](int job) {
        if (job == stopBeforeJob)
          stop();
      };
    // Five jobs: more than a few, so that the progress is asked before each.
    Dialogs->Answers = {{true, 5, false, {}}};
    QString error;
    try {
      Commands->PrintFront();
    } catch (const TUserError &e) {
      error = e.Message;
    }
    QVERIFY2(Server.Run(u"cupsenable"_s, {PrinterName}), qPrintable(Server.Reason()));
    QCOMPARE(error, message);
    QCOMPARE(JobsSince(before), jobs);
  }

  // --by-hand on a terminal, run as a user at the keyboard runs it with stderr sent to a file:
  // the instruction reaches the terminal and stderr; Ctrl+C at the pause ends as the window's
  // Cancel does, with its summary and exit status 1; after the backs, the first time for the
  // printer, the two questions, whose answers the settings file keeps as the window keeps them
  // (Ctrl+C there is their Cancel and keeps nothing).
  void byHandOnTerminal_data() {
    QTest::addColumn<QStringList>("keys"); // at the pause, then at each question
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("jobs");
    QTest::addColumn<QString>("kept"); // the printer's way in the settings file; empty: none
    QTest::addColumn<QString>("summary");
    const QString noSummary;
    QTest::newRow("Ctrl+C at the pause")
        << QStringList{u"\x03"_s} << 1 << "F"
        << ""
        << "StempoCards: Printing was stopped before the back pages: 1 print jobs of front pages "
           "were sent, and no back page was printed.";
    // Layout 3 is landscape; the first guess is the stack as it came out.
    QTest::newRow("backs right") << QStringList{u"\n"_s, u"yes\n"_s, u"y\n"_s} << 0 << "FB"
                                 << "0011" << noSummary;
    QTest::newRow("a half-wrong sheet") << QStringList{u"\n"_s, u"n\n"_s, u"YES\n"_s} << 0 << "FB"
                                        << "1001" << noSummary;
    QTest::newRow("Ctrl+C at the questions") << QStringList{u"\n"_s, u"\x03"_s} << 0 << "FB"
                                             << "" << noSummary;
  }
  void byHandOnTerminal() {
    QFETCH(QStringList, keys);
    QFETCH(int, status);
    QFETCH(QString, jobs);
    QFETCH(QString, kept);
    QFETCH(QString, summary);
    if (!Server.Need())
      return;
    STEMPO_REQUIRE_PROGRAM();
    const QString ini = Work.WriteFile(u"by-hand.ini"_s, {});
    const QString errors = Work.FilePath(u"by-hand.err"_s);
    const int before = Server.JobCount();
    TPseudoTerminalRun run;
    QVERIFY(run.Start(ProgramPath(),
                      {u"--print"_s, u"--by-hand"_s, u"--printer="_s + PrinterName, u"--layout=3"_s,
                       u"--settings"_s, ini},
                      errors));
    const QStringList prompts{u"Then press Enter to print the back pages, or Ctrl+C to stop."_s,
                              u"Are the back pages on the other side of the paper?"_s,
                              u"Do the back pages stand the same way up as the front pages?"_s};
    for (qsizetype i = 0; i < keys.size(); ++i) {
      QVERIFY2(run.WaitFor(prompts[i]), qPrintable(run.Shown()));
      if (i == 0)
        QCOMPARE(JobsSince(before), u"F"_s);
      run.Type(keys[i].toLatin1());
    }
    QCOMPARE(run.Finish(), status);
    QCOMPARE(JobsSince(before), jobs);
    const QString firstGuess =
        u"Put the printed stack back into the paper tray just as it came out of "
        "the printer: the same side up, the same edge first."_s;
    const QString written = QString::fromLocal8Bit(ReadFile(errors));
    QVERIFY2(run.Shown().contains(firstGuess), qPrintable(run.Shown()));
    QVERIFY2(written.contains(firstGuess), qPrintable(written));
    if (!summary.isEmpty()) {
      QCOMPARE(written.trimmed().section(u'\n', -1), summary);
      QVERIFY2(run.Shown().contains(summary), qPrintable(run.Shown()));
    }
    TSettings::TEnvironment file = Work.Environment();
    file.IniPath = ini;
    TSettings reread(file);
    reread.Load();
    if (kept.isEmpty())
      QVERIFY(!reread.StackTurns.contains(PrinterName));
    else
      QCOMPARE(reread.StackTurns.value(PrinterName),
               DecodeStackTurns(EncodeHeaderText({PrinterName, kept})).value(PrinterName));
  }

  // --fronts-only says how the printed stack goes back in for --backs-only: the printer's
  // learned way, told for the layout's pages (layout 3 is landscape).
  void frontsOnlySaysTheWay_data() {
    QTest::addColumn<QString>("learned"); // the printer's kept way; empty: none
    QTest::addColumn<QString>("sentence");
    const QString asItCameOut =
        u"Put the printed stack back into the paper tray just as it came out of "
        "the printer: the same side up, the same edge first."_s;
    const QString endToEnd =
        u"Turn the printed stack end to end, the same side up, and put it back into the paper "
        "tray: the edge that came out last goes in first."_s;
    QTest::newRow("first time: the first guess") << "" << asItCameOut;
    QTest::newRow("learned on landscape pages") << "0011" << asItCameOut;
    QTest::newRow("learned on portrait pages, told for landscape") << "0010" << endToEnd;
    QTest::newRow("a turn over is told the same")
        << "1010"
        << "Turn the printed stack over like the page of a book, over its left or right edge, and "
           "put it back into the paper tray.";
  }
  void frontsOnlySaysTheWay() {
    QFETCH(QString, learned);
    QFETCH(QString, sentence);
    if (!Server.Need())
      return;
    STEMPO_REQUIRE_PROGRAM();
    TSettings::TEnvironment file = Work.Environment();
    file.IniPath = Work.FilePath(u"fronts-only.ini"_s);
    TSettings settings(file);
    if (!learned.isEmpty())
      settings.StackTurns = DecodeStackTurns(EncodeHeaderText({PrinterName, learned}));
    settings.Save();
    const int before = Server.JobCount();
    const TToolRun run =
        RunProgram({u"--print"_s, u"--fronts-only"_s, u"--printer="_s + PrinterName,
                    u"--layout=3"_s, u"--settings"_s, file.IniPath});
    QVERIFY2(run.Status == 0, qPrintable(run.Err));
    QCOMPARE(JobsSince(before), u"F"_s);
    QCOMPARE(run.Err.trimmed().section(u'\n', -1), sentence);
  }

  // The window's back button follows the back pane at every idle moment, and its
  // print buttons reach the commands.
  void mainWindow_data() {
    QTest::addColumn<bool>("print");
    QTest::newRow("back button") << false;
    QTest::newRow("print buttons") << true;
  }
  void mainWindow() {
    QFETCH(bool, print);
    if (print && !Server.Need())
      return;
    const auto settings = Work.UseForWindows(u"window.ini"_s);
    // The print dialog's answers are scripted from the start; the first case opens none.
    auto dialogs = std::make_unique<TScriptedDialogs>();
    TScriptedDialogs &script = *dialogs;
    TForms forms(TScriptedParts{std::move(dialogs), nullptr});
    TfrmStempoCard &main = *forms.Main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const auto select = [&](int index) {
      Child<QComboBox>(&main, "cmbCarts")->setCurrentIndex(index);
      Q_EMIT Child<QComboBox>(&main, "cmbCarts")->activated(index);
      RunIdle();
    };
    if (!print) {
      for (const int preset : {SingleSidedPreset, DoubleSidedPreset, SingleSidedPreset}) {
        select(preset);
        QCOMPARE(Child<QPushButton>(&main, "btnPrintBack")->isEnabled(),
                 preset == DoubleSidedPreset);
      }
      return;
    }
    select(DoubleSidedPreset);
    script.Answers = {{true, 2, true, {}}, {true, {}, false, {}}};
    const int before = Server.JobCount();
    QTest::mouseClick(Child<QPushButton>(&main, "btnPrintAll"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(&main, "btnPrintBack"), Qt::LeftButton);
    QCOMPARE(JobsSince(before), u"FFBBBB"_s);
    QCOMPARE(script.Opened, (QList<std::pair<int, bool>>{{1, false}, {2, true}}));
  }

  // The window draws its first pages before the print system is asked, on the locale's paper;
  // by the time it has started (before the user can print or look closely) the panes show the
  // default queue's paper, turned as the layout has it.
  void mainWindowDrawsOnTheQueuesPaper_data() {
    QTest::addColumn<QString>("queue");
    QTest::addColumn<int>("preset");
    QTest::addColumn<QSize>("paper");
    QTest::newRow("Letter, portrait") << LetterQueue << SingleSidedPreset << QSize(2159, 2794);
    QTest::newRow("Letter, landscape") << LetterQueue << DoubleSidedPreset << QSize(2794, 2159);
    QTest::newRow("A4, landscape") << A4Queue << DoubleSidedPreset << QSize(2970, 2100);
  }
  void mainWindowDrawsOnTheQueuesPaper() {
    QFETCH(QString, queue);
    QFETCH(int, preset);
    QFETCH(QSize, paper);
    if (!Server.Need())
      return;
    const QString lpadmin =
        QStandardPaths::findExecutable(u"lpadmin"_s, {u"/usr/sbin"_s, u"/usr/bin"_s});
    QVERIFY(Server.Run(lpadmin, {u"-d"_s, queue}));
    const auto restore = qScopeGuard([&] { Server.Run(lpadmin, {u"-d"_s, PrinterName}); });
    const auto settings = Work.UseForWindows(u"paper.ini"_s);
    GetSettings().Layout = QString::number(preset + 1);
    TForms forms(TScriptedParts{std::make_unique<TScriptedDialogs>(), nullptr});
    TfrmStempoCard &main = *forms.Main;
    QSignalSpy started(&main, &TfrmStempoCard::Started);
    main.show();
    // The first idle moment comes when the event loop waits.
    QVERIFY(started.wait());
    QCOMPARE(main.CurrentCard(), PresetTable().at(preset));
    QList<const TPrintPreview *> panes{FrontPane(&main)};
    if (preset == DoubleSidedPreset)
      panes.append(BackPane(&main));
    for (const TPrintPreview *pane : panes) {
      QVERIFY(!pane->Pages().isEmpty());
      QCOMPARE(QSize(pane->Pages().first().Width, pane->Pages().first().Height), paper);
    }
  }

  // Qt's print dialog opens with the copies and collate choice it is given, offers
  // a PDF file but no page range, and shows the arrow over the busy cursor.
  void realPrintDialog_data() {
    QTest::addColumn<bool>("accept");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
  }
  void realPrintDialog() {
    QFETCH(bool, accept);
    QPrinter printer(QPrinter::HighResolution);
    TQtPrintDialogs dialogs(nullptr);
    QString seen;
    QTimer::singleShot(0, [&] {
      auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
      if (!dialog)
        return;
      const QCursor *cursor = QGuiApplication::overrideCursor();
      seen = u"file %1, range %2, collate %3, arrow %4"_s
                 .arg(dialog->testOption(QAbstractPrintDialog::PrintToFile))
                 .arg(dialog->testOption(QAbstractPrintDialog::PrintPageRange))
                 .arg(dialog->testOption(QAbstractPrintDialog::PrintCollateCopies))
                 .arg(cursor && cursor->shape() == Qt::ArrowCursor);
      // Page ranges, the page set and reverse order: each present and hidden.
      for (const char *name : {"gbPrintRange", "pageSetCombo", "reverse"}) {
        auto *widget = dialog->findChild<QWidget *>(QLatin1String(name));
        seen += u", %1 %2"_s.arg(
            QLatin1String(name),
            QLatin1String(widget ? (widget->isHidden() ? "hidden" : "shown") : "missing"));
      }
      // Chosen all the same (a dialog of another Qt might show them): undone on OK.
      if (auto *pageSet = dialog->findChild<QComboBox *>(u"pageSetCombo"_s))
        pageSet->setCurrentIndex(pageSet->count() - 1);
      if (auto *reverse = dialog->findChild<QCheckBox *>(u"reverse"_s))
        reverse->setChecked(true);
      accept ? dialog->accept() : dialog->reject();
    });
    TPrintDialogAnswer answer;
    {
      const auto busy = WaitCursor(Qt::WaitCursor);
      answer = dialogs.ExecPrint(printer, 3, true);
      QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QCOMPARE(seen, u"file 1, range 0, collate 1, arrow 1, gbPrintRange hidden, "
                   "pageSetCombo hidden, reverse hidden"_s);
    QCOMPARE(answer.Accepted, accept);
    if (accept) {
      QCOMPARE(answer.Copies, 3);
      QCOMPARE(answer.Collate, true);
      QCOMPARE(printer.printRange(), QPrinter::AllPages);
      QCOMPARE(printer.pageOrder(), QPrinter::FirstPageFirst);
      const QStringList cupsOptions = printer.printEngine()
                                          ->property(QPrintEngine::PrintEnginePropertyKey(0xfe00))
                                          .toStringList();
      QVERIFY2(!cupsOptions.contains(u"page-set"_s), qPrintable(cupsOptions.join(u' ')));
    }
  }

  // Pages per sheet chosen in the printer's properties, as a user would: the job still
  // carries the page as recorded, one page on each sheet of paper, and one copy.
  void realPrintDialogOnePagePerSheet() {
    if (!Server.Need())
      return;
    Draw(SingleSidedPreset);
    QString seen;
    QTimer::singleShot(0, [&] {
      auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
      auto *properties = dialog ? dialog->findChild<QPushButton *>(u"properties"_s) : nullptr;
      if (!properties) {
        seen = u"no properties button"_s;
        dialog->reject();
        return;
      }
      QTimer::singleShot(0, [&] {
        auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        auto *combo = open ? open->findChild<QComboBox *>(u"pagesPerSheetCombo"_s) : nullptr;
        const int two = combo ? combo->findText(u"2 "_s, Qt::MatchStartsWith) : -1;
        if (two < 0) {
          seen = u"no pages-per-sheet choice"_s;

        } else {
          combo->setCurrentIndex(two);
          seen = u"2 per sheet chosen"_s;
        }
        if (open)
          open->accept();
      });
      if (auto *copies = dialog->findChild<QSpinBox *>(u"copies"_s))
        copies->setValue(3);
      properties->click();
      dialog->accept();
    });
    Dialogs = nullptr;
    Commands = Sheets->Commands(std::make_unique<TQtPrintDialogs>(nullptr), [this] {
      ++Redraws;
      Redraw();
    });
    const int before = Server.JobCount();
    Commands->PrintFront();
    QCOMPARE(seen, u"2 per sheet chosen"_s);
    const QStringList jobs = Server.JobFiles().mid(before);
    QCOMPARE(jobs.size(), 3);
    for (const QString &job : jobs) {
      QCOMPARE(JobAttribute(JobId(job), "number-up"), u"1"_s);
      // Each copy is a job of its own: a job that carried the dialog's 3 would make 9.
      const QString copies = JobAttribute(JobId(job), "copies");
      QVERIFY2(copies.isEmpty() || copies == u"1", qPrintable(copies));
    }
  }

  // Paper chosen in the printer setup, then Qt's own print dialog with nothing
  // changed: whatever paper that dialog hands back, the job is the page as recorded
  // for it, never stretched.
  void realPrintDialogNeverStretches() {
    if (!Server.Need())
      return;
    Sheets->Printer.setPrinterName(A4Queue);
    Sheets->Printer.setPageSize(QPageSize(QPageSize::Letter));
    Redraw();
    Commands = Sheets->Commands(std::make_unique<TQtPrintDialogs>(nullptr), [this] {
      ++Redraws;
      Redraw();
    });
    QTimer::singleShot(0, [] {
      if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget()))
        dialog->accept();
    });
    const int before = Server.JobCount();
    Commands->PrintFront();
    const QStringList jobs = Server.JobFiles().mid(before);
    QCOMPARE(jobs.size(), 1);
    const TPageRecord &page = Sheets->Front.Pages().first();
    const QString recorded =
        u"%1 x %2"_s.arg(qRound(page.Width / 254.0 * 72)).arg(qRound(page.Height / 254.0 * 72));
    QCOMPARE(PdfPageSize(jobs.first()), recorded);
    QCOMPARE(QSize(page.Width, page.Height),
             TPrinterPaperSource(Sheets->Printer).PaperSizeLoMetric());
  }

  // OK takes the printer and paper and redraws; the orientation does not last,
  // since drawing turns the printer to the layout's. Cancel changes nothing.
  void printerSetup_data() {
    QTest::addColumn<bool>("accept");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
  }
  void printerSetup() {
    QFETCH(bool, accept);
    if (!Server.Need())
      return;
    Draw(SingleSidedPreset); // portrait
    const QString other = PrinterName + u"Other"_s;
    Dialogs->Setup = [&](QPrinter &printer) {
      TfrmPrinterSetup dialog(printer);
      auto *printers = dialog.findChild<QComboBox *>(u"cmbPrinter"_s);
      auto *papers = dialog.findChild<QComboBox *>(u"cmbPaper"_s);
      auto *landscape = dialog.findChild<QRadioButton *>(u"rbLandscape"_s);
      if (!printers || !papers || !landscape)
        return false;
      printers->setCurrentIndex(printers->findData(other));
      for (int i = 0; i < papers->count(); ++i)
        if (papers->itemData(i).value<QPageSize>().id() == QPageSize::Letter)
          papers->setCurrentIndex(i);
      landscape->setChecked(true);
      if (accept)
        dialog.Apply(printer);
      return accept;
    };
    const int frontWidth = Sheets->Front.Pages().at(0).Width;
    Commands->PrintSetup();
    QCOMPARE(Redraws, accept ? 1 : 0);
    QCOMPARE(Sheets->Printer.printerName(), accept ? other : PrinterName);
    QCOMPARE(Sheets->Printer.pageLayout().pageSize().id(),
             accept ? QPageSize::Letter : QPageSize::A4);
    QCOMPARE(Sheets->Printer.pageLayout().orientation(), QPageLayout::Portrait);
    QCOMPARE(Sheets->Front.Pages().at(0).Width, accept ? 2159 : frontWidth);
  }
};

STEMPO_TEST_MAIN(TestPrinting)
#include "test_printing.moc"
