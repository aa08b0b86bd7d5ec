// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "TestMain.h"
#include "TestSettings.h"
#include "TestTools.h"
#include "TestWindows.h"
#include "UVersion.h"
#include "app/UProgram.h"
#include "app/UStempoApplication.h"
#include "i18n/UHelpFiles.h"
#include "i18n/UTranslate.h"
#include "settings/TSettings.h"
#include "windows/UAboutBox.h"
#include "windows/UMessageBox.h"
#include "windows/USettingsDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextFormat>
#include <QTimer>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Who shows the message.
enum class TCaller { HandlerError, HandlerInformation, SettingsDialog };

// Runs answer on the modal dialog of that name as soon as it is up, checking every few
// milliseconds; one that never comes up is reported through the flag after five seconds.
void AnswerWhenShown(const char *name, std::function<void(QDialog *)> answer, bool &answered) {
  auto *timer = new QTimer(qApp);
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  answered = false;
  QObject::connect(
      timer, &QTimer::timeout, timer, [timer, started, name = QByteArray(name), answer, &answered] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->objectName() == QLatin1String(name) && dialog->isVisible()) {
          timer->deleteLater();
          timer->stop();
          answered = true;
          answer(dialog);
        } else if (started->elapsed() > 5000) {
          timer->deleteLater();
          timer->stop();
          if (dialog)
            dialog->reject();
        }
      });
  timer->start(10);
}

// The largest a window may be on a 1093 × 580 screen, with room for its title bar and a
// panel.
constexpr QSize SmallScreen(1093, 580 - 40);

} // namespace

Q_DECLARE_METATYPE(TCaller)

class TestAboutHelp : public QObject {
  Q_OBJECT
  QString HelpFolder() const { return BuildDir() + u"/help"_s; }

private Q_SLOTS:
  void initTestCase() { QuietOffscreenSizeHints(); }

  // Every message box of the program looks the same: the icon of its kind, the program's
  // name, the text as given, and Qt's own OK alone.
  void messageBoxesLookAlike_data() {
    QTest::addColumn<TCaller>("caller");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::newRow("error of a handler") << TCaller::HandlerError << QMessageBox::Critical;
    QTest::newRow("information of a handler")
        << TCaller::HandlerInformation << QMessageBox::Information;
    QTest::newRow("settings dialog's picture or class list")
        << TCaller::SettingsDialog << QMessageBox::Warning;
  }
  void messageBoxesLookAlike() {
    QFETCH(TCaller, caller);
    QFETCH(QMessageBox::Icon, icon);
    const QString text = u"Unable to write to /tmp/<b>x</b>.ini\nThe disk is full."_s;
    QString seen;
    bool answered = false;
    AnswerWhenShown(
        "dlgMessage",
        [&](QDialog *dialog) {
          auto *box = qobject_cast<QMessageBox *>(dialog);
          const QDialogButtonBox qtOwn(QDialogButtonBox::Ok);
          seen = u"%1|%2|%3|%4|%5|%6"_s.arg(box->icon())
                     .arg(box->windowTitle(), box->text())
                     .arg(box->textFormat() == Qt::PlainText)
                     .arg(box->buttons().size())
                     .arg(box->button(QMessageBox::Ok)->text() ==
                          qtOwn.button(QDialogButtonBox::Ok)->text());
          box->button(QMessageBox::Ok)->click();
        },
        answered);
    switch (caller) {
    case TCaller::HandlerError:
      TStempoApplication::ShowError(text, TUserError::TKind::Error);
      break;
    case TCaller::HandlerInformation:
      TStempoApplication::ShowError(text, TUserError::TKind::Information);
      break;
    case TCaller::SettingsDialog:
      MakeSettingsDialogs()->ShowMessage(nullptr, text);
      break;
    }
    QVERIFY(answered);
    QCOMPARE(seen, u"%1|Stempo Cards|%2|1|1|1"_s.arg(icon).arg(text));
  }

  // The name, the version, what the program does, its licence, and the home page only when
  // it is a web address.
  void aboutBox_data() {
    QTest::addColumn<QString>("homePage");
    QTest::addColumn<QString>("link"); // the home page line; empty: none
    QTest::newRow("no home page") << QString() << QString();
    QTest::newRow("home page") << u"https://stempo.test/cards?a=1&b=2"_s
                               << u"Home page: <a "
                                  "href=\"https://stempo.test/cards?a=1&amp;b=2\">"
                                  "https://stempo.test/cards?a=1&amp;b=2</a>"_s;
    QTest::newRow("no web address") << u"javascript:alert(1)"_s << QString();
  }
  void aboutBox() {
    QFETCH(QString, homePage);
    QFETCH(QString, link);
    QStringList seen;
    QSize size;
    bool answered = false;
    AnswerWhenShown(
        "dlgAbout",
        [&](QDialog *box) {
          seen << box->windowTitle();
          for (const char *name : {"lblProgramName", "lblVersion", "lblSummary", "lblLicence"})
            seen << Child<QLabel>(box, name)->text();
          const auto *home = box->findChild<QLabel *>(u"lblHomePage"_s);
          seen << (home ? home->text() : QString());
          size = box->size();
          QTest::keyClick(box, Qt::Key_Escape);
        },
        answered);
    QWidget parent;
    ShowAbout(&parent, homePage);
    QVERIFY(answered);
    QCOMPARE(seen, (QStringList{u"About Stempo Cards"_s, u"Stempo Cards"_s,
                                QStringLiteral("Version " STEMPO_VERSION),
                                u"Lay out, preview and print stamp cards"_s,
                                u"Free software under the GNU General Public "
                                "License, version 3 or (at your option) any later "
                                "version (GPL-3.0-or-later)."_s,
                                link}));
    QVERIFY2(size.boundedTo(SmallScreen) == size,
             qPrintable(u"%1 × %2"_s.arg(size.width()).arg(size.height())));
  }

  // The licence button shows the whole text the program is under, the tree's COPYING.
  void licenceTextIsTheWholeLicence() {
    const QString copying =
        QString::fromUtf8(ReadFile(qEnvironmentVariable("STEMPO_SOURCE_DIR") + u"/COPYING"_s));
    QVERIFY(copying.startsWith(u"                    GNU GENERAL PUBLIC LICENSE\n"
                               "                       Version 3, 29 June 2007"_s));
    QString shown;
    bool licenceAnswered = false;
    bool aboutAnswered = false;
    AnswerWhenShown(
        "dlgAbout",
        [&](QDialog *box) {
          AnswerWhenShown(
              "dlgLicence",
              [&](QDialog *licence) {
                shown = Child<QPlainTextEdit>(licence, "txtLicence")->toPlainText();
                QTest::keyClick(licence, Qt::Key_Escape);
              },
              licenceAnswered);
          Child<QPushButton>(box, "btnLicence")->click();
          QTest::keyClick(box, Qt::Key_Escape);
        },
        aboutAnswered);
    ShowAbout(nullptr, QString());
    QVERIFY(aboutAnswered);
    QVERIFY(licenceAnswered);
    QCOMPARE(shown, copying);
  }

  // The README's sections for users with their pictures; the developers' sections are not
  // there. Escape closes the window, and showing it again reuses it.
  void helpShowsTheUserSections() {
    QWidget parent;
    ShowHelp(&parent, HelpFolder());
    auto *help = Child<QDialog>(&parent, "dlgHelp");
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), u"Help"_s);
    auto *browser = Child<QTextBrowser>(help, "txtHelp");
    const QString text = browser->toPlainText();
    for (const char *heading : {"Using the window from the keyboard", "Where the settings are",
                                "A card for every pupil: the class list", "Command line"})
      QVERIFY2(text.contains(QLatin1String(heading)), heading);
    for (const char *developers : {"The two commands", "installs what building and running need",
                                   "Developing", "STEMPO_TEST_MAIN", "One style for the names"})
      QVERIFY2(!text.contains(QLatin1String(developers)), developers);
    QVERIFY2(!text.contains(QLatin1String(HelpLeaveOut)), "a marker is shown");

    // Every picture of the text is found beside the README and is a picture.
    QStringList pictures;
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
      for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
          pictures << it.fragment().charFormat().toImageFormat().name();
    QVERIFY2(pictures.size() >= 5, qPrintable(pictures.join(u',')));
    for (const QString &name : std::as_const(pictures)) {
      const QVariant resource = browser->loadResource(QTextDocument::ImageResource, QUrl(name));
      const QImage picture = resource.typeId() == QMetaType::QImage
                                 ? resource.value<QImage>()
                                 : QImage::fromData(resource.toByteArray());
      QVERIFY2(!picture.isNull(), qPrintable(name));
    }

    QTest::keyClick(browser, Qt::Key_Escape);
    QTRY_VERIFY(!help->isVisible());
    // Shown again, it reads anew and starts at the top.
    browser->verticalScrollBar()->setValue(browser->verticalScrollBar()->maximum());
    ShowHelp(&parent, HelpFolder());
    QTRY_COMPARE(browser->verticalScrollBar()->value(), 0);
    QCOMPARE(Child<QDialog>(&parent, "dlgHelp"), help);
    QCOMPARE(parent.findChildren<QDialog *>().size(), 1);
    QVERIFY(help->isVisible());
  }

  // The help fits a 1093 × 580 screen and can be made larger and smaller.
  void helpFitsASmallScreen() {
    QWidget parent;
    ShowHelp(&parent, HelpFolder());
    auto *help = Child<QDialog>(&parent, "dlgHelp");
    QVERIFY(help->size().boundedTo(SmallScreen) == help->size());
    QVERIFY(help->minimumSize().width() <= 400 && help->minimumSize().height() <= 300);
    help->resize(SmallScreen);
    QTRY_COMPARE(help->size(), SmallScreen);
    help->resize(400, 300);
    QTRY_COMPARE(help->size(), QSize(400, 300));
  }

  // Every picture of every language's help is shown no wider than the window's page, in its
  // proportions and never enlarged, as the window opens and made smaller: the help never
  // scrolls sideways for a picture.
  void picturesFitTheWindow_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("readme");
    QTest::addColumn<QSize>("size"); // empty: as the window opens
    const QList<std::pair<const char *, const char *>> helps{
        {"C", "README.md"}, {"nl", "README.nl.md"}, {"de", "README.de.md"}, {"fr", "README.fr.md"}};
    for (const auto &[language, readme] : helps) {
      QTest::addRow("%s, as it opens", language)
          << QString::fromLatin1(language) << QString::fromLatin1(readme) << QSize();
      QTest::addRow("%s, made smaller", language)
          << QString::fromLatin1(language) << QString::fromLatin1(readme) << QSize(400, 300);
    }
  }
  void picturesFitTheWindow() {
    QFETCH(QString, language);
    QFETCH(QString, readme);
    QFETCH(QSize, size);
    SelectLanguage(language);
    const auto english = qScopeGuard([] { SelectLanguage(u"C"_s); });
    QCOMPARE(QFileInfo(HelpFile(HelpFolder(), CurrentLanguage())).fileName(), readme);
    QWidget parent;
    ShowHelp(&parent, HelpFolder());
    auto *help = Child<QDialog>(&parent, "dlgHelp");
    if (size.isValid())
      help->resize(size);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    auto *browser = Child<QTextBrowser>(help, "txtHelp");
    if (size.isValid())
      QTRY_COMPARE(help->size(), size);
    // At its size the whole help fits the width; made smaller, a line of code may not, but
    // never a picture.
    if (!size.isValid())
      QTRY_COMPARE(browser->horizontalScrollBar()->maximum(), 0);

    // Each picture shown as wide as it fits, in its proportions; the pictures that do not fit.
    // A picture's own size is read once, not at every try.
    static QHash<QString, QSize> pictureSizes;
    const auto sizeOf = [this](const QString &name) {
      const QString path = QFileInfo(HelpFolder(), name).filePath();
      if (!pictureSizes.contains(path))
        pictureSizes.insert(path, QImage(path).size());
      return pictureSizes.value(path);
    };
    int pictures = 0;
    int scaled = 0;
    const auto misfits = [&] {
      QStringList found;
      pictures = 0;
      scaled = 0;
      const qreal room = browser->viewport()->width() - 2 * browser->document()->documentMargin();
      for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
          if (!it.fragment().charFormat().isImageFormat())
            continue;
          const QTextImageFormat shown = it.fragment().charFormat().toImageFormat();
          const QSize picture = sizeOf(shown.name());
          ++pictures;
          scaled += shown.width() < picture.width();
          const bool fits = !picture.isEmpty() && shown.width() > 0 &&
                            shown.width() <= std::min<qreal>(room, picture.width()) &&
                            qAbs(shown.height() * picture.width() -
                                 shown.width() * picture.height()) < picture.width();
          if (!fits)
            found << u"%1: %2 × %3 shown of %4 × %5, room %6"_s.arg(shown.name())
                         .arg(shown.width())
                         .arg(shown.height())
                         .arg(picture.width())
                         .arg(picture.height())
                         .arg(room);
        }
      return found;
    };
    QTRY_VERIFY2(misfits().isEmpty(), qPrintable(misfits().join(u"; "_s)));
    QVERIFY2(pictures >= 5, qPrintable(QString::number(pictures)));
    QVERIFY(scaled > 0);
  }

  // A help folder without the README says where it looked.
  void helpWithoutItsFile() {
    QTemporaryDir empty;
    QWidget parent;
    ShowHelp(&parent, empty.path());
    const auto *browser = Child<QTextBrowser>(Child<QDialog>(&parent, "dlgHelp"), "txtHelp");
    QCOMPARE(browser->toPlainText(),
             u"The help cannot be shown: %1/README.md cannot be read."_s.arg(empty.path()));
  }

  // F1 in the main window opens the help; without a home page the credit label opens the
  // About box.
  void mainWindowReachesBoth() {
    TSettingsFolder folder;
    const auto inUse = folder.UseForWindows(u"StempoCards.ini"_s);
    TForms forms;
    TfrmStempoCard *main = forms.Main.get();
    main->show();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    QTest::keyClick(main, Qt::Key_F1);
    QTRY_VERIFY(main->findChild<QDialog *>(u"dlgHelp"_s) &&
                main->findChild<QDialog *>(u"dlgHelp"_s)->isVisible());
    main->findChild<QDialog *>(u"dlgHelp"_s)->close();

    if (!ConfiguredHomePage().isEmpty())
      QSKIP("this build has a home page, which the credit label opens in a web browser");
    bool answered = false;
    AnswerWhenShown(
        "dlgAbout", [](QDialog *box) { QTest::keyClick(box, Qt::Key_Escape); }, answered);
    QTest::mouseClick(Child<QLabel>(main, "lblCredit"), Qt::LeftButton);
    QVERIFY(answered);
  }
};

STEMPO_TEST_MAIN(TestAboutHelp)
#include "test_about_help.moc"
