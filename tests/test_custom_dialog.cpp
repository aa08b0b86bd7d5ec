// SPDX-License-Identifier: GPL-3.0-or-later
#include "CatalogueFixture.h"
#include "TestMain.h"
#include "TestSettings.h"
#include "TestWindows.h"
#include "app/UProgram.h"
#include "i18n/UTranslate.h"
#include "layouts/UCustomLayoutArgument.h"
#include "layouts/UCustomStempoCard.h"
#include "render/UPageRenderers.h"
#include "settings/TSettings.h"
#include "windows/TPrintPreview.h"
#include "windows/UFormTranslation.h"
#include "windows/UfrmCustomStempoCard.h"
#include "windows/UfrmStempoCard.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

using namespace Qt::Literals::StringLiterals;

// Drives the custom card dialog as a user would, with clicks and keys on its four lists, and
// checks what reaches the main window. A pick can make later ones unavailable; the dialog then
// picks again, and the layout becomes the main window's current card, drawn in the front and back
// panes. Every run of a test gets new forms and its own settings folder from init, and cleanup
// takes them down. A failed check inside a helper ends only that helper, so slots that click
// through helpers ask QTest::currentTestFailed() before going on.
Q_DECLARE_METATYPE(TStempoCartInfo)

namespace {

// Picks() returns the picks in this order, and the expected lists in the tests are written to
// match: sides, stamps, header, cards.
const char *const ListNames[] = {"lbPrintSides", "lbStampsCount", "lbHeaderSize", "lbCardsCount"};

QStringList Texts(const QListWidget *list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i)
    texts << list->item(i)->text();
  return texts;
}

// With no pick or several it returns a text such as "<0 picked>". That matches no item, so the
// comparison fails and its message shows the reason.
QString Picked(const QListWidget *list) {
  const QList<QListWidgetItem *> selected = list->selectedItems();
  return selected.size() == 1 ? selected.first()->text() : u"<%1 picked>"_s.arg(selected.size());
}

// The pages of a layout drawn on a fixed A4 sheet, painted at 1 pixel per millimetre.
QList<QImage> Pictures(const TStempoCartInfo &card) {
  TFixedPaperSource paper;
  TPageDocument front;
  TPageDocument back;
  front.UsePrinterOptions = true;
  back.UsePrinterOptions = true;
  RedrawPages(front, back, paper, card, GetSettings());
  QList<QImage> pictures;
  // Front pages come first, so the pictures of two layouts line up page by page. A single sided
  // layout adds no back page.
  for (const TPageRecord &page : front.Pages() + back.Pages()) {
    // Page sizes are in tenths of a millimetre: 2100 by 2970 becomes 210 by 297 pixels.
    QImage image(page.Width / 10, page.Height / 10, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels. Without the fill, two equal pages could compare as
    // different.
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, page, QRectF(image.rect()));
    // Drawing is finished before the image is copied into the list; QImage makes a deep copy while
    // a painter is still active on it.
    painter.end();
    pictures << image;
  }
  return pictures;
}

} // namespace

class TestCustomDialog : public QObject {
  Q_OBJECT

  std::unique_ptr<TSettingsFolder> SettingsDir;
  // Declared after the settings folder, so the forms are destroyed first even if cleanup has not
  // run.
  std::unique_ptr<TForms> Forms;

  TfrmCustomStempoCard *Dialog() const { return CustomDialog(Forms->Main.get()); }
  TfrmStempoCard *Main() const { return Forms->Main.get(); }
  QListWidget *List(const char *name) const {
    return Dialog()->findChild<QListWidget *>(QLatin1String(name));
  }
  QStringList Picks() const {
    QStringList picks;
    for (const char *name : ListNames)
      picks << Picked(List(name));
    return picks;
  }

  // Waits until the window is exposed, because Act works with the positions of items on the
  // screen.
  void ShowDialog() {
    Dialog()->show();
    QVERIFY(QTest::qWaitForWindowExposed(Dialog()));
  }

  // "lbStampsCount=25" clicks the item "25" of that list; "lbStampsCount=<Down>"
  // presses the down arrow in it.
  void Act(const QString &step) {
    const QString name = step.section(u'=', 0, 0);
    const QString text = step.section(u'=', 1);
    auto *list = Dialog()->findChild<QListWidget *>(name);
    QVERIFY2(list, qPrintable(name));
    if (text == u"<Down>") {
      // The step does not say which item the key should reach, so nothing is checked here; the
      // caller compares the picks afterwards.
      QTest::keyClick(list, Qt::Key_Down);
      return;
    }
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(step));
    // An item further down, such as "100" among the stamps, can lie outside the visible part,
    // where a click would miss it. It is scrolled into view first, and the check below proves that
    // it is wholly visible.
    list->scrollToItem(found.first());
    const QRect place = list->visualItemRect(found.first());
    QVERIFY(list->viewport()->rect().contains(place));
    // visualItemRect gives viewport coordinates, so the click must go to the viewport and not to
    // the list widget itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    // The click may change what the lists offer; the clicked item must still be the only pick
    // afterwards.
    QCOMPARE(Picked(list), text);
  }

  // Stops at the first failed step, since later steps would act on the wrong picks.
  void ActAll(const QStringList &steps) {
    for (const QString &step : steps) {
      Act(step);
      if (QTest::currentTestFailed())
        return;
    }
  }

private Q_SLOTS:
  // Runs before every test function and every data row. The settings folder is put in use before
  // the forms are built, and cleanup goes the other way: forms, settings, folder.
  void init() {
    SettingsDir = std::make_unique<TSettingsFolder>();
    QVERIFY(SettingsDir->IsValid());
    SettingsDir->Use();
    Forms = std::make_unique<TForms>();
    QCOMPARE(Dialog()->parentWidget(), Main());
  }

  void cleanup() {
    Forms.reset();
    FreeSettings();
    SettingsDir.reset();
  }

  void firstShowing() {
    auto *description = Dialog()->findChild<QLabel *>(u"lblDescription"_s);
    QVERIFY(description);
    // Until the dialog is first shown it has applied nothing, so the main window is still on the
    // first preset.
    QCOMPARE(description->text(), u"No description"_s);
    QCOMPARE(Main()->CurrentCard(), PresetTable().first());

    ShowDialog();
    QCOMPARE(Texts(List("lbPrintSides")),
             (QStringList{u"double landscape"_s, u"double portrait"_s, u"single landscape"_s,
                          u"single portrait"_s}));
    // The first item of each list is picked. Double landscape offers stamps from 10, and 10 stamps
    // allow header 2 alone.
    QCOMPARE(Picks(), (QStringList{u"double landscape"_s, u"10"_s, u"2"_s, u"1"_s}));
    // Each item carries the model's value, not merely its text.
    QCOMPARE(List("lbPrintSides")->item(0)->data(Qt::UserRole).toInt(), 3);
    QCOMPARE(List("lbStampsCount")->item(0)->data(Qt::UserRole).toInt(), 10);
    QCOMPARE(description->text(), u"Double sided landscape 1 card with 10 stamps"_s);

    const TStempoCartInfo want{6, 1, 2, 1, 1};
    QCOMPARE(Main()->CurrentCard(), want);
    // Applied means drawn: a landscape front page and a back page.
    QCOMPARE(FrontPane(Main())->PageCount(), 1);
    QCOMPARE(FrontPane(Main())->Orientation(), 1);
    QCOMPARE(BackPane(Main())->PageCount(), 1);
  }

  // A pick that is no longer offered is replaced by the first one offered; a pick still on offer
  // stays. The steps start from the first showing: double landscape, 10, 2, 1.
  void repick_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("offers");
    QTest::addColumn<TStempoCartInfo>("card");
    QTest::addColumn<QString>("description");
    const auto s = [](std::initializer_list<const char *> texts) {
      QStringList list;
      for (const char *text : texts)
        list << QString::fromUtf8(text);
      return list;
    };
    // 7 stamps are not offered double sided, so the pick falls to 10, which leaves header 2 as the
    // sole offer: (10 + 2) / 2 = 6.
    QTest::newRow("single portrait 7, then double portrait: stamps 10, header 2")
        << s({"lbPrintSides=single portrait", "lbStampsCount=7", "lbPrintSides=double portrait"})
        << s({"double portrait", "10", "2", "1"}) << u"lbHeaderSize"_s << s({"2"})
        << TStempoCartInfo{6, 1, 2, 0, 1} << u"Double sided portrait 1 card with 10 stamps"_s;
    QTest::newRow("stamps 25 header 3, then stamps 30: header 2")
        << s({"lbStampsCount=25", "lbHeaderSize=3", "lbStampsCount=30"})
        << s({"double landscape", "30", "2", "1"}) << u"lbHeaderSize"_s << s({"2", "4"})
        << TStempoCartInfo{16, 1, 2, 1, 1} << u"Double sided landscape 1 card with 30 stamps"_s;
    // Portrait stops at 4 cards, so 8 falls back to 1, while stamps 10 and header 2 stay. Single
    // sided, the sum is not halved: 10 + 2 = 12.
    QTest::newRow("single landscape 8 cards, then single portrait: cards 1")
        << s({"lbPrintSides=single landscape", "lbCardsCount=8", "lbPrintSides=single portrait"})
        << s({"single portrait", "10", "2", "1"}) << u"lbCardsCount"_s << s({"1", "2", "3", "4"})
        << TStempoCartInfo{12, 1, 2, 0, 0} << u"Single sided portrait 1 card with 10 stamps"_s;
    // Down moves from 10 to 15. The odd count rules out header 2, so 1 is taken: (15 + 1) / 2 = 8.
    QTest::newRow("down arrow to stamps 15: header 1")
        << s({"lbStampsCount=<Down>"}) << s({"double landscape", "15", "1", "1"})
        << u"lbHeaderSize"_s << s({"1", "3"}) << TStempoCartInfo{8, 1, 1, 1, 1}
        << u"Double sided landscape 1 card with 15 stamps"_s;
    QTest::newRow("last items of every list")
        << s({"lbStampsCount=100", "lbHeaderSize=8", "lbCardsCount=8"})
        << s({"double landscape", "100", "8", "8"}) << u"lbHeaderSize"_s << s({"2", "4", "6", "8"})
        << TStempoCartInfo{54, 8, 8, 1, 1} << u"Double sided landscape 8 cards with 100 stamps"_s;
  }

  void repick() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, picks);
    QFETCH(QString, list);
    QFETCH(QStringList, offers);
    QFETCH(TStempoCartInfo, card);
    QFETCH(QString, description);
    ShowDialog();
    ActAll(steps);
    if (QTest::currentTestFailed())
      return;
    QCOMPARE(Picks(), picks);
    QCOMPARE(Texts(Dialog()->findChild<QListWidget *>(list)), offers);
    QCOMPARE(Dialog()->findChild<QLabel *>(u"lblDescription"_s)->text(), description);
    QCOMPARE(Main()->CurrentCard(), card);
    QCOMPARE(FrontPane(Main())->Orientation(), int(card.Orientation));
    // The flag doubles as the expected number of back pages, 1 or 0.
    QCOMPARE(BackPane(Main())->PageCount(), int(card.DoubleSided));
  }

  void closeAndReopen_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("button Close") << false;
    QTest::newRow("window's close box") << true;
  }

  void closeAndReopen() {
    QFETCH(bool, closeBox);
    ShowDialog();
    ActAll({u"lbPrintSides=single landscape"_s, u"lbStampsCount=20"_s, u"lbHeaderSize=5"_s,
            u"lbCardsCount=7"_s});
    if (QTest::currentTestFailed())
      return;
    const TStempoCartInfo custom{25, 7, 5, 1, 0};
    QCOMPARE(Main()->CurrentCard(), custom);
    if (closeBox)
      QVERIFY(Dialog()->close());
    else
      QTest::mouseClick(Dialog()->findChild<QPushButton *>(u"btnClose"_s), Qt::LeftButton);
    QVERIFY(!Dialog()->isVisible());
    // The button accepts and the close box rejects, yet the layout must survive both ways.
    QCOMPARE(Dialog()->result(), closeBox ? int(QDialog::Rejected) : int(QDialog::Accepted));
    // No cancel: the last applied layout stays.
    QCOMPARE(Main()->CurrentCard(), custom);

    // Meanwhile the user takes a preset.
    auto *carts = Main()->findChild<QComboBox *>(u"cmbCarts"_s);
    carts->setCurrentIndex(2);
    // QComboBox emits activated only for a user's choice and not for setCurrentIndex, so the test
    // raises the signal itself.
    Q_EMIT carts->activated(2);
    QCOMPARE(Main()->CurrentCard(), PresetTable().at(2));

    ShowDialog();
    // The dialog remembers its picks while hidden, and showing it again applies them over the
    // preset: 20 + 5 = 25 once more.
    QCOMPARE(Picks(), (QStringList{u"single landscape"_s, u"20"_s, u"5"_s, u"7"_s}));
    QCOMPARE(Main()->CurrentCard(), custom);
    QCOMPARE(BackPane(Main())->PageCount(), 0);
  }

  void modalShowingEndsWithARedraw_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("button Close") << false;
    QTest::newRow("window's close box") << true;
  }

  void modalShowingEndsWithARedraw() {
    QFETCH(bool, closeBox);
    auto *carts = Main()->findChild<QComboBox *>(u"cmbCarts"_s);
    // The entry that opens the dialog comes after the presets, so its index equals their number.
    const int customEntry = int(PresetTable().size());
    QCOMPARE(carts->count(), customEntry + 1);
    carts->setCurrentIndex(customEntry);

    bool shownModal = false;
    // Has to be queued before the signal below is raised, because that call does not return until
    // the modal dialog closes. The timer then fires inside the dialog's own event loop.
    QTimer::singleShot(0, Dialog(), [&] {
      // Stored and checked later: a failed QVERIFY here would leave the lambda early and the
      // dialog would stay open.
      shownModal = Dialog()->isVisible() && QApplication::activeModalWidget() == Dialog();
      ActAll({u"lbPrintSides=double portrait"_s, u"lbStampsCount=20"_s, u"lbHeaderSize=4"_s,
              u"lbCardsCount=3"_s});
      // Emptied here, the panes hold pages afterwards only if drawn once the dialog has closed.
      FrontPane(Main())->Clear();
      BackPane(Main())->Clear();
      // Closed whatever happened above, or exec would never return.
      if (closeBox)
        Dialog()->close();
      else
        QTest::mouseClick(Dialog()->findChild<QPushButton *>(u"btnClose"_s), Qt::LeftButton);
    });
    Q_EMIT carts->activated(customEntry);
    if (QTest::currentTestFailed())
      return;
    QVERIFY(shownModal);
    QVERIFY(!Dialog()->isVisible());
    QCOMPARE(carts->currentIndex(), customEntry);
    const TStempoCartInfo custom{12, 3, 4, 0, 1};
    QCOMPARE(Main()->CurrentCard(), custom);
    QCOMPARE(FrontPane(Main())->PageCount(), 1);
    QCOMPARE(FrontPane(Main())->Orientation(), 0);
    QCOMPARE(BackPane(Main())->PageCount(), 1);
  }

  void picksSurviveALanguageSwitch() {
    ShowDialog();
    Act(u"lbPrintSides=single landscape"_s);
    Dialog()->close();
    if (QTest::currentTestFailed())
      return;

    // The German texts sort in another order than the English ones, so the pick
    // is found only by its value.
    QTemporaryDir locale;
    QVERIFY(fixture::Install(locale.path(), u"de"_s, u"default"_s,
                             fixture::Msgfmt(fixture::PoText({
                                 {u"single portrait"_s, u"einseitig hoch"_s},
                                 {u"single landscape"_s, u"einseitig quer"_s},
                                 {u"double portrait"_s, u"beidseitig hoch"_s},
                                 {u"double landscape"_s, u"beidseitig quer"_s},
                             }))));
    SetLocaleDirectory(locale.path());
    const QString startLanguage = CurrentLanguage();
    SelectLanguage(u"de"_s);
    RetranslateComponent(Dialog());
    // Single landscape has the value 1 and must move from row 2 of the English list to row 3 of
    // the German one.
    ShowDialog();
    // The results are copied first and compared last. A failed QCOMPARE returns at once and would
    // leave German selected and the locale directory set to a temporary folder that is deleted on
    // return.
    const QStringList texts = Texts(List("lbPrintSides"));
    const QString picked = Picked(List("lbPrintSides"));
    const TStempoCartInfo card = Main()->CurrentCard();
    SelectLanguage(startLanguage);
    SetLocaleDirectory(QString());

    QCOMPARE(texts, (QStringList{u"beidseitig hoch"_s, u"beidseitig quer"_s, u"einseitig hoch"_s,
                                 u"einseitig quer"_s}));
    QCOMPARE(picked, u"einseitig quer"_s);
    const TStempoCartInfo want{12, 1, 2, 1, 0};
    QCOMPARE(card, want);
  }

  void commandLineGivesTheDialogsLayout_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QStringList>("steps");
    // No steps: the argument has to match what the dialog picks by itself when first shown.
    QTest::newRow("first showing") << u"double-landscape,10,2,1"_s << QStringList();
    QTest::newRow("single portrait")
        << u"single-portrait,7,3,4"_s
        << QStringList{u"lbPrintSides=single portrait"_s, u"lbStampsCount=7"_s, u"lbHeaderSize=3"_s,
                       u"lbCardsCount=4"_s};
    // An odd stamps count needs an odd header: (45 + 9) / 2 = 27 a side.
    QTest::newRow("double portrait, odd stamps")
        << u"double-portrait,45,9,2"_s
        << QStringList{u"lbPrintSides=double portrait"_s, u"lbStampsCount=45"_s,
                       u"lbHeaderSize=9"_s, u"lbCardsCount=2"_s};
  }

  void commandLineGivesTheDialogsLayout() {
    QFETCH(QString, argument);
    QFETCH(QStringList, steps);
    ShowDialog();
    ActAll(steps);
    if (QTest::currentTestFailed())
      return;
    const TCustomLayoutArgument parsed = ParseCustomLayout(argument);
    // Card is empty when the argument is refused, so this has to come before it is dereferenced; a
    // failure prints the parser's message.
    QVERIFY2(parsed.Card, qPrintable(parsed.Error));
    QCOMPARE(*parsed.Card, Main()->CurrentCard());
    const QList<QImage> fromDialog = Pictures(Main()->CurrentCard());
    const QList<QImage> fromArgument = Pictures(*parsed.Card);
    QCOMPARE(fromArgument.size(), Main()->CurrentCard().DoubleSided ? 2 : 1);
    // Compares the pages in order and pixel by pixel, front page first.
    QVERIFY(fromArgument == fromDialog);
  }
};

STEMPO_TEST_MAIN(TestCustomDialog)
#include "test_custom_dialog.moc"
