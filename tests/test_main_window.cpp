// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"
#include "TestSettings.h"
#include "TestWindows.h"
#include "app/UProgram.h"
#include "app/UStempoApplication.h"
#include "i18n/UTranslate.h"
#include "layouts/UStempoCartInfo.h"
#include "render/UPageRecord.h"
#include "settings/TSettings.h"
#include "ui_UfrmStempoCard.h"
#include "util/UUtilsStrings.h"
#include "windows/TPrintPreview.h"
#include "windows/UfrmCustomStempoCard.h"
#include "windows/UfrmSettings.h"
#include "windows/UfrmStempoCard.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {
// The stamp numbers a page shows.
QSet<int> NumbersOf(const TPageRecord &page) {
  QSet<int> numbers;
  for (const TTextOp *text : page.OpsOf<TTextOp>())
    for (const QString &line : text->Lines) {
      bool ok = false;
      const int n = line.trimmed().toInt(&ok);
      if (ok)
        numbers.insert(n);
    }
  return numbers;
}

QSet<int> Range(int from, int to) {
  QSet<int> result;
  for (int i = from; i <= to; ++i)
    result.insert(i);
  return result;
}

// Left edges of the outermost frames (pen width w) on a page.
QList<int> ColumnLefts(const TPageRecord &page, int penWidth) {
  QList<int> lefts;
  for (const TRectangleOp *r : page.OpsOf<TRectangleOp>())
    if (r->Pen.Width == penWidth && !lefts.contains(r->Rect.Left) &&
        !lefts.contains(r->Rect.Left - 1) && !lefts.contains(r->Rect.Left - 2))
      lefts.append(r->Rect.Left);
  return lefts;
}
} // namespace

class TestMainWindow : public QObject {
  Q_OBJECT
  TSettingsFolder Dir;
  std::unique_ptr<TForms> Forms;
  TfrmStempoCard *Main = nullptr;

  void Select(int index) {
    Child<QComboBox>(Main, "cmbCarts")->setCurrentIndex(index);
    Q_EMIT Child<QComboBox>(Main, "cmbCarts")->activated(index);
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(Dir.IsValid());
    SetLocaleDirectory(Dir.FilePath(QStringLiteral("locale")));
    Dir.Use();
  }

  // Every case starts from a new program, so that none depends on what another left.
  void init() {
    Forms = std::make_unique<TForms>();
    Main = Forms->Main.get();
    Main->show();
    QVERIFY(QTest::qWaitForWindowExposed(Main));
  }

  void cleanup() {
    TStempoApplication::SetErrorBox({});
    Forms.reset();
    Main = nullptr;
    FreeSettings();
  }

  void formsAreCreatedInOrder() {
    QCOMPARE(Main->objectName(), QStringLiteral("frmStempoCard"));
    // The dialogs are made after the main window and centre on it.
    QCOMPARE(SettingsDialog(Main)->parentWidget(), Main);
    QCOMPARE(CustomDialog(Main)->parentWidget(), Main);
    const QObjectList children = Main->children();
    QVERIFY(children.indexOf(SettingsDialog(Main)) < children.indexOf(CustomDialog(Main)));
    QCOMPARE(Main->windowTitle(), QStringLiteral("Stempo Cards"));
    // No display name of ours, which Qt would append to every window title.
    QCOMPARE(QApplication::applicationDisplayName(), QApplication::applicationName());
  }

  void startsWithTheFirstPresetDrawn() {
    QComboBox *carts = Main->findChild<QComboBox *>(QStringLiteral("cmbCarts"));
    QVERIFY(carts);
    QCOMPARE(carts->count(), 11);
    for (int i = 0; i < 10; ++i)
      QCOMPARE(carts->itemText(i), CardDescription(PresetTable()[i]));
    QCOMPARE(carts->itemText(10), QStringLiteral("Custom..."));
    QCOMPARE(carts->currentIndex(), 0);
    QCOMPARE(Main->CurrentCard(), PresetTable()[0]);
    QCOMPARE(FrontPane(Main)->PageCount(), 1);
    QCOMPARE(BackPane(Main)->PageCount(), 1);
    QCOMPARE(NumbersOf(FrontPane(Main)->Pages().first()), Range(1, 23));
    QCOMPARE(NumbersOf(BackPane(Main)->Pages().first()), Range(24, 50));
  }

  void choosingAPresetRedrawsBothPanes() {
    Select(2);
    QCOMPARE(Main->CurrentCard(), PresetTable()[2]);
    const TPageRecord &front = FrontPane(Main)->Pages().first();
    QCOMPARE(ColumnLefts(front, 5), (QList<int>{86, 559, 1032, 1505, 1978, 2451}));
    QCOMPARE(NumbersOf(BackPane(Main)->Pages().first()), Range(24, 50));

    Select(4); // single sided: the back pane is emptied
    QCOMPARE(Main->CurrentCard(), PresetTable()[4]);
    QCOMPARE(BackPane(Main)->PageCount(), 0);
    QCOMPARE(NumbersOf(FrontPane(Main)->Pages().first()), Range(1, 25));
  }

  void panesShareTheWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("paneWidth");
    QTest::newRow("designed") << 784 << 382;
    QTest::newRow("odd remainder") << 1001 << 490;
    QTest::newRow("wide") << 1200 << 590;
  }
  void panesShareTheWidth() {
    QFETCH(int, width);
    QFETCH(int, paneWidth);
    Main->resize(width, 604);
    QCOMPARE(FrontPane(Main)->x(), 5);
    QCOMPARE(FrontPane(Main)->width(), paneWidth);
    QCOMPARE(Child<QLabel>(Main, "lblFront")->x(), 5);
    QCOMPARE(BackPane(Main)->x(), paneWidth + 15);
    QCOMPARE(BackPane(Main)->width(), paneWidth);
    QCOMPARE(Child<QLabel>(Main, "lblBack")->x(), paneWidth + 15);
    // Right-anchored controls keep their distance to the right edge.
    QCOMPARE(Child<QPushButton>(Main, "btnClose")->x(), 701 + width - 784);
    QCOMPARE(Child<QComboBox>(Main, "cmbLanguage")->x(), 631 + width - 784);
  }

  void windowDoesNotShrinkBelowItsDesign() {
    Main->resize(300, 200);
    QCOMPARE(Main->size(), QSize(784, 604));
    QCOMPARE(FrontPane(Main)->width(), 382);
  }

  void bottomRowFollowsATallerWindow() {
    Main->resize(784, 604);
    const int paneHeight = FrontPane(Main)->height();
    QCOMPARE(paneHeight, 545 - 56 - 8);
    Main->resize(784, 704);
    QCOMPARE(FrontPane(Main)->height(), paneHeight + 100);
    QCOMPARE(BackPane(Main)->height(), paneHeight + 100);
    QCOMPARE(Child<QComboBox>(Main, "cmbCarts")->y(), 645);
    QCOMPARE(Child<QPushButton>(Main, "btnSettings")->y(), 644);
    QCOMPARE(Child<QPushButton>(Main, "btnPrintSetup")->y(), 644);
    QCOMPARE(Child<QPushButton>(Main, "btnClose")->pos(), QPoint(701, 671));
    QCOMPARE(Child<QLabel>(Main, "lblCredit")->y(), 675);
    QCOMPARE(Child<QPushButton>(Main, "btnPrintAll")->pos(), QPoint(8, 8));
  }

  void anErrorInAHandlerIsShownAndTheProgramGoesOn() {
    QStringList shown;
    TStempoApplication::SetErrorBox(
        [&](const QString &text, TUserError::TKind) { shown.append(text); });
    // A broken layout reaches the renderers through an event, as a dialog's would.
    QMetaObject::invokeMethod(
        Main,
        [this] {
          Main->ApplyCard(TStempoCartInfo{27, 0, 4, 0, 1});
        },
        Qt::QueuedConnection);
    QTRY_COMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(QStringLiteral("cards")), qPrintable(shown.first()));
    // Nothing stops: the next choice draws as usual.
    Select(1);
    QCOMPARE(NumbersOf(BackPane(Main)->Pages().first()), Range(12, 25));
    QCOMPARE(shown.size(), 1);
  }

  // With a class list the sheet chooser says which sheet the panes show, and Page Up and Page
  // Down turn the sheets, also from the layout list, which keeps its layout; without one the
  // chooser is hidden.
  void sheetChooserFollowsTheClassList() {
    QVERIFY(!Child<QComboBox>(Main, "cmbSheet")->isVisible());
    // Without a class list Page Down stays with the layout list, as before.
    QVERIFY(QTest::qWaitForWindowActive(Main));
    Child<QComboBox>(Main, "cmbCarts")->setFocus();
    QTest::keyClick(Child<QComboBox>(Main, "cmbCarts"), Qt::Key_PageDown);
    QVERIFY(Child<QComboBox>(Main, "cmbCarts")->currentIndex() != 0);
    cleanup();
    const QStringList names{QStringLiteral("Anna"), QStringLiteral("Bram"), QStringLiteral("Chloë"),
                            QStringLiteral("Dee"),  QStringLiteral("Eve"),  QStringLiteral("Fay"),
                            QStringLiteral("Gus")};
    QVERIFY(Dir.Write("[Settings]\nClassList=" + EncodeHeaderText(names).toUtf8() + "\n"));
    const auto restore = qScopeGuard([this] { QFile::remove(Dir.IniPath()); });
    init();
    QVERIFY(QTest::qWaitForWindowActive(Main));
    auto *sheets = Child<QComboBox>(Main, "cmbSheet");
    auto *carts = Child<QComboBox>(Main, "cmbCarts");
    QVERIFY(sheets->isVisible());
    QCOMPARE(sheets->count(), 3); // 3 cards a sheet
    QCOMPARE(sheets->currentText(), QStringLiteral("Sheet 1 of 3"));
    const auto shownNames = [this] {
      QStringList last;
      for (const TTextOp *op : FrontPane(Main)->Pages().first().OpsOf<TTextOp>())
        if (op->Clip)
          last.append(op->Lines.last());
      return last;
    };
    QCOMPARE(shownNames(), names.mid(0, 3));
    carts->setFocus();
    QTest::keyClick(carts, Qt::Key_PageDown);
    QCOMPARE(sheets->currentText(), QStringLiteral("Sheet 2 of 3"));
    QCOMPARE(shownNames(), names.mid(3, 3));
    QCOMPARE(carts->currentIndex(), 0);
    QTest::keyClick(carts, Qt::Key_PageDown);
    QTest::keyClick(carts, Qt::Key_PageDown);
    QCOMPARE(sheets->currentIndex(), 2);
    QCOMPARE(shownNames(), (QStringList{QStringLiteral("Gus"), QStringLiteral("____________"),
                                        QStringLiteral("____________")}));
    QTest::keyClick(carts, Qt::Key_PageUp);
    QCOMPARE(sheets->currentIndex(), 1);
    // A layout of more cards a sheet makes fewer sheets; the shown one stays within them.
    Select(2); // 6 cards
    QCOMPARE(sheets->count(), 2);
    QCOMPARE(sheets->currentText(), QStringLiteral("Sheet 2 of 2"));
    QCOMPARE(shownNames().first(), QStringLiteral("Gus"));
  }

  // Keys move through the layout list without opening the custom layout dialog; Enter on
  // "Custom..." opens it, and its Cancel puts back the layout shown before.
  void layoutListByKeyboard() {
    QVERIFY(QTest::qWaitForWindowActive(Main));
    auto *carts = Child<QComboBox>(Main, "cmbCarts");
    Select(2);
    carts->setFocus();
    int opened = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
      if (!CustomDialog(Main)->isVisible())
        return;
      ++opened;
      Child<QPushButton>(CustomDialog(Main), "btnCancel")->click();
    });
    watch.start(10);
    QTest::keyClick(carts, Qt::Key_End);
    QCOMPARE(carts->currentIndex(), 10);
    QCOMPARE(opened, 0);
    QCOMPARE(Main->CurrentCard(), PresetTable()[2]);
    QTest::keyClick(carts, Qt::Key_Return);
    QCOMPARE(opened, 1);
    QCOMPARE(Main->CurrentCard(), PresetTable()[2]);
    QCOMPARE(carts->currentIndex(), 2);
    // A click on "Custom..." still opens it at once.
    Select(10);
    QCOMPARE(opened, 2);
  }

  // The desktop's keys: Ctrl+P prints front and back (through the print dialog), Ctrl+Q
  // closes.
  void printAndQuitKeys() {
    QVERIFY(QTest::qWaitForWindowActive(Main));
    bool printDialog = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
      if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
        printDialog = true;
        dialog->reject();
      }
    });
    watch.start(10);
    QTest::keyClick(Main, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(printDialog);
    watch.stop();
    Main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Main));
    QTest::keyClick(Main, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!Main->isVisible());
  }

  void escapeClosesTheWindow() {
    QTest::keyClick(Main, Qt::Key_Escape);
    QVERIFY(!Main->isVisible());
  }
};

STEMPO_TEST_MAIN_WITH(TestMainWindow,
                      {.MakeApplication = StempoTest::MakeApplication<TStempoApplication>})

#include "test_main_window.moc"
