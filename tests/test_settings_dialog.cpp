// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExifFixture.h"
#include "ScriptedDialogs.h"
#include "TestMain.h"
#include "TestSettings.h"
#include "TestSkip.h"
#include "TestWindows.h"
#include "app/UProgram.h"
#include "app/UStempoApplication.h"
#include "render/UPageRecord.h"
#include "settings/TSettings.h"
#include "ui_UfrmSettings.h"
#include "ui_UfrmStempoCard.h"
#include "util/UUtils.h"
#include "windows/TPrintPreview.h"
#include "windows/UFontDialog.h"
#include "windows/UPictureDialog.h"
#include "windows/USettingsDialogs.h"
#include "windows/UfrmNameColumns.h"
#include "windows/UfrmSettings.h"
#include "windows/UfrmStempoCard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The main window of the run, made in initTestCase.
TfrmStempoCard *MainWindow = nullptr;

template <class T> T &Control(const char *name) {
  T *control = SettingsDialog(MainWindow)->findChild<T *>(QLatin1String(name));
  if (!control)
    qFatal("the settings dialog has no control %s", name);
  return *control;
}

QString IniValue(const QString &path, const QString &key) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return u"<no file>"_s;
  const QString prefix = key + QLatin1Char('=');
  for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
    if (line.startsWith(prefix))
      return line.mid(prefix.size()).trimmed();
  return u"<no key>"_s;
}

QByteArray FileBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

QStringList FrontTexts() {
  QStringList lines;
  for (const TTextOp *text : FrontPane(MainWindow)->Pages().first().OpsOf<TTextOp>())
    lines += text->Lines;
  return lines;
}

// A settings file as a user might have left it.
const QByteArray BaselineIni = "[Settings]\n"
                               "FrontMoveX=3\n"
                               "FrontMoveY=4\n"
                               "BackMoveX=5\n"
                               "BackMoveY=6\n"
                               "Opacity=40\n";

// How a test makes the settings file's save fail.
enum class TSaveFailure { ReadOnlyFolder, FolderInItsPlace, FileSizeLimit };

} // namespace

Q_DECLARE_METATYPE(TSaveFailure)

class TestSettingsDialog : public QObject {
  Q_OBJECT
  std::unique_ptr<TForms> Forms;
  std::unique_ptr<TSettingsFolder> Dir;
  TScriptedDialogs *Scripted = nullptr;
  QStringList Errors;
  int Openings = 0;
  bool LeftOpen = false;

  QString IniPath() const { return Dir->IniPath(); }
  QString FilePath(const char *name) const { return Dir->FilePath(QLatin1String(name)); }

  // A new settings file in a new folder, read by the next GetSettings.
  void StartWith(const QByteArray &ini) {
    // Freed before its folder goes.
    FreeSettings();
    Dir = std::make_unique<TSettingsFolder>();
    QVERIFY(Dir->IsValid());
    if (!ini.isEmpty())
      QVERIFY(Dir->Write(ini));
    // Portable: the picture's key does not depend on the machine the test runs on.
    Dir->Use({u"-portable"_s});
  }

  // Opens the dialog from the main window, takes the steps in it and closes it with OK
  // or Cancel; returns the dialog's result.
  int Open(const std::function<void()> &steps, bool confirm) {
    const int opening = ++Openings;
    QTimer::singleShot(0, SettingsDialog(MainWindow), [&, opening] {
      // A dialog that fails to close must fail the test, not hang it; looked at once the
      // steps and the click are over, also when the click ends in an error.
      const auto check = qScopeGuard([this, opening] {
        QTimer::singleShot(0, SettingsDialog(MainWindow), [this, opening] {
          if (opening == Openings && SettingsDialog(MainWindow)->isVisible()) {
            LeftOpen = true;
            SettingsDialog(MainWindow)->reject();
          }
        });
      });
      steps();
      Control<QPushButton>(confirm ? "btnOk" : "btnCancel").click();
    });
    Child<QPushButton>(MainWindow, "btnSettings")->click();
    return SettingsDialog(MainWindow)->result();
  }

  static void Type(QLineEdit &edit, const QString &text) {
    edit.selectAll();
    QTest::keyClicks(&edit, text);
  }

  // Types a file name into the picture edit and moves on with Tab, as a user does.
  static void TypeImageName(const QString &name) {
    SettingsDialog(MainWindow)->activateWindow();
    if (!QTest::qWaitForWindowActive(SettingsDialog(MainWindow)))
      qWarning("the settings dialog did not become active");
    auto &edit = Control<QLineEdit>("edtImageName");
    edit.setFocus(Qt::OtherFocusReason);
    Type(edit, name);
    QTest::keyClick(&edit, Qt::Key_Tab);
  }

  QString MakePicture(const char *name, QColor color) const {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    const QString path = FilePath(name);
    if (!image.save(path, "png"))
      qFatal("cannot write the test picture");
    return path;
  }

  QString MakeFile(const char *name, const QByteArray &bytes) const {
    const QString path = FilePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
      qFatal("cannot write a test file");
    return path;
  }

  static QColor PreviewCentre() {
    const QPixmap pixmap = Control<QLabel>("Image1").pixmap();
    if (pixmap.isNull())
      return {};
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
  }

private Q_SLOTS:
  void initTestCase() {
    // The import's column dialog lays itself out.
    QuietOffscreenSizeHints();
    StartWith(BaselineIni);
    TStempoApplication::SetErrorBox(
        [this](const QString &text, TUserError::TKind) { Errors.append(text); });
    auto scripted = std::make_unique<TScriptedDialogs>();
    Scripted = scripted.get();
    Forms = std::make_unique<TForms>(TScriptedParts{nullptr, std::move(scripted)});
    MainWindow = Forms->Main.get();
    MainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(MainWindow));
  }

  void init() {
    StartWith(BaselineIni);
    *Scripted = TScriptedDialogs();
    Errors.clear();
    LeftOpen = false;
  }

  void cleanup() {
    QVERIFY2(!LeftOpen, "the settings dialog did not close");
    // Nothing a test did not look for was shown.
    QCOMPARE(Errors, QStringList());
    QCOMPARE(Scripted->Messages, QStringList());
  }

  // Beside each font button: a sample caption that fits whatever the size, and the face
  // the system really draws with and the size; the opacity slider shows its value.
  void fontsAndOpacityShown() {
    StartWith("[Settings]\nHeaderFont=Verdana,1,0,12,0\nNumberFont=Foo,1,0,48,1\nOpacity=35\n");
    QString shown;
    Open(
        [&] {
          for (const char *name : {"lblSelectFontHeader", "lblSelectFontNumbers"}) {
            const auto &caption = Control<QLabel>(name);
            const QFontMetrics metrics(caption.font());
            shown += u"%1 fits %2; "_s
                         .arg(Control<QLabel>((QByteArray(name) + "Face").constData()).text())
                         .arg(metrics.horizontalAdvance(caption.text()) <= caption.width() &&
                              metrics.height() <= caption.height());
          }
          auto &slider = Control<QSlider>("tbOpacity");
          shown += Control<QLabel>("lblOpacityValue").text();
          slider.setValue(60);
          shown += u", "_s + Control<QLabel>("lblOpacityValue").text();
        },
        false);
    const QString verdana = QFontInfo(QFont(ResolveFace(u"Verdana"_s))).family();
    const QString arial = QFontInfo(QFont(u"Arial"_s)).family();
    QCOMPARE(shown, u"%1, 12 pt fits 1; %2, 48 pt fits 1; 35 %, 60 %"_s.arg(verdana, arial));
  }

  void cleanupTestCase() {
    Forms.reset();
    FreeSettings();
    TStempoApplication::SetErrorBox({});
  }

  void cancelAfterEditingEverythingChangesNothing() {
    const TSettings before = GetSettings();
    const QByteArray fileBefore = FileBytes(IniPath());
    const QList<TPageRecord> pagesBefore = FrontPane(MainWindow)->Pages();
    TFontValue bold = before.HeaderFont;
    bold.Style = TFontValue::Bold;
    Scripted->FontAnswer = bold;
    Scripted->PictureAnswer = MakePicture("black.png", Qt::black);

    const int result = Open(
        [] {
          Control<QPushButton>("btnSelectFontHeader").click();
          Control<QPushButton>("btnSelectFontNumbers").click();
          Control<QPlainTextEdit>("mmoHeaderText").setPlainText(u"Other\nlines"_s);
          for (const char *edit :
               {"edtMoveFrontX", "edtMoveFrontY", "edtMoveBackX", "edtMoveBackY"})
            Type(Control<QLineEdit>(edit), u"77"_s);
          Control<QPushButton>("btnSelectImage").click();
          Control<QSlider>("tbOpacity").setValue(90);
        },
        false);

    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(Scripted->FontsGiven.size(), 2);
    QCOMPARE(Scripted->PicturesGiven.size(), 1);
    QVERIFY(GetSettings() == before);
    QCOMPARE(FileBytes(IniPath()), fileBefore);
    // Not redrawn: the pane still holds the very pages it held.
    QVERIFY(FrontPane(MainWindow)->Pages().constData() == pagesBefore.constData());
  }

  void aConfirmedFontFollowedByCancelIsDiscarded() {
    const TFontValue stored = GetSettings().HeaderFont;
    TFontValue chosen = stored;
    chosen.Name = u"Courier"_s;
    chosen.Size = 31;
    chosen.Color = 0x0000FF;
    chosen.Style = TFontValue::Italic | TFontValue::StrikeOut;
    TFontValue shownAfterCancelInFontDialog, shownAfterConfirm, shownOnReopening;
    Open(
        [&] {
          auto &label = Control<QLabel>("lblSelectFontHeader");
          Control<QPushButton>("btnSelectFontHeader").click(); // the font dialog cancelled
          shownAfterCancelInFontDialog = LabelFont(label);
          Scripted->FontAnswer = chosen;
          Control<QPushButton>("btnSelectFontHeader").click();
          shownAfterConfirm = LabelFont(label);
        },
        false);
    QCOMPARE(shownAfterCancelInFontDialog, stored);
    QCOMPARE(shownAfterConfirm, chosen);
    // The font dialog was handed the label's font each time.
    QCOMPARE(Scripted->FontsGiven, (QList<TFontValue>{stored, stored}));
    QCOMPARE(GetSettings().HeaderFont, stored);

    QFont labelFont;
    QColor labelColor;
    Open(
        [&] {
          auto &label = Control<QLabel>("lblSelectFontHeader");
          shownOnReopening = LabelFont(label);
          labelFont = label.font();
          labelColor = label.palette().color(QPalette::WindowText);
        },
        false);
    QCOMPARE(shownOnReopening, stored);
    QCOMPARE(labelFont.pointSize(), stored.Size);
    QCOMPARE(labelFont.italic(), false);
    QCOMPARE(labelColor, stored.ToQColor());
  }

  void aConfirmedFontIsStored() {
    TFontValue chosen = GetSettings().NumberFont;
    chosen.Size = 26;
    chosen.Color = 0x008000;
    chosen.Charset = 238;
    chosen.Style = TFontValue::Bold | TFontValue::Underline;
    Scripted->FontAnswer = chosen;
    QCOMPARE(Open([] { Control<QPushButton>("btnSelectFontNumbers").click(); }, true),
             int(QDialog::Accepted));
    QCOMPARE(GetSettings().NumberFont, chosen);
    QCOMPARE(IniValue(IniPath(), u"NumberFont"_s), FontToText(chosen));
  }

  void offsets_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("arrowSteps"); // Up (positive) or Down key presses after typing
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("stored");
    // The file holds FrontMoveX=3, FrontMoveY=4, BackMoveX=5, BackMoveY=6.
    QTest::newRow("12 to the right on the front") << "edtMoveFrontX"
                                                  << "12" << 0 << "FrontMoveX" << 12;
    QTest::newRow("negative") << "edtMoveBackY"
                              << "-7" << 0 << "BackMoveY" << -7;
    QTest::newRow("grouped digits keep") << "edtMoveFrontY"
                                         << "1,000" << 0 << "FrontMoveY" << 4;
    QTest::newRow("blank keeps") << "edtMoveBackX"
                                 << " 9" << 0 << "BackMoveX" << 5;
    QTest::newRow("empty keeps") << "edtMoveFrontX"
                                 << "" << 0 << "FrontMoveX" << 3;
    QTest::newRow("arrows stop at 1000") << "edtMoveBackX"
                                         << "998" << 5 << "BackMoveX" << 1000;
    QTest::newRow("arrows stop at -1000") << "edtMoveFrontY"
                                          << "-999" << -3 << "FrontMoveY" << -1000;
  }
  void offsets() {
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(int, arrowSteps);
    QFETCH(QString, key);
    QFETCH(int, stored);
    const QString inFile = IniValue(IniPath(), key);
    QString shownAtOpening;
    const QByteArray name = edit.toLatin1();
    Open(
        [&] {
          auto &control = Control<QLineEdit>(name.constData());
          shownAtOpening = control.text();
          Type(control, typed);
          for (int i = 0; i < std::abs(arrowSteps); ++i)
            QTest::keyClick(&control, arrowSteps > 0 ? Qt::Key_Up : Qt::Key_Down);
        },
        true);
    QCOMPARE(shownAtOpening, inFile);
    const TSettings &settings = GetSettings();
    const QMap<QString, qint32> fields = {{u"FrontMoveX"_s, settings.FrontMoveX},
                                          {u"FrontMoveY"_s, settings.FrontMoveY},
                                          {u"BackMoveX"_s, settings.BackMoveX},
                                          {u"BackMoveY"_s, settings.BackMoveY}};
    QCOMPARE(fields.value(key), stored);
    QCOMPARE(IniValue(IniPath(), key), QString::number(stored));
  }

  void headerLines_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty memo") << QString() << QStringList();
    QTest::newRow("one empty line") << u"\n"_s << QStringList{QString()};
    QTest::newRow("final break adds no line")
        << u"A\n\nB\n"_s << QStringList{u"A"_s, QString(), u"B"_s};
    QTest::newRow("blanks, tabs, quotes, other scripts")
        << u"  two blanks\n\ttab\tinside\nsay \"hi\"\n\"\"\nΣχολείο 学校 школа\nno\u00A0break"_s
        << QStringList{u"  two blanks"_s, u"\ttab\tinside"_s,      u"say \"hi\""_s,
                       u"\"\""_s,         u"Σχολείο 学校 школа"_s, u"no\u00A0break"_s};
  }
  void headerLines() {
    QFETCH(QString, typed);
    QFETCH(QStringList, lines);
    Open([&] { Control<QPlainTextEdit>("mmoHeaderText").setPlainText(typed); }, true);
    QCOMPARE(GetSettings().HeaderText, lines);
    if (lines.isEmpty())
      QCOMPARE(IniValue(IniPath(), u"HeaderText"_s), QString());
    if (!lines.isEmpty() && !lines.last().isEmpty()) // the pages were redrawn with them
      QVERIFY2(FrontTexts().contains(lines.last()), qPrintable(FrontTexts().join(u'|')));

    // A new settings object on the same file reads them back, and the dialog shows them.
    TSettings reread({IniPath(), QStringList{u"-portable"_s}, {}});
    reread.Load();
    QCOMPARE(reread.HeaderText, lines);
    QString shown;
    Open(
        [&] {
          shown = Control<QPlainTextEdit>("mmoHeaderText").document()->toRawText();
          shown.replace(QChar::ParagraphSeparator, u'\n');
        },
        false);
    QCOMPARE(shown, typed.endsWith(u'\n') || typed.isEmpty() ? typed : typed + u'\n');
  }

  // "Import names..." fills the list from a register's table and says which column it took;
  // the count follows the list and the layout; OK keeps the names and the panes show them.
  void classListImportedAndCounted() {
    const QString csv = MakeFile("register.csv", "Nr;Voornaam;Achternaam\n1;Zoë;Jansen\n"
                                                 "2;Ali;Bakker\n3;Émile;Dubois\n4;Mia;de Wit\n");
    Scripted->NamesAnswer = csv;
    QString count;
    QString source;
    QString listed;
    QCOMPARE(Open(
                 [&] {
                   Control<QPushButton>("btnImportNames").click();
                   listed = Control<QPlainTextEdit>("mmoClassList").toPlainText();
                   count = Control<QLabel>("lblClassListCount").text();
                   source = Control<QLabel>("lblClassListSource").text();
                 },
                 true),
             int(QDialog::Accepted));
    const QStringList names{u"Zoë Jansen"_s, u"Ali Bakker"_s, u"Émile Dubois"_s, u"Mia de Wit"_s};
    QCOMPARE(listed, names.join(u'\n'));
    QCOMPARE(count, u"4 names: 2 sheets"_s); // the first layout has 3 cards
    QVERIFY2(source.contains(u"register.csv"_s) && source.contains(u"Voornaam"_s),
             qPrintable(source));
    QCOMPARE(GetSettings().ClassList, names);
    QVERIFY2(FrontTexts().contains(u"Zoë Jansen"_s), qPrintable(FrontTexts().join(u'|')));

    // A file that gives no names leaves the list as it was, and says why.
    Scripted->NamesAnswer = MakeFile("empty.txt", "\n \n");
    Open(
        [&] {
          Control<QPushButton>("btnImportNames").click();
          listed = Control<QPlainTextEdit>("mmoClassList").toPlainText();
          // Typed names count as they are typed; blank lines are no names.
          Control<QPlainTextEdit>("mmoClassList").setPlainText(u"Ann\n\n  "_s);
          count = Control<QLabel>("lblClassListCount").text();
        },
        false);
    QCOMPARE(listed, names.join(u'\n'));
    QCOMPARE(Scripted->Messages.size(), 1);
    QVERIFY2(Scripted->Messages.first().contains(u"empty.txt"_s),
             qPrintable(Scripted->Messages.first()));
    Scripted->Messages.clear();
    QCOMPARE(count, u"1 name: 1 sheet"_s);
    QCOMPARE(GetSettings().ClassList, names);
  }

  // "Import names..." first shows the names the register's headings give, and lets the user
  // take them from other columns before the list changes; Cancel there changes nothing.
  void classListColumnsChosen() {
    Scripted->NamesAnswer = MakeFile("register.csv", "Nr;Naam;Roepnaam;Achternaam\n"
                                                     "1;Jansen, Zoë;Zoë;Jansen\n"
                                                     "2;Bakker, Ali;Ali;Bakker\n");
    bool guessedWhole = false;
    QString guessedColumn;
    QStringList guessedNames;
    QStringList chosenNames;
    bool okWithoutColumns = true;
    QString withHeadingRow;
    bool confirm = true;
    const auto shownNames = [](TfrmNameColumns *dialog) {
      QStringList names;
      const auto *list = Child<QListWidget>(dialog, "lbNames");
      for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
      return names;
    };
    Scripted->NameColumnsAnswer = [&](QWidget *parent, const TNameTable &table,
                                      const TNameColumns &guess, const QString &file) {
      QTimer::singleShot(0, parent, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<TfrmNameColumns *>(modal);
        if (!dialog) {
          // Not the column dialog: closed, so that the test fails instead of waiting.
          if (auto *other = qobject_cast<QDialog *>(modal))
            other->reject();
          return;
        }
        guessedWhole = Child<QRadioButton>(dialog, "rbWholeName")->isChecked();
        guessedColumn = Child<QComboBox>(dialog, "cmbWholeName")->currentText();
        guessedNames = shownNames(dialog);
        Child<QRadioButton>(dialog, "rbNameParts")->click();
        const auto pick = [dialog](const char *list, const char *text) {
          auto *combo = Child<QComboBox>(dialog, list);
          combo->setCurrentIndex(combo->findText(QString::fromUtf8(text)));
        };
        // No column: no name, and nothing to confirm.
        for (const char *list : {"cmbFirstName", "cmbMiddleName", "cmbLastName"})
          pick(list, "(none)");
        okWithoutColumns = Child<QPushButton>(dialog, "btnOk")->isEnabled();
        pick("cmbFirstName", "Column 3: Roepnaam");
        pick("cmbLastName", "Column 4: Achternaam");
        // The heading row is a name when the user says it holds none.
        auto *headings = Child<QCheckBox>(dialog, "chkHeadings");
        headings->click();
        withHeadingRow = shownNames(dialog).value(0);
        headings->click();
        chosenNames = shownNames(dialog);
        Child<QPushButton>(dialog, confirm ? "btnOk" : "btnCancel")->click();
      });
      return RunNameColumnsDialog(parent, table, guess, file);
    };
    QString listed;
    QString source;
    Open(
        [&] {
          Control<QPushButton>("btnImportNames").click();
          listed = Control<QPlainTextEdit>("mmoClassList").toPlainText();
          source = Control<QLabel>("lblClassListSource").text();
        },
        true);
    QVERIFY(guessedWhole);
    QCOMPARE(guessedColumn, u"Column 2: Naam"_s);
    QCOMPARE(guessedNames, (QStringList{u"Jansen, Zoë"_s, u"Bakker, Ali"_s}));
    QVERIFY(!okWithoutColumns);
    QCOMPARE(withHeadingRow, u"Roepnaam Achternaam"_s);
    const QStringList chosen{u"Zoë Jansen"_s, u"Ali Bakker"_s};
    QCOMPARE(chosenNames, chosen);
    QCOMPARE(listed, chosen.join(u'\n'));
    QCOMPARE(source, u"From register.csv: columns \"Roepnaam\" and \"Achternaam\"."_s);
    QCOMPARE(GetSettings().ClassList, chosen);

    confirm = false;
    Open(
        [&] {
          Control<QPlainTextEdit>("mmoClassList").setPlainText(u"Eva"_s);
          Control<QPushButton>("btnImportNames").click();
          listed = Control<QPlainTextEdit>("mmoClassList").toPlainText();
          source = Control<QLabel>("lblClassListSource").text();
        },
        false);
    QCOMPARE(listed, u"Eva"_s);
    QCOMPARE(source, QString());
    QCOMPARE(Scripted->Messages, QStringList());
    QCOMPARE(GetSettings().ClassList, chosen);
  }

  // A class list longer than the settings keep is refused on OK with a message, and the
  // dialog stays open with the text as typed; the longest list they keep is kept whole.
  void classListOverTheLimitIsRefused() {
    QString names;
    for (int i = 0; i <= MaxClassListNames; ++i)
      names += u"Pupil %1\n"_s.arg(i);
    bool stayed = false;
    QString kept;
    Open(
        [&] {
          auto &memo = Control<QPlainTextEdit>("mmoClassList");
          memo.setPlainText(names);
          Control<QPushButton>("btnOk").click();
          stayed = SettingsDialog(MainWindow)->isVisible();
          kept = memo.toPlainText();
        },
        false);
    QVERIFY(stayed);
    QCOMPARE(kept, names);
    QCOMPARE(
        Scripted->Messages,
        QStringList{u"The class list holds 10001 names; a class list may hold at most 10000."_s});
    Scripted->Messages.clear();
    QCOMPARE(GetSettings().ClassList, QStringList());

    names.chop(u"Pupil 10000\n"_s.size());
    QCOMPARE(Open([&] { Control<QPlainTextEdit>("mmoClassList").setPlainText(names); }, true),
             int(QDialog::Accepted));
    QCOMPARE(GetSettings().ClassList.size(), MaxClassListNames);
  }

  // "Insert name field" puts the field at the cursor of the header lines.
  void nameFieldInserted() {
    QString header;
    Open(
        [&] {
          auto &memo = Control<QPlainTextEdit>("mmoHeaderText");
          memo.setPlainText(u"Card\nName: "_s);
          memo.moveCursor(QTextCursor::End);
          Control<QPushButton>("btnInsertNameField").click();
          header = memo.toPlainText();
        },
        true);
    QCOMPARE(header, u"Card\nName: {name}"_s);
    QCOMPARE(GetSettings().HeaderText, (QStringList{u"Card"_s, u"Name: {name}"_s}));
    // Without a class list the field is the line to write on (wrapped after "Name:").
    const QString shown = FrontTexts().join(u' ');
    QVERIFY2(shown.contains(u"Name: ____________"_s) && !shown.contains(u"{name}"_s),
             qPrintable(shown));
  }

  void anOpacityAboveTheRangeIsBroughtToIt() {
    StartWith({});
    const QString black = MakePicture("black.png", Qt::black);
    QFile file(IniPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Settings]\nOpacity=150\nImageName_Portable=" + black.toUtf8() + "\n");
    file.close();
    int shown = -1;
    QColor preview;
    Open(
        [&] {
          shown = Control<QSlider>("tbOpacity").value();
          preview = PreviewCentre();
        },
        true);
    QCOMPARE(shown, 100);
    // Shown at full strength: black stays black.
    QCOMPARE(preview, QColor(0, 0, 0));
    QCOMPARE(GetSettings().Opacity, 100);
    QCOMPARE(IniValue(IniPath(), u"Opacity"_s), u"100"_s);
  }

  void reopeningPreviewsOnlyTheStoredPicture() {
    const QString broken = MakeFile("broken.jpg", "not a picture");
    // Abandoned edits: a broken picture's name and another opacity than the stored 40.
    Open(
        [&] {
          Control<QSlider>("tbOpacity").setValue(90);
          Control<QLineEdit>("edtImageName").setText(broken);
        },
        false);
    QCOMPARE(Scripted->Messages, QStringList());
    int opacity = -1;
    QString name;
    Open(
        [&] {
          opacity = Control<QSlider>("tbOpacity").value();
          name = Control<QLineEdit>("edtImageName").text();
        },
        false);
    QCOMPARE(opacity, 40);
    QCOMPARE(name, QString());
    // No message about the abandoned name while the controls were filled.
    QCOMPARE(Scripted->Messages, QStringList());
  }

  void previewFollowsTheTrackBar_data() {
    QTest::addColumn<int>("opacity");
    QTest::addColumn<int>("grey"); // what black becomes
    QTest::newRow("0 faintest") << 0 << 254;
    QTest::newRow("50 is level 127") << 50 << 128;
    QTest::newRow("100 strongest") << 100 << 0;
  }
  void previewFollowsTheTrackBar() {
    QFETCH(int, opacity);
    QFETCH(int, grey);
    Scripted->PictureAnswer = MakePicture("black.png", Qt::black);
    QColor preview;
    Open(
        [&] {
          Control<QPushButton>("btnSelectImage").click();
          // Away from the value first, so that the change handler runs for every row.
          Control<QSlider>("tbOpacity").setValue(opacity == 0 ? 1 : 0);
          Control<QSlider>("tbOpacity").setValue(opacity);
          preview = PreviewCentre();
        },
        false);
    QCOMPARE(preview, QColor(grey, grey, grey));
  }

  // A portrait photo stored sideways with its EXIF orientation stands upright in the
  // settings dialog's preview and in that of the picture dialog.
  void previewsTurnPhotos() {
    const QString photo = MakeFile("portrait.jpg", WithOrientation(JpegOf(QuadrantPicture()), 6));
    Scripted->PictureAnswer = photo;
    QImage preview;
    Open(
        [&] {
          Control<QPushButton>("btnSelectImage").click();
          Control<QSlider>("tbOpacity").setValue(100);
          preview = Control<QLabel>("Image1").pixmap().toImage();
        },
        false);
    TOpenPictureDialog dialog(nullptr, photo);
    const QLabel *chooser = dialog.findChild<QLabel *>(u"lblPreview"_s);
    QVERIFY(chooser);
    // As stored: red, green above, blue, white below; turned right: blue, red above.
    const QList<QColor> upright = {Qt::blue, Qt::red, Qt::white, Qt::green};
    for (const QImage &image : {preview, chooser->pixmap().toImage()}) {
      QVERIFY(!image.isNull());
      QVERIFY2(image.height() > image.width(),
               qPrintable(u"%1 × %2"_s.arg(image.width()).arg(image.height())));
      for (int i = 0; i < 4; ++i) {
        const QColor got = image.pixelColor((i % 2 * 2 + 1) * image.width() / 4,
                                            (i / 2 * 2 + 1) * image.height() / 4);
        QVERIFY2(CloseColour(got, upright[i]),
                 qPrintable(u"quadrant %1: %2"_s.arg(i).arg(got.name())));
      }
    }
  }

  // A picture over the pixel limit says so in its own sentence, once, however the opacity
  // moves afterwards; choosing it again is a new try that says it again.
  void pictureOverTheLimitSaysSoOnce() {
    const QString path = FilePath("huge.png");
    {
      QImage huge(20000, 20000, QImage::Format_Mono);
      huge.fill(0);
      QVERIFY(huge.save(path, "png"));
    }
    Scripted->PictureAnswer = path;
    const QString tooLarge =
        u"The picture is too large (20000 × 20000 pixels); use a picture of at most 24 megapixels."_s;
    QStringList afterSteps;
    Open(
        [&] {
          Control<QPushButton>("btnSelectImage").click();
          for (const int opacity : {10, 20, 30, 40})
            Control<QSlider>("tbOpacity").setValue(opacity);
          afterSteps = Scripted->Messages;
          Control<QPushButton>("btnSelectImage").click();
        },
        false);
    QCOMPARE(afterSteps, QStringList{tooLarge});
    QCOMPARE(Scripted->Messages, (QStringList{tooLarge, tooLarge}));
    Scripted->Messages.clear();
  }

  void pictures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: a real picture is made
    QTest::addColumn<bool>("chosen");      // in the picture dialog, or typed into the edit
    QTest::addColumn<QString>("message");  // the loader's message, shown while previewing
    QTest::newRow("chosen picture") << "red.png" << QByteArray() << true << QString();
    QTest::newRow("typed picture") << "red.png" << QByteArray() << false << QString();
    QTest::newRow("typed broken file")
        << "broken.png" << QByteArray("not a picture") << false << "*";
    QTest::newRow("chosen unknown kind")
        << "picture.gif" << QByteArray("GIF89a") << true << "Unknown picture file extension (.gif)";
    QTest::newRow("typed missing file") << "missing.png" << QByteArray("-") << false << QString();
  }
  void pictures() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, chosen);
    QFETCH(QString, message);
    const QByteArray fileName = name.toUtf8();
    QString path = bytes.isEmpty() ? MakePicture(fileName.constData(), Qt::red)
                                   : MakeFile(fileName.constData(), bytes);
    if (name.startsWith(QLatin1String("missing")))
      QFile::remove(path);
    Scripted->PictureAnswer = path;

    QString edit;
    bool previewShown = false;
    QStringList messagesWhileOpen;
    const TSettings before = GetSettings();
    Open(
        [&] {
          if (chosen)
            Control<QPushButton>("btnSelectImage").click();
          else
            TypeImageName(path);
          edit = Control<QLineEdit>("edtImageName").text();
          previewShown = !Control<QLabel>("Image1").pixmap().isNull();
          messagesWhileOpen = Scripted->Messages;
          // The settings learn of the picture only on OK.
          if (GetSettings().ImageName != before.ImageName)
            messagesWhileOpen.append(u"settings changed early"_s);
        },
        true);
    QCOMPARE(edit, path);
    QCOMPARE(previewShown, message.isEmpty() && bytes.isEmpty());
    if (message.isEmpty())
      QCOMPARE(messagesWhileOpen, QStringList());
    else if (message == QLatin1String("*"))
      QVERIFY2(messagesWhileOpen.size() == 1 && !messagesWhileOpen.first().isEmpty(),
               qPrintable(messagesWhileOpen.join(u'|')));
    else
      QCOMPARE(messagesWhileOpen, QStringList{message});
    // OK adds no message of its own, whatever the picture.
    QCOMPARE(Scripted->Messages, messagesWhileOpen);
    Scripted->Messages.clear();
    QCOMPARE(GetSettings().ImageName, path);
    QCOMPARE(IniValue(IniPath(), u"ImageName_Portable"_s), path);
    QCOMPARE(GetSettings().BackgroundBitmap.isNull(), !bytes.isEmpty());
  }

  // Every way the save can fail shows the same kind of message: the file, the reason in
  // words where there is one, and that the changes last for this run.
  void aFailingSaveShowsTheErrorAndKeepsTheValues_data() {
    QTest::addColumn<TSaveFailure>("failure");
    QTest::addColumn<QString>("reason"); // the line under "Unable to write to"
    QTest::newRow("read-only folder")
        << TSaveFailure::ReadOnlyFolder << u"\nYou have no permission to write there."_s;
    QTest::newRow("folder in the file's place") << TSaveFailure::FolderInItsPlace << QString();
    // A real write that fails half-way, as on a full disk, for root as for anyone.
    QTest::newRow("file size limit")
        << TSaveFailure::FileSizeLimit
        << u"\nThe file is larger than this disk or this user may make."_s;
  }
  void aFailingSaveShowsTheErrorAndKeepsTheValues() {
    QFETCH(TSaveFailure, failure);
    QFETCH(QString, reason);
    if (failure == TSaveFailure::ReadOnlyFolder)
      STEMPO_REQUIRE_ORDINARY_USER("no folder is read-only for root");
    const QString folder = Dir->Path();
    const QByteArray fileBefore = FileBytes(IniPath());
    if (failure == TSaveFailure::ReadOnlyFolder)
      QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    if (failure == TSaveFailure::FolderInItsPlace) {
      QVERIFY(QFile::remove(IniPath()));
      QVERIFY(QDir().mkdir(IniPath()));
    }
    rlimit sizeLimit{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &sizeLimit) == 0);
    const auto restore = qScopeGuard([&] {
      setrlimit(RLIMIT_FSIZE, &sizeLimit);
      signal(SIGXFSZ, SIG_DFL);
      QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    const int result = Open(
        [&] {
          Type(Control<QLineEdit>("edtMoveFrontX"), u"12"_s);
          Control<QPlainTextEdit>("mmoHeaderText").setPlainText(u"Kept"_s);
          if (failure == TSaveFailure::FileSizeLimit) {
            // Lowered only now, for the save that OK starts; the write then stops at 16
            // bytes with EFBIG instead of the signal.
            signal(SIGXFSZ, SIG_IGN);
            rlimit lowered = sizeLimit;
            lowered.rlim_cur = 16;
            setrlimit(RLIMIT_FSIZE, &lowered);
          }
        },
        true);
    setrlimit(RLIMIT_FSIZE, &sizeLimit);

    QCOMPARE(Errors,
             QStringList{u"Unable to write to %1"_s.arg(QDir::toNativeSeparators(IniPath())) +
                         reason +
                         u"\nThe changes are kept until the program "
                         "closes."_s});
    Errors.clear();
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(GetSettings().FrontMoveX, 12);
    QCOMPARE(GetSettings().HeaderText, QStringList{u"Kept"_s});
    QVERIFY2(FrontTexts().contains(u"Kept"_s), qPrintable(FrontTexts().join(u'|')));
    if (failure == TSaveFailure::FolderInItsPlace)
      QVERIFY(QFileInfo(IniPath()).isDir());
    else
      QCOMPARE(FileBytes(IniPath()), fileBefore);
  }

  void fontDialogCarriesWhatItDoesNotEdit() {
    TFontDialog dialog;
    TFontValue given;
    given.Name = u"No Such Face"_s;
    given.Charset = 238;
    given.Color = 0x123456; // not a standard colour
    given.Size = 13;
    given.Style = TFontValue::Underline;
    dialog.SetFont(given);
    QCOMPARE(dialog.Font(), given);

    dialog.findChild<QComboBox *>(u"cmbFace"_s)->setEditText(u"Serif"_s);
    dialog.findChild<QComboBox *>(u"cmbSize"_s)->setEditText(u"40"_s);
    dialog.findChild<QCheckBox *>(u"chkBold"_s)->setChecked(true);
    dialog.findChild<QCheckBox *>(u"chkItalic"_s)->setChecked(true);
    dialog.findChild<QCheckBox *>(u"chkUnderline"_s)->setChecked(false);
    dialog.findChild<QCheckBox *>(u"chkStrikeOut"_s)->setChecked(true);
    auto *colors = dialog.findChild<QComboBox *>(u"cmbColor"_s);
    QCOMPARE(colors->count(), 17); // the 16 standard colours and the font's own
    colors->setCurrentIndex(9);    // red
    TFontValue want = given;
    want.Name = u"Serif"_s;
    want.Size = 40;
    want.Style = TFontValue::Bold | TFontValue::Italic | TFontValue::StrikeOut;
    want.Color = 0x0000FF;
    QCOMPARE(dialog.Font(), want);
    const QLabel *sample = dialog.findChild<QLabel *>(u"lblSample"_s);
    QCOMPARE(sample->font().pointSize(), 40);
    QVERIFY(sample->font().bold() && sample->font().italic() && sample->font().strikeOut());
    QCOMPARE(sample->palette().color(QPalette::WindowText), QColor(Qt::red));

    // Sizes that are no positive integer keep the size.
    dialog.findChild<QComboBox *>(u"cmbSize"_s)->setEditText(u"0"_s);
    QCOMPARE(dialog.Font().Size, given.Size);
  }

  void pictureDialogStartsAtTheNameAndPreviews() {
    const QString red = MakePicture("red.png", Qt::red);
    TOpenPictureDialog dialog(nullptr, red);
    QCOMPARE(dialog.selectedFiles(), QStringList{red});
    QCOMPARE(dialog.nameFilters().first(), u"All pictures (*.bmp *.png *.jpg *.jpeg)"_s);
    auto *preview = dialog.findChild<QLabel *>(u"lblPreview"_s);
    QVERIFY(preview);
    QVERIFY(!preview->pixmap().isNull()); // the starting file
    Q_EMIT dialog.currentChanged(Dir->Path());
    QVERIFY(preview->pixmap().isNull());
    Q_EMIT dialog.currentChanged(red);
    QVERIFY(!preview->pixmap().isNull());
    QCOMPARE(preview->pixmap().toImage().pixelColor(preview->pixmap().width() / 2, 2),
             QColor(Qt::red));
    Q_EMIT dialog.currentChanged(Dir->Path());
    QVERIFY(preview->pixmap().isNull());
  }
};

STEMPO_TEST_MAIN_WITH(TestSettingsDialog,
                      {.MakeApplication = StempoTest::MakeApplication<TStempoApplication>})

#include "test_settings_dialog.moc"
