// SPDX-License-Identifier: GPL-3.0-or-later
// "Print Fore and Backpage" as a user meets it, under a real X server with the real print
// dialog, pause window and questions, against a private print server: on a printer that
// prints one side, the pause window is up after the fronts reached the queue and before any
// back does; on a printer with a duplex unit, two-sided is the dialog's default.
#include "TestMain.h"
#include "TestSettings.h"
#include "TestTools.h"
#include "TestWindows.h"
#include "UCupsServer.h"
#include "UJobAttributes.h"
#include "app/UProgram.h"
#include "app/UStempoApplication.h"
#include "print/UCurrentPrinter.h"
#include "render/UStackTurn.h"
#include "settings/TSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Simplex = u"StempoSimplex"_s;
const QString Duplexer = u"StempoDuplexer"_s;

// F for a front page (its first stamp is 1), B for a back page (its first is 24).
QString SidesOf(const QString &file) {
  QString sides;
  for (int page = 1; page <= 2; ++page) {
    const auto words = PdfWords(file, page);
    if (words.isEmpty())
      break;
    const bool back = std::any_of(words.cbegin(), words.cend(),
                                  [](const auto &word) { return word.first == u"24"; });
    sides += back ? u'B' : u'F';
  }
  return sides;
}

} // namespace

class TestByHand : public QObject {
  Q_OBJECT

  TCupsServer Server;
  TSettingsFolder Work;

  QStringList JobsSince(int before) const {
    QStringList jobs;
    const QStringList files = Server.JobFiles();
    for (qsizetype i = before; i < files.size(); ++i)
      jobs.append(SidesOf(files[i]));
    return jobs;
  }

  // Clicks "Print Fore and Backpage" and answers every modal window as it comes up, by its
  // kind, until the command is over; returns the windows met, in order.
  QStringList PrintAll(TForms &forms, const std::function<void(QWidget *)> &answer) {
    QStringList met;
    QTimer watch;
    QWidget *handled = nullptr;
    connect(&watch, &QTimer::timeout, this, [&] {
      QWidget *modal = QApplication::activeModalWidget();
      if (!modal || modal == handled || !modal->isVisible())
        return;
      handled = modal;
      met.append(qobject_cast<QPrintDialog *>(modal) ? u"print dialog"_s : modal->objectName());
      answer(modal);
    });
    watch.start(20);
    Child<QPushButton>(forms.Main.get(), "btnPrintAll")->click();
    watch.stop();
    return met;
  }

private Q_SLOTS:
  void initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    Server.StartWith({{Simplex, {}}, {Duplexer, {u"Option1=True"_s}}});
    QVERIFY(Work.IsValid());
  }

  void cleanupTestCase() { Server.Stop(); }

  // The first time on a one-sided printer: the fronts, the pause window (with the queue
  // holding nothing but fronts), the backs on the go, then the two questions, whose answer
  // the settings file keeps; the next time the pause says "as last time" and asks nothing.
  void pauseBetweenFrontsAndBacks() {
    if (!Server.Need())
      return;
    const auto settings = Work.UseForWindows(u"by-hand.ini"_s);
    for (const bool learned : {false, true}) {
      TForms forms;
      forms.Printer.Printer().setPrinterName(Simplex);
      forms.Main->show();
      QVERIFY(QTest::qWaitForWindowExposed(forms.Main.get()));
      const int before = Server.JobCount();
      QStringList atPause;
      QString said;
      const QStringList met = PrintAll(forms, [&](QWidget *modal) {
        if (auto *dialog = qobject_cast<QPrintDialog *>(modal)) {
          dialog->accept();
        } else if (modal->objectName() == u"frmTurnStack") {
          atPause = JobsSince(before);
          said = Child<QLabel>(modal, "lblPrinted")->text();
          Child<QPushButton>(modal, "btnPrintBacks")->click();
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
          dialog->accept();
        }
      });
      QCOMPARE(met, learned
                        ? (QStringList{u"print dialog"_s, u"frmTurnStack"_s})
                        : (QStringList{u"print dialog"_s, u"frmTurnStack"_s, u"frmCheckBacks"_s}));
      QCOMPARE(atPause, QStringList{u"F"_s});
      QCOMPARE(JobsSince(before), (QStringList{u"F"_s, u"B"_s}));
      QCOMPARE(said.contains(u"as last time"_s), learned);
      TSettings::TEnvironment file = Work.Environment();
      file.IniPath = Work.FilePath(u"by-hand.ini"_s);
      TSettings reread(file);
      reread.Load();
      QCOMPARE(reread.StackTurns.value(Simplex).Confirmed, true);
    }
  }

  // One answer wrong (the backs upside down): the window keeps the corrected way unconfirmed,
  // so the next time the pause shows the corrected way and the questions come again; both
  // answers right then confirm it. The window's first layout is portrait.
  void halfWrongSheetAsksAgain() {
    if (!Server.Need())
      return;
    const auto settings = Work.UseForWindows(u"half-wrong.ini"_s);
    QStringList turns;
    for (const bool second : {false, true}) {
      TForms forms;
      forms.Printer.Printer().setPrinterName(Simplex);
      forms.Main->show();
      QVERIFY(QTest::qWaitForWindowExposed(forms.Main.get()));
      const QStringList met = PrintAll(forms, [&](QWidget *modal) {
        if (auto *dialog = qobject_cast<QPrintDialog *>(modal)) {
          dialog->accept();
        } else if (modal->objectName() == u"frmTurnStack") {
          turns.append(Child<QLabel>(modal, "lblTurn")->text());
          Child<QPushButton>(modal, "btnPrintBacks")->click();
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
          if (!second)
            Child<QCheckBox>(dialog, "chkUpright")->setChecked(false);
          dialog->accept();
        }
      });
      QCOMPARE(met.value(2), u"frmCheckBacks"_s);
      TSettings::TEnvironment file = Work.Environment();
      file.IniPath = Work.FilePath(u"half-wrong.ini"_s);
      TSettings reread(file);
      reread.Load();
      QCOMPARE(reread.StackTurns.value(Simplex), (TLearnedTurn{{false, true}, second, false}));
    }
    QCOMPARE(turns, (QStringList{StackTurnText({false, false}), StackTurnText({false, true})}));
  }

  // A printer with a duplex unit: the dialog's two-sided choice is on by default, and the
  // sheet goes out as one two-sided job, without a pause; the same when that printer is chosen
  // in the dialog instead of being the current one.
  void duplexIsTheDefault_data() {
    QTest::addColumn<bool>("chosenInDialog");
    QTest::newRow("current printer") << false;
    QTest::newRow("chosen in the print dialog") << true;
  }
  void duplexIsTheDefault() {
    QFETCH(bool, chosenInDialog);
    if (!Server.Need())
      return;
    const auto settings = Work.UseForWindows(u"duplex.ini"_s);
    TForms forms;
    forms.Printer.Printer().setPrinterName(chosenInDialog ? Simplex : Duplexer);
    forms.Main->show();
    QVERIFY(QTest::qWaitForWindowExposed(forms.Main.get()));
    const int before = Server.JobCount();
    const QStringList met = PrintAll(forms, [&](QWidget *modal) {
      if (auto *dialog = qobject_cast<QPrintDialog *>(modal); dialog && chosenInDialog) {
        auto *printers = Child<QComboBox>(dialog, "printers");
        printers->setCurrentIndex(printers->findText(Duplexer));
      }
      if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->accept();
    });
    QCOMPARE(met, QStringList{u"print dialog"_s});
    QCOMPARE(JobsSince(before), QStringList{u"FB"_s});
    QCOMPARE(JobAttribute(JobId(Server.JobFiles().last()), "sides"), u"two-sided-long-edge"_s);
  }
};

STEMPO_TEST_MAIN_WITH(TestByHand,
                      {.MakeApplication = StempoTest::MakeApplication<TStempoApplication>})

#include "test_by_hand.moc"
