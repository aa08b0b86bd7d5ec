// SPDX-License-Identifier: GPL-3.0-or-later
#include "CatalogueFixture.h"
#include "TestMain.h"
#include "TestTools.h"
#include "i18n/UTranslate.h"
#include "windows/UFormTranslation.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTranslator>
#include <functional>
#include <memory>

#include "ui_UfrmCustomStempoCard.h"
#include "ui_UfrmSettings.h"
#include "ui_UfrmStempoCard.h"

using namespace Qt::Literals::StringLiterals;

using fixture::Install;
using fixture::Msgfmt;
using fixture::PoText;

namespace {

// The texts of the test form and their Dutch and German translations.
const QList<QStringList> Texts = {
    {u"Settings"_s, u"Instellingen"_s, u"Einstellungen"_s},
    {u"Close"_s, u"Sluiten"_s, u"Schließen"_s},
    {u"Closes the window"_s, u"Sluit het venster"_s, u"Schließt das Fenster"_s},
    {u"Status"_s, u"Status NL"_s, u"Status DE"_s},
    {u"What is this"_s, u"Wat is dit"_s, u"Was ist das"_s},
    {u"Move Frontpage (mm)"_s, u"Voorkant verschuiven (mm)"_s, u"Vorderseite verschieben (mm)"_s},
    {u"To bottom:"_s, u"Omlaag:"_s, u"Nach unten:"_s},
    {u"Bottom shift"_s, u"Verschuiving omlaag"_s, u"Verschiebung nach unten"_s},
    {u"Shifts the page down"_s, u"Verschuift de pagina omlaag"_s,
     u"Verschiebt die Seite nach unten"_s},
    {u"File name"_s, u"Bestandsnaam"_s, u"Dateiname"_s},
    {u"single portrait"_s, u"enkel staand"_s, u"einseitig hoch"_s},
    {u"double portrait"_s, u"dubbel staand"_s, u"doppelseitig hoch"_s},
    {u"Stempo Card"_s, u"Stempelkaart"_s, u"Stempelkarte"_s},
    {u"Schoolname"_s, u"Schoolnaam"_s, u"Schulname"_s},
    {u" mm"_s, u" mm NL"_s, u" mm DE"_s},
    {u"Rich"_s, u"Rijk"_s, u"Reich"_s},
    {u"Undo"_s, u"Ongedaan maken"_s, u"Rückgängig"_s},
    // An object name that is also a text of the catalogue must stay as it is.
    {u"btnClose"_s, u"WRONG"_s, u"WRONG"_s},
    // A translation that is itself a text of the catalogue: translating twice would show.
    {u"Sluiten"_s, u"TWICE"_s, u"TWICE"_s},
};

QByteArray CatalogueFor(int column) {
  fixture::TEntries entries;
  for (const QStringList &row : Texts)
    entries.append({row[0], row[column]});
  return Msgfmt(PoText(entries));
}

QString Nl(const QString &english) {
  for (const QStringList &row : Texts)
    if (row[0] == english)
      return row[1];
  return english;
}
QString De(const QString &english) {
  for (const QStringList &row : Texts)
    if (row[0] == english)
      return row[2];
  return english;
}

// A form like the program's: controls placed by hand, a group box with nested controls, item
// lists, a multi-line edit, a control kind with texts of its own (spin box), a child dialog.
struct TForm {
  QWidget Window;
  QPushButton *Close = new QPushButton(u"Close"_s, &Window);
  QGroupBox *Group = new QGroupBox(u"Move Frontpage (mm)"_s, &Window);
  QLabel *ToBottom = new QLabel(u"To bottom:"_s, Group);
  QLineEdit *Edit = new QLineEdit(u"0"_s, Group);
  QSpinBox *Spin = new QSpinBox(Group);
  QComboBox *Combo = new QComboBox(&Window);
  QComboBox *Filled = new QComboBox(&Window);
  QListWidget *List = new QListWidget(&Window);
  QPlainTextEdit *Memo = new QPlainTextEdit(&Window);
  QTextEdit *Rich = new QTextEdit(&Window);
  QLabel *Empty = new QLabel(&Window);
  QAction *Action = new QAction(u"Undo"_s, &Window);
  QDialog *Other = new QDialog(&Window);

  TForm() {
    Window.setWindowTitle(u"Settings"_s);
    Window.resize(300, 200);
    Close->setObjectName(u"btnClose"_s);
    Close->setToolTip(u"Closes the window"_s);
    Close->setStatusTip(u"Status"_s);
    Close->setWhatsThis(u"What is this"_s);
    Close->setGeometry(10, 5, 80, 25);
    Group->setGeometry(20, 40, 200, 100);
    ToBottom->setGeometry(16, 27, 60, 14);
    ToBottom->setAccessibleName(u"Bottom shift"_s);
    ToBottom->setAccessibleDescription(u"Shifts the page down"_s);
    Edit->setGeometry(100, 24, 50, 22);
    Edit->setPlaceholderText(u"File name"_s);
    Spin->setGeometry(100, 60, 60, 22);
    Spin->setSuffix(u" mm"_s);
    Combo->addItems({u"single portrait"_s, u"double portrait"_s});
    Combo->setItemData(1, 42);
    Combo->setCurrentIndex(1);
    List->addItems({u"double portrait"_s, QString(), u"Unknown"_s});
    Memo->setPlainText(u"Stempo Card\nSchoolname\n\nName:"_s);
    Rich->setHtml(u"<b>Rich</b>"_s);
    Other->setWindowTitle(u"Settings"_s);
  }
};

// Answers every text with the same word: a form whose texts come out of uic's code in English
// while this is installed was built without Qt's translation.
class TEverythingTranslator : public QTranslator {
public:
  QString translate(const char *, const char *, const char *, int) const override {
    return u"TRANSLATED BY QT"_s;
  }
  bool isEmpty() const override { return false; }
};

using TFormBuilder = std::function<std::unique_ptr<QWidget>()>;

template <typename TUi, typename TWidget> TFormBuilder Builder() {
  return [] {
    auto form = std::make_unique<TWidget>();
    TUi ui;
    ui.setupUi(form.get());
    return std::unique_ptr<QWidget>(std::move(form));
  };
}

// The user-visible texts of a form's named controls, by control and property.
QMap<QString, QString> FormTexts(QWidget *form) {
  QMap<QString, QString> texts;
  QList<QObject *> objects = form->findChildren<QObject *>();
  objects.prepend(form);
  for (QObject *object : objects) {
    if (object->objectName().isEmpty() || object->objectName().startsWith(QLatin1String("qt_")))
      continue;
    for (const char *property :
         {"windowTitle", "text", "title", "toolTip", "statusTip", "whatsThis", "placeholderText",
          "accessibleName", "accessibleDescription"}) {
      const QString text = object->property(property).toString();
      if (!text.isEmpty())
        texts.insert(object->objectName() + QLatin1Char('.') + QLatin1String(property), text);
    }
  }
  return texts;
}

bool HasLetter(const QString &text) {
  return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

} // namespace

Q_DECLARE_METATYPE(TFormBuilder)

class TestFormTranslation : public QObject {
  Q_OBJECT
  QTemporaryDir Locale;

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(Install(Locale.path(), u"nl"_s, u"default"_s, CatalogueFor(1)));
    QVERIFY(Install(Locale.path(), u"de"_s, u"default"_s, CatalogueFor(2)));
    SetLocaleDirectory(Locale.path());
  }
  void cleanupTestCase() { SetLocaleDirectory(QString()); }
  void cleanup() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }

  void translatesEveryText() {
    SelectLanguage(u"nl_NL"_s);
    TForm f;
    TranslateComponent(&f.Window);
    QCOMPARE(f.Window.windowTitle(), Nl(u"Settings"_s));
    QCOMPARE(f.Close->text(), Nl(u"Close"_s));
    QCOMPARE(f.Close->toolTip(), Nl(u"Closes the window"_s));
    QCOMPARE(f.Close->statusTip(), Nl(u"Status"_s));
    QCOMPARE(f.Close->whatsThis(), Nl(u"What is this"_s));
    QCOMPARE(f.Close->objectName(), u"btnClose"_s);
    QCOMPARE(f.Group->title(), Nl(u"Move Frontpage (mm)"_s));
    QCOMPARE(f.ToBottom->text(), Nl(u"To bottom:"_s));
    QCOMPARE(f.ToBottom->accessibleName(), Nl(u"Bottom shift"_s));
    QCOMPARE(f.ToBottom->accessibleDescription(), Nl(u"Shifts the page down"_s));
    QCOMPARE(f.Edit->placeholderText(), Nl(u"File name"_s));
    QCOMPARE(f.Edit->text(), u"0"_s);
    QCOMPARE(f.Spin->suffix(), Nl(u" mm"_s));
    QCOMPARE(f.Combo->itemText(0), Nl(u"single portrait"_s));
    QCOMPARE(f.Combo->itemText(1), Nl(u"double portrait"_s));
    QCOMPARE(f.Combo->currentIndex(), 1);
    QCOMPARE(f.Combo->itemData(1), QVariant(42));
    QCOMPARE(f.List->item(0)->text(), Nl(u"double portrait"_s));
    QCOMPARE(f.List->item(1)->text(), QString());
    QCOMPARE(f.List->item(2)->text(), u"Unknown"_s);
    QCOMPARE(f.Memo->toPlainText(), u"Stempelkaart\nSchoolnaam\n\nName:"_s);
    QCOMPARE(f.Action->text(), Nl(u"Undo"_s));
    // Formatted text is not flattened, and another form is translated on its own.
    QVERIFY(f.Rich->toHtml().contains(u"font-weight"_s));
    QCOMPARE(f.Other->windowTitle(), u"Settings"_s);
    // The spin box's own line edit is Qt's part, not a control of the form.
    QCOMPARE(f.Spin->findChild<QLineEdit *>()->text(), u"0 mm NL"_s);
  }

  void translatedOnlyOnce() {
    SelectLanguage(u"nl"_s);
    TForm f;
    TranslateComponent(&f.Window);
    TranslateComponent(&f.Window);
    QCOMPARE(f.Close->text(), u"Sluiten"_s);
  }

  void englishWithoutCatalogue() {
    SelectLanguage(u"fr"_s);
    TForm f;
    TranslateComponent(&f.Window);
    QCOMPARE(f.Window.windowTitle(), u"Settings"_s);
    QCOMPARE(f.Close->text(), u"Close"_s);
    QCOMPARE(f.Combo->itemText(0), u"single portrait"_s);
  }

  void retranslatesAfterSwitch() {
    SelectLanguage(u"nl"_s);
    TForm f;
    TranslateComponent(&f.Window);
    // The program changes texts after the form was made.
    f.ToBottom->setText(u"filled by the program"_s);
    f.Close->setToolTip(QString());
    f.Empty->setText(u"Close"_s);
    f.Combo->setItemText(0, u"changed"_s);
    f.List->addItem(u"added by the program"_s);

    // The same language again: nothing happens.
    SelectLanguage(u"nl"_s);
    RetranslateComponent(&f.Window);
    QCOMPARE(f.ToBottom->text(), u"filled by the program"_s);
    QCOMPARE(f.Combo->itemText(0), u"changed"_s);

    SelectLanguage(u"de"_s);
    RetranslateComponent(&f.Window);
    QCOMPARE(f.Window.windowTitle(), De(u"Settings"_s));
    QCOMPARE(f.Close->text(), De(u"Close"_s));
    QCOMPARE(f.Close->objectName(), u"btnClose"_s);
    // Design texts the program had changed are put back, in the new language.
    QCOMPARE(f.ToBottom->text(), De(u"To bottom:"_s));
    QCOMPARE(f.Close->toolTip(), De(u"Closes the window"_s));
    QCOMPARE(f.Group->title(), De(u"Move Frontpage (mm)"_s));
    QCOMPARE(f.ToBottom->accessibleName(), De(u"Bottom shift"_s));
    QCOMPARE(f.Spin->suffix(), De(u" mm"_s));
    QCOMPARE(f.Memo->toPlainText(), u"Stempelkarte\nSchulname\n\nName:"_s);
    QCOMPARE(f.Action->text(), De(u"Undo"_s));
    // Item lists are rebuilt from their recorded lines; current item and data stay.
    QCOMPARE(f.Combo->count(), 2);
    QCOMPARE(f.Combo->itemText(0), De(u"single portrait"_s));
    QCOMPARE(f.Combo->itemText(1), De(u"double portrait"_s));
    QCOMPARE(f.Combo->currentIndex(), 1);
    QCOMPARE(f.Combo->itemData(1), QVariant(42));
    QCOMPARE(f.List->count(), 3);
    QCOMPARE(f.List->item(0)->text(), De(u"double portrait"_s));
    // A property without a design text was not recorded and is left alone.
    QCOMPARE(f.Empty->text(), u"Close"_s);
    QCOMPARE(f.Other->windowTitle(), u"Settings"_s);

    // And back to English, where no catalogue exists.
    SelectLanguage(u"C"_s);
    RetranslateComponent(&f.Window);
    QCOMPARE(f.Close->text(), u"Close"_s);
    QCOMPARE(f.ToBottom->text(), u"To bottom:"_s);
    QCOMPARE(f.Combo->itemText(1), u"double portrait"_s);
  }

  void itemListsFollowTheRecord() {
    SelectLanguage(u"nl"_s);
    TForm f;
    TranslateComponent(&f.Window);
    f.Combo->removeItem(1);
    f.List->clear();
    // The program fills a list that was empty at design time: never recorded, never touched.
    f.Filled->addItems({u"Close"_s, u"Settings"_s});
    SelectLanguage(u"de"_s);
    RetranslateComponent(&f.Window);
    QCOMPARE(f.Combo->count(), 2);
    QCOMPARE(f.Combo->itemText(1), De(u"double portrait"_s));
    QCOMPARE(f.List->count(), 3);
    QCOMPARE(f.List->item(2)->text(), u"Unknown"_s);
    QCOMPARE(f.Filled->itemText(0), u"Close"_s);
    QCOMPARE(f.Filled->itemText(1), u"Settings"_s);
  }

  void destroyedControlIsSkipped() {
    SelectLanguage(u"nl"_s);
    TForm f;
    TranslateComponent(&f.Window);
    delete f.Group;
    SelectLanguage(u"de"_s);
    RetranslateComponent(&f.Window);
    QCOMPARE(f.Close->text(), De(u"Close"_s));
  }

  void retranslateOfUntranslatedFormTranslates() {
    SelectLanguage(u"de"_s);
    TForm f;
    RetranslateComponent(&f.Window);
    QCOMPARE(f.Close->text(), De(u"Close"_s));
  }

  // The program's three forms, with the catalogues this build compiled from po/*.po.
  void programForms_data() {
    QTest::addColumn<TFormBuilder>("build");
    QTest::newRow("main window") << Builder<Ui::TfrmStempoCard, QWidget>();
    QTest::newRow("settings") << Builder<Ui::TfrmSettings, QDialog>();
    QTest::newRow("custom layout") << Builder<Ui::TfrmCustomStempoCard, QDialog>();
  }
  void programForms() {
    QFETCH(TFormBuilder, build);
    const QString shipped = ShippedLocaleDir();
    QVERIFY2(QFileInfo(shipped + u"/nl/LC_MESSAGES/default.mo"_s).isFile(), qPrintable(shipped));
    QVERIFY(QFileInfo(shipped + u"/de/LC_MESSAGES/default.mo"_s).isFile());
    SetLocaleDirectory(shipped);

    TEverythingTranslator qtTranslator;
    QVERIFY(QCoreApplication::installTranslator(&qtTranslator));
    const std::unique_ptr<QWidget> form = build();
    QCoreApplication::removeTranslator(&qtTranslator);
    const QMap<QString, QString> english = FormTexts(form.get());
    QVERIFY(!english.isEmpty());
    for (auto it = english.cbegin(); it != english.cend(); ++it)
      QVERIFY2(it.value() != u"TRANSLATED BY QT"_s, qPrintable(it.key()));

    // Every text with a letter in it has a translation in each shipped language, but for the
    // product name, which stays itself, and OK, which is the same word in each of them.
    const QStringList same{u"Stempo Cards"_s, u"&OK"_s};
    SelectLanguage(u"nl_NL"_s);
    TranslateComponent(form.get());
    const QMap<QString, QString> dutch = FormTexts(form.get());
    SelectLanguage(u"de_DE"_s);
    RetranslateComponent(form.get());
    const QMap<QString, QString> german = FormTexts(form.get());
    QCOMPARE(dutch.keys(), english.keys());
    QCOMPARE(german.keys(), english.keys());
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
      if (!HasLetter(it.value()) || same.contains(it.value())) {
        QCOMPARE(dutch[it.key()], it.value());
        QCOMPARE(german[it.key()], it.value());
        continue;
      }
      QVERIFY2(dutch[it.key()] != it.value(), qPrintable(it.key() + u" in Dutch"_s));
      QVERIFY2(german[it.key()] != it.value(), qPrintable(it.key() + u" in German"_s));
    }
    QVERIFY(german != dutch);
    SetLocaleDirectory(Locale.path());
  }

  void leftToRightLeavesFormAlone() {
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    TForm f;
    ApplyBiDiMode(&f.Window);
    QCOMPARE(f.Window.layoutDirection(), Qt::LeftToRight);
    QVERIFY(!f.Window.testAttribute(Qt::WA_SetLayoutDirection));
    QCOMPARE(f.Close->geometry(), QRect(10, 5, 80, 25));
    QCOMPARE(f.Group->geometry(), QRect(20, 40, 200, 100));
    QCOMPARE(f.ToBottom->geometry(), QRect(16, 27, 60, 14));
  }

  void rightToLeftMirrors() {
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    TForm f;
    // A row placed by a layout inside the group: the layout mirrors it by itself.
    auto *row = new QWidget(f.Group);
    row->setGeometry(10, 70, 180, 25);
    auto *layout = new QHBoxLayout(row);
    auto *left = new QPushButton(u"L"_s, row);
    layout->addWidget(left);
    layout->addStretch();
    f.Window.setLayoutDirection(Qt::LeftToRight); // as designed, before the mirroring
    row->show();
    layout->activate();
    const QRect leftBefore = left->geometry();

    ApplyBiDiMode(&f.Window);
    QCOMPARE(f.Window.layoutDirection(), Qt::RightToLeft);
    QCOMPARE(f.ToBottom->layoutDirection(), Qt::RightToLeft);
    // x' = parent width - x - width, in the form and in the group box.
    QCOMPARE(f.Close->geometry(), QRect(300 - 10 - 80, 5, 80, 25));
    QCOMPARE(f.Group->geometry(), QRect(300 - 20 - 200, 40, 200, 100));
    QCOMPARE(f.ToBottom->geometry(), QRect(200 - 16 - 60, 27, 60, 14));
    QCOMPARE(f.Edit->geometry(), QRect(200 - 100 - 50, 24, 50, 22));
    QCOMPARE(row->geometry(), QRect(200 - 10 - 180, 70, 180, 25));
    layout->activate();
    QCOMPARE(left->geometry().x(), 180 - leftBefore.x() - leftBefore.width());
    QCOMPARE(f.Window.size(), QSize(300, 200));
  }
};

STEMPO_TEST_MAIN(TestFormTranslation)
#include "test_form_translation.moc"
