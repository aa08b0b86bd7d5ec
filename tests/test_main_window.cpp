// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "TestSettings.h"
#include "TestTools.h"
#include "TestWindows.h"
#include "app/UProgram.h"
#include "app/UStempoApplication.h"
#include "i18n/UTranslate.h"
#include "layouts/UCustomLayoutArgument.h"
#include "layouts/UStempoCartInfo.h"
#include "print/UPrintCommands.h"
#include "render/UPageRecord.h"
#include "settings/TSettings.h"
#include "ui_UfrmStempoCard.h"
#include "util/UUtilsStrings.h"
#include "windows/TPrintPreview.h"
#include "windows/UfrmCustomStempoCard.h"
#include "windows/UfrmSettings.h"
#include "windows/UfrmStempoCard.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::Literals::StringLiterals;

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
// The screens of the offscreen platform for this test: the platform's own 800 × 600 first, as
// every case but one has it, and beside it a screen whose height is the designed window's plus
// less than a title bar, and a tall one.
constexpr int ShortScreenHeight = 604 + 2;
void UseTestScreens() {
  if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
    return;
  static QTemporaryDir dir;
  const QString path = dir.filePath(u"screens.json"_s);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    qFatal("cannot write %s", qPrintable(path));
  const auto screen = [](const char *name, int x, int width, int height) {
    return uR"({"name": "%1", "x": %2, "y": 0, "width": %3, "height": %4,
                              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1})"_s
        .arg(QLatin1String(name))
        .arg(x)
        .arg(width)
        .arg(height);
  };
  file.write(uR"({"screens": [%1, %2, %3]})"_s
                 .arg(screen("main", 0, 800, 600), screen("short", 800, 1024, ShortScreenHeight),
                      screen("tall", 1824, 1024, 900))
                 .toUtf8());
  file.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
}

// The print dialog's part, answered with a PDF file of the test's choosing.
class TPrintToFile final : public TPrintDialogs {
public:
  QString File;
  TPrintDialogAnswer ExecPrint(QPrinter &printer, int copies, bool collate) override {
    printer.setOutputFileName(File);
    return {true, copies, collate, false};
  }
  bool ExecPrinterSetup(QPrinter &) override { return false; }
};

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
    SetLocaleDirectory(Dir.FilePath(u"locale"_s));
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
    // The window keeps its layout and place in the settings file when it closes.
    QFile::remove(Dir.IniPath());
  }

  // Starts the program anew with its file dialogs answered by the test.
  TScriptedDialogs *StartScripted() {
    Forms.reset();
    FreeSettings();
    auto scripted = std::make_unique<TScriptedDialogs>();
    TScriptedDialogs *answers = scripted.get();
    Forms = std::make_unique<TForms>(TScriptedParts{nullptr, std::move(scripted)});
    Main = Forms->Main.get();
    Main->show();
    return QTest::qWaitForWindowExposed(Main) ? answers : nullptr;
  }

  // A command of the "More" menu, through the event loop as a click in the menu comes.
  void Trigger(const char *name) {
    QMetaObject::invokeMethod(Child<QAction>(Main, name), &QAction::trigger, Qt::QueuedConnection);
  }

  // Closes the program and starts it again, as a user would.
  void Restart() {
    Main->close();
    Forms.reset();
    FreeSettings();
    init();
  }

  void formsAreCreatedInOrder() {
    // Started anew and not shown yet: nothing that the panes' first paint does not need.
    Forms.reset();
    FreeSettings();
    Forms = std::make_unique<TForms>();
    Main = Forms->Main.get();
    QVERIFY(!Main->findChild<TfrmSettings *>());
    QVERIFY(!Main->findChild<TfrmCustomStempoCard *>());
    QSignalSpy started(Main, &TfrmStempoCard::Started);
    Main->show();
    // The first idle moment after that paint comes when the event loop waits.
    QVERIFY(started.wait());
    QCOMPARE(Main->objectName(), u"frmStempoCard"_s);
    // The dialogs are made after the main window, settings first, and centre on it.
    auto *settings = Main->findChild<TfrmSettings *>();
    auto *custom = Main->findChild<TfrmCustomStempoCard *>();
    QVERIFY(settings && custom);
    QCOMPARE(settings->parentWidget(), Main);
    QCOMPARE(custom->parentWidget(), Main);
    const QObjectList children = Main->children();
    QVERIFY(children.indexOf(settings) < children.indexOf(custom));
    QCOMPARE(Main->windowTitle(), u"Stempo Cards"_s);
    // No display name of ours, which Qt would append to every window title.
    QCOMPARE(QApplication::applicationDisplayName(), QApplication::applicationName());
  }

  void startsWithTheFirstPresetDrawn() {
    QComboBox *carts = Main->findChild<QComboBox *>(u"cmbCarts"_s);
    QVERIFY(carts);
    QCOMPARE(carts->count(), 11);
    for (int i = 0; i < 10; ++i)
      QCOMPARE(carts->itemText(i), CardDescription(PresetTable()[i]));
    QCOMPARE(carts->itemText(10), u"Custom..."_s);
    QCOMPARE(carts->currentIndex(), 0);
    QCOMPARE(Main->CurrentCard(), PresetTable()[0]);
    QCOMPARE(FrontPane(Main)->PageCount(), 1);
    QCOMPARE(BackPane(Main)->PageCount(), 1);
    QCOMPARE(NumbersOf(FrontPane(Main)->Pages().first()), Range(1, 23));
    QCOMPARE(NumbersOf(BackPane(Main)->Pages().first()), Range(24, 50));
  }

  void choosingAPresetRedrawsBothPanes() {
    // The columns below are those of an A4 sheet, whatever paper the machine's default printer
    // has.
    Forms->Printer.Printer().setPageSize(QPageSize(QPageSize::A4));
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

  // A small screen (1366 × 768 at 125 % with a panel leaves about 1093 × 580): the panes give
  // way, every row of controls stays whole and in its order.
  void windowShrinksInItsPanesOnly() {
    Main->resize(300, 200);
    QCOMPARE(Main->width(), 784);
    QVERIFY(Main->height() < 540);
    QCOMPARE(FrontPane(Main)->width(), 382);
    QCOMPARE(FrontPane(Main)->height(), 120);
    QCOMPARE(FrontPane(Main)->geometry().bottom() + 1 + 8, Child<QComboBox>(Main, "cmbCarts")->y());
    const auto *close = Child<QPushButton>(Main, "btnClose");
    QCOMPARE(close->geometry().bottom() + 1, Main->height() - 8);
    QCOMPARE(Child<QPushButton>(Main, "btnPrintAll")->pos(), QPoint(8, 8));
  }

  // Without a kept place, the window comes up within the screen, its title bar included: the
  // offscreen screen (800 × 600) is smaller than the design.
  void firstStartFitsTheScreen() {
    const QRect available = Main->screen()->availableGeometry();
    const int titleBar = Main->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, Main);
    QVERIFY(titleBar > 0);
    QVERIFY2(
        Main->height() + titleBar <= available.height(),
        qPrintable(u"%1 + %2 > %3"_s.arg(Main->height()).arg(titleBar).arg(available.height())));
    QCOMPARE(Main->width(), 784);
  }

  // Without a kept place the first size fits the screen the window opens on with its title
  // bar: on a screen whose free height lies between the window's height and that plus a title
  // bar the window is made shorter, on a tall one it keeps its design.
  void firstSizeFitsItsScreen_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("shorter");
    QTest::newRow("just taller than the window") << "short" << true;
    QTest::newRow("tall") << "tall" << false;
  }
  void firstSizeFitsItsScreen() {
    QFETCH(QString, screen);
    QFETCH(bool, shorter);
    QScreen *target = nullptr;
    for (QScreen *each : QGuiApplication::screens())
      if (each->name() == screen)
        target = each;
    QVERIFY2(target, "the offscreen platform has no screens of the test's own");
    Forms.reset();
    FreeSettings();
    Forms = std::make_unique<TForms>();
    Main = Forms->Main.get();
    Main->setScreen(target);
    Main->move(target->availableGeometry().topLeft() + QPoint(10, 10));
    Main->show();
    QVERIFY(QTest::qWaitForWindowExposed(Main));
    QCOMPARE(Main->screen(), target);
    const int available = target->availableGeometry().height();
    const int titleBar = Main->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, Main);
    if (shorter) {
      QVERIFY(available >= 604 && available < 604 + titleBar);
      QVERIFY2(Main->height() + titleBar <= available,
               qPrintable(u"%1 + %2 > %3"_s.arg(Main->height()).arg(titleBar).arg(available)));
    } else {
      QCOMPARE(Main->height(), 604);
    }
    QCOMPARE(Main->width(), 784);
  }

  // The layout (a preset or a custom one) and the window's size come back at the next start.
  void layoutAndSizeAreKept_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<TStempoCartInfo>("card");
    QTest::newRow("preset 3") << 2 << PresetTable()[2];
    const std::optional<TStempoCartInfo> custom = LayoutOfArgument(u"double-portrait,20,4,3"_s);
    QVERIFY(custom && PresetTable().indexOf(*custom) < 0);
    QTest::newRow("custom") << 10 << *custom;
  }
  void layoutAndSizeAreKept() {
    QFETCH(int, entry);
    QFETCH(TStempoCartInfo, card);
    if (entry < 10)
      Select(entry);
    else
      Main->ApplyCard(card);
    QCOMPARE(Main->CurrentCard(), card);
    Main->resize(900, 500);
    Restart();
    QCOMPARE(Main->CurrentCard(), card);
    QCOMPARE(Child<QComboBox>(Main, "cmbCarts")->currentIndex(), entry);
    QCOMPARE(Main->size(), QSize(900, 500));
    // The panes show the kept layout.
    QCOMPARE(BackPane(Main)->PageCount(), card.DoubleSided ? 1 : 0);
    if (entry == 10) {
      // The custom layout dialog opens with the kept layout's picks, which it applies again.
      CustomDialog(Main)->show();
      CustomDialog(Main)->hide();
      QCOMPARE(Main->CurrentCard(), card);
    }
  }

  // Save as PDF (Ctrl+E) writes every sheet of the run as the panes show them, the same file as
  // the command line's export on the printer's paper; a .png name gives a file per page.
  void saveAsPdfIsTheExport() {
    TScriptedDialogs *answers = StartScripted();
    QVERIFY(answers);
    Select(2);
    TSettings &settings = GetSettings();
    // Preset 3 has six cards to a sheet: two sheets, the second with two names.
    for (const char *name : {"Ada", "Bo", "Cor", "Dirk", "Eva", "Fenna", "Gijs", "Hans"})
      settings.ClassList.append(QLatin1String(name));
    settings.Save();
    Main->RedrawPages();
    answers->ExportAnswer = Dir.FilePath(u"window.pdf"_s);
    QVERIFY(QTest::qWaitForWindowActive(Main));
    QTest::keyClick(Main, Qt::Key_E, Qt::ControlModifier);
    QVERIFY(QFileInfo(*answers->ExportAnswer).isFile());

    const QString cli = Dir.FilePath(u"cli.pdf"_s);
    const QString paper = QPageSize::key(Forms->Printer.Printer().pageLayout().pageSize().id());
    const TToolRun run = RunProgram({u"--export"_s, cli, u"--layout"_s, u"3"_s, u"--paper"_s, paper,
                                     u"--settings"_s, Dir.IniPath()});
    QVERIFY2(run.Status == 0, qPrintable(run.Err + run.Error));
    // Two sheets, front and back each.
    for (int page = 1; page <= 4; ++page) {
      const auto words = PdfWords(*answers->ExportAnswer, page);
      QVERIFY(!words.isEmpty());
      QCOMPARE(words, PdfWords(cli, page));
    }
    QVERIFY(PdfWords(*answers->ExportAnswer, 5).isEmpty());
    const auto sheet2 = PdfWords(*answers->ExportAnswer, 3);
    QVERIFY(std::any_of(sheet2.cbegin(), sheet2.cend(),
                        [](const auto &word) { return word.first == QLatin1String("Hans"); }));

    answers->ExportAnswer = Dir.FilePath(u"window.png"_s);
    Trigger("actSaveAsPdf");
    for (const char *name : {"window.png", "window-back.png", "window-2.png", "window-2-back.png"})
      QTRY_VERIFY2(QFileInfo(Dir.FilePath(QLatin1String(name))).isFile(), name);
  }

  // Another settings file (a class, a card design) opens with its layout and header, and the
  // title names it; one that cannot be read changes nothing; Save settings as makes a file
  // that opens the same, but never over the background picture.
  void openAndSaveSettingsFiles() {
    TScriptedDialogs *answers = StartScripted();
    QVERIFY(answers);
    QStringList shown;
    TStempoApplication::SetErrorBox(
        [&](const QString &text, TUserError::TKind) { shown.append(text); });
    TSettings::TEnvironment environment = Dir.Environment();
    environment.IniPath = Dir.FilePath(u"groep5b.ini"_s);
    TSettings classFile(environment);
    classFile.HeaderText = {u"Groep 5b"_s};
    classFile.Layout = u"5"_s;
    classFile.Save();

    answers->SettingsFileAnswer = environment.IniPath;
    Trigger("actOpenSettings");
    QTRY_COMPARE(Main->CurrentCard(), PresetTable()[4]);
    QCOMPARE(Child<QComboBox>(Main, "cmbCarts")->currentIndex(), 4);
    QCOMPARE(Main->windowTitle(), u"groep5b.ini - Stempo Cards"_s);
    QVERIFY(TextsOf(FrontPane(Main)->Pages().first()).contains(u"Groep 5b"_s));

    answers->SettingsFileAnswer = Dir.FilePath(u"missing.ini"_s);
    Trigger("actOpenSettings");
    QTRY_COMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(u"missing.ini"_s), qPrintable(shown.first()));
    QCOMPARE(GetSettings().HeaderText, QStringList{u"Groep 5b"_s});
    QCOMPARE(Main->windowTitle(), u"groep5b.ini - Stempo Cards"_s);

    Select(1);
    answers->SettingsFileAnswer = Dir.FilePath(u"copy.ini"_s);
    Trigger("actSaveSettingsAs");
    QTRY_COMPARE(Main->windowTitle(), u"copy.ini - Stempo Cards"_s);
    environment.IniPath = *answers->SettingsFileAnswer;
    TSettings copy(environment);
    copy.Load();
    QCOMPARE(copy.HeaderText, QStringList{u"Groep 5b"_s});
    QCOMPARE(copy.Layout, u"2"_s);

    const QString photo = Dir.FilePath(u"photo.png"_s);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(photo));
    QFile photoFile(photo);
    QVERIFY(photoFile.open(QIODevice::ReadOnly));
    const QByteArray photoBytes = photoFile.readAll();
    photoFile.close();
    GetSettings().ImageName = photo;
    answers->SettingsFileAnswer = photo;
    Trigger("actSaveSettingsAs");
    QTRY_COMPARE(shown.size(), 2);
    QVERIFY2(shown.last().contains(u"background picture"_s), qPrintable(shown.last()));
    QVERIFY(photoFile.open(QIODevice::ReadOnly));
    QCOMPARE(photoFile.readAll(), photoBytes);
    QCOMPARE(Main->windowTitle(), u"copy.ini - Stempo Cards"_s);
  }

  // A class list picked by mistake in "Open settings" is one message: the settings in use,
  // the title and the file stay as they were, also after the window closes (which keeps
  // its layout and place in the settings file).
  void openingAClassListChangesNothing() {
    TScriptedDialogs *answers = StartScripted();
    QVERIFY(answers);
    QStringList shown;
    TStempoApplication::SetErrorBox(
        [&](const QString &text, TUserError::TKind) { shown.append(text); });
    Select(3);
    const TSettings before = GetSettings();
    const QString csv = Dir.FilePath(u"groep5b.csv"_s);
    const QByteArray names("Name;Group\r\nAnna;5b\r\nBram;5b\r\n");
    QVERIFY(WriteFile(csv, names));
    answers->SettingsFileAnswer = csv;
    Trigger("actOpenSettings");
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(shown.first(), u"The file %1 is not a settings file: it has no "
                            "[Settings] section, and it is not empty."_s.arg(csv));
    QVERIFY(GetSettings() == before);
    QCOMPARE(Main->windowTitle(), u"Stempo Cards"_s);
    QCOMPARE(Main->CurrentCard(), PresetTable()[3]);
    Main->resize(Main->width() + 40, Main->height());
    Main->close();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(ReadFile(csv), names);
    QCOMPARE(GetSettings().Layout, u"4"_s);
    QVERIFY(ReadFile(Dir.IniPath()).contains("Layout=4"));
  }

  // A settings file that names no layout we offer starts with the first preset, as before.
  void aKeptLayoutThatIsNoneStartsWithTheFirst() {
    Forms.reset();
    FreeSettings();
    QVERIFY(Dir.Write("[Settings]\r\nLayout=double-landscape,11,2,1\r\n"));
    init();
    QCOMPARE(Main->CurrentCard(), PresetTable()[0]);
    QCOMPARE(Child<QComboBox>(Main, "cmbCarts")->currentIndex(), 0);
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

  // The last resort, for a handler that does not catch its own errors: the application object
  // logs it (the harness fails on that line unless told), shows it, and nothing stops.
  void anErrorInAHandlerIsShownAndTheProgramGoesOn() {
    QStringList shown;
    TStempoApplication::SetErrorBox(
        [&](const QString &text, TUserError::TKind) { shown.append(text); });
    ExpectLastResort();
    // A broken layout reaches the renderers through an event whose handler lets it out.
    QMetaObject::invokeMethod(
        Main,
        [this] {
          Main->ApplyCard(TStempoCartInfo{27, 0, 4, 0, 1});
        },
        Qt::QueuedConnection);
    QTRY_COMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(u"cards"_s), qPrintable(shown.first()));
    // Nothing stops: the next choice draws as usual.
    Select(1);
    QCOMPARE(NumbersOf(BackPane(Main)->Pages().first()), Range(12, 25));
    QCOMPARE(shown.size(), 1);
  }

  // An error is caught in the handler where it happens (had it reached the application object,
  // the harness would fail the case): a button's command and a dialog's OK that cannot write
  // each say so once, and the window goes on, the same command too once the cause is gone.
  void errorsAreCaughtWhereTheyHappen_data() {
    QTest::addColumn<bool>("dialogOk");
    QTest::addColumn<QString>("message"); // how it begins, %1 the file
    QTest::newRow("a button's handler")
        << false << u"%1 is not a regular file; nothing was written."_s;
    QTest::newRow("a dialog's OK") << true << u"Unable to write to %1\n"_s;
  }
  void errorsAreCaughtWhereTheyHappen() {
    QFETCH(bool, dialogOk);
    QFETCH(QString, message);
    Forms.reset();
    FreeSettings();
    auto scripted = std::make_unique<TPrintToFile>();
    TPrintToFile *print = scripted.get();
    Forms = std::make_unique<TForms>(TScriptedParts{std::move(scripted), nullptr});
    Main = Forms->Main.get();
    Main->show();
    QVERIFY(QTest::qWaitForWindowExposed(Main));
    QStringList shown;
    TStempoApplication::SetErrorBox(
        [&](const QString &text, TUserError::TKind) { shown.append(text); });
    // A folder where the file would go: the command stops at its write.
    const QString target = dialogOk ? Dir.IniPath() : Dir.FilePath(u"cards.pdf"_s);
    QFile::remove(target);
    QVERIFY(QDir().mkdir(target));
    const auto removeFolder = qScopeGuard([&] { QDir(target).removeRecursively(); });
    // Clicks as the user's come, through the application object.
    const auto command = [&] {
      if (!dialogOk) {
        print->File = target;
        QTest::mouseClick(Child<QPushButton>(Main, "btnPrintAll"), Qt::LeftButton);
        return;
      }
      QTimer::singleShot(0, SettingsDialog(Main), [this] {
        QTest::mouseClick(Child<QPushButton>(SettingsDialog(Main), "btnOk"), Qt::LeftButton);
      });
      QTest::mouseClick(Child<QPushButton>(Main, "btnSettings"), Qt::LeftButton);
      QVERIFY(!SettingsDialog(Main)->isVisible());
      QCOMPARE(SettingsDialog(Main)->result(), int(QDialog::Accepted));
    };
    command();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(message.arg(QDir::toNativeSeparators(target))),
             qPrintable(shown.first()));

    Select(1);
    QCOMPARE(NumbersOf(BackPane(Main)->Pages().first()), Range(12, 25));
    QVERIFY(QDir(target).removeRecursively());
    command();
    QCOMPARE(shown.size(), 1);
    QVERIFY(QFileInfo(target).isFile());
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
    const QStringList names{u"Anna"_s, u"Bram"_s, u"Chloë"_s, u"Dee"_s,
                            u"Eve"_s,  u"Fay"_s,  u"Gus"_s};
    QVERIFY(Dir.Write("[Settings]\nClassList=" + EncodeHeaderText(names).toUtf8() + "\n"));
    const auto restore = qScopeGuard([this] { QFile::remove(Dir.IniPath()); });
    init();
    QVERIFY(QTest::qWaitForWindowActive(Main));
    auto *sheets = Child<QComboBox>(Main, "cmbSheet");
    auto *carts = Child<QComboBox>(Main, "cmbCarts");
    QVERIFY(sheets->isVisible());
    QCOMPARE(sheets->count(), 3); // 3 cards a sheet
    QCOMPARE(sheets->currentText(), u"Sheet 1 of 3"_s);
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
    QCOMPARE(sheets->currentText(), u"Sheet 2 of 3"_s);
    QCOMPARE(shownNames(), names.mid(3, 3));
    QCOMPARE(carts->currentIndex(), 0);
    QTest::keyClick(carts, Qt::Key_PageDown);
    QTest::keyClick(carts, Qt::Key_PageDown);
    QCOMPARE(sheets->currentIndex(), 2);
    QCOMPARE(shownNames(), (QStringList{u"Gus"_s, u"____________"_s, u"____________"_s}));
    QTest::keyClick(carts, Qt::Key_PageUp);
    QCOMPARE(sheets->currentIndex(), 1);
    // A layout of more cards a sheet makes fewer sheets; the shown one, the last, stays within
    // them.
    QTest::keyClick(carts, Qt::Key_PageDown);
    QCOMPARE(sheets->currentIndex(), 2);
    Select(2); // 6 cards
    QCOMPARE(sheets->count(), 2);
    QCOMPARE(sheets->currentText(), u"Sheet 2 of 2"_s);
    QCOMPARE(shownNames().first(), u"Gus"_s);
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
                      {.BeforeApplication = UseTestScreens,
                       .MakeApplication = StempoTest::MakeApplication<TStempoApplication>})

#include "test_main_window.moc"
