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

using fixture::Install;
using fixture::Msgfmt;
using fixture::PoText;

namespace {

// The texts of the test form and their Dutch and German translations.
const QList<QStringList> Texts = {
    {QStringLiteral("Settings"), QStringLiteral("Instellingen"), QStringLiteral("Einstellungen")},
    {QStringLiteral("Close"), QStringLiteral("Sluiten"), QStringLiteral("Schließen")},
    {QStringLiteral("Closes the window"), QStringLiteral("Sluit het venster"),
     QStringLiteral("Schließt das Fenster")},
    {QStringLiteral("Status"), QStringLiteral("Status NL"), QStringLiteral("Status DE")},
    {QStringLiteral("What is this"), QStringLiteral("Wat is dit"), QStringLiteral("Was ist das")},
    {QStringLiteral("Move Frontpage (mm)"), QStringLiteral("Voorkant verschuiven (mm)"),
     QStringLiteral("Vorderseite verschieben (mm)")},
    {QStringLiteral("To bottom:"), QStringLiteral("Omlaag:"), QStringLiteral("Nach unten:")},
    {QStringLiteral("Bottom shift"), QStringLiteral("Verschuiving omlaag"),
     QStringLiteral("Verschiebung nach unten")},
    {QStringLiteral("Shifts the page down"), QStringLiteral("Verschuift de pagina omlaag"),
     QStringLiteral("Verschiebt die Seite nach unten")},
    {QStringLiteral("File name"), QStringLiteral("Bestandsnaam"), QStringLiteral("Dateiname")},
    {QStringLiteral("single portrait"), QStringLiteral("enkel staand"),
     QStringLiteral("einseitig hoch")},
    {QStringLiteral("double portrait"), QStringLiteral("dubbel staand"),
     QStringLiteral("doppelseitig hoch")},
    {QStringLiteral("Stempo Card"), QStringLiteral("Stempelkaart"), QStringLiteral("Stempelkarte")},
    {QStringLiteral("Schoolname"), QStringLiteral("Schoolnaam"), QStringLiteral("Schulname")},
    {QStringLiteral(" mm"), QStringLiteral(" mm NL"), QStringLiteral(" mm DE")},
    {QStringLiteral("Rich"), QStringLiteral("Rijk"), QStringLiteral("Reich")},
    {QStringLiteral("Undo"), QStringLiteral("Ongedaan maken"), QStringLiteral("Rückgängig")},
    // An object name that is also a text of the catalogue must stay as it is.
    {QStringLiteral("btnClose"), QStringLiteral("WRONG"), QStringLiteral("WRONG")},
    // A translation that is itself a text of the catalogue: translating twice would show.
    {QStringLiteral("Sluiten"), QStringLiteral("TWICE"), QStringLiteral("TWICE")},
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
  QPushButton *Close = new QPushButton(QStringLiteral("Close"), &Window);
  QGroupBox *Group = new QGroupBox(QStringLiteral("Move Frontpage (mm)"), &Window);
  QLabel *ToBottom = new QLabel(QStringLiteral("To bottom:"), Group);
  QLineEdit *Edit = new QLineEdit(QStringLiteral("0"), Group);
  QSpinBox *Spin = new QSpinBox(Group);
  QComboBox *Combo = new QComboBox(&Window);
  QComboBox *Filled = new QComboBox(&Window);
  QListWidget *List = new QListWidget(&Window);
  QPlainTextEdit *Memo = new QPlainTextEdit(&Window);
  QTextEdit *Rich = new QTextEdit(&Window);
  QLabel *Empty = new QLabel(&Window);
  QAction *Action = new QAction(QStringLiteral("Undo"), &Window);
  QDialog *Other = new QDialog(&Window);

  TForm() {
    Window.setWindowTitle(QStringLiteral("Settings"));
    Window.resize(300, 200);
    Close->setObjectName(QStringLiteral("btnClose"));
    Close->setToolTip(QStringLiteral("Closes the window"));
    Close->setStatusTip(QStringLiteral("Status"));
    Close->setWhatsThis(QStringLiteral("What is this"));
    Close->setGeometry(10, 5, 80, 25);
    Group->setGeometry(20, 40, 200, 100);
    ToBottom->setGeometry(16, 27, 60, 14);
    ToBottom->setAccessibleName(QStringLiteral("Bottom shift"));
    ToBottom->setAccessibleDescription(QStringLiteral("Shifts the page down"));
    Edit->setGeometry(100, 24, 50, 22);
    Edit->setPlaceholderText(QStringLiteral("File name"));
    Spin->setGeometry(100, 60, 60, 22);
    Spin->setSuffix(QStringLiteral(" mm"));
    Combo->addItems({QStringLiteral("single portrait"), QStringLiteral("double portrait")});
    Combo->setItemData(1, 42);
    Combo->setCurrentIndex(1);
    List->addItems({QStringLiteral("double portrait"), QString(), QStringLiteral("Unknown")});
    Memo->setPlainText(QStringLiteral("Stempo Card\nSchoolname\n\nName:"));
    Rich->setHtml(QStringLiteral("<b>Rich</b>"));
    Other->setWindowTitle(QStringLiteral("Settings"));
  }
};

// Answers every text with the same word: a form whose texts come out of uic's code in English
// while this is installed was built without Qt's translation.
class TEverythingTranslator : public QTranslator {
public:
  QString translate(const char *, const char *, const char *, int) const override {
    return QStringLiteral("TRANSLATED BY QT");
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
    QVERIFY(
        Install(Locale.path(), QStringLiteral("nl"), QStringLiteral("default"), CatalogueFor(1)));
    QVERIFY(
        Install(Locale.path(), QStringLiteral("de"), QStringLiteral("default"), CatalogueFor(2)));
    SetLocaleDirectory(Locale.path());
  }
  void cleanupTestCase() { SetLocaleDirectory(QString()); }
  void cleanup() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }

  void translatesEveryText() {
    SelectLanguage(QStringLiteral("nl_NL"));
    TForm f;
    TranslateComponent(&f.Window);
    QCOMPARE(f.Window.windowTitle(), Nl(QStringLiteral("Settings")));
    QCOMPARE(f.Close->text(), Nl(QStringLiteral("Close")));
    QCOMPARE(f.Close->toolTip(), Nl(QStringLiteral("Closes the window")));
    QCOMPARE(f.Close->statusTip(), Nl(QStringLiteral("Status")));
    QCOMPARE(f.Close->whatsThis(), Nl(QStringLiteral("What is this")));
    QCOMPARE(f.Close->objectName(), QStringLiteral("btnClose"));
    QCOMPARE(f.Group->title(), Nl(QStringLiteral("Move Frontpage (mm)")));
    QCOMPARE(f.ToBottom->text(), Nl(QStringLiteral("To bottom:")));
    QCOMPARE(f.ToBottom->accessibleName(), Nl(QStringLiteral("Bottom shift")));
    QCOMPARE(f.ToBottom->accessibleDescription(), Nl(QStringLiteral("Shifts the page down")));
    QCOMPARE(f.Edit->placeholderText(), Nl(QStringLiteral("File name")));
    QCOMPARE(f.Edit->text(), QStringLiteral("0"));
    QCOMPARE(f.Spin->suffix(), Nl(QStringLiteral(" mm")));
    QCOMPARE(f.Combo->itemText(0), Nl(QStringLiteral("single portrait")));
    QCOMPARE(f.Combo->itemText(1), Nl(QStringLiteral("double portrait")));
    QCOMPARE(f.Combo->currentIndex(), 1);
    QCOMPARE(f.Combo->itemData(1), QVariant(42));
    QCOMPARE(f.List->item(0)->text(), Nl(QStringLiteral("double portrait")));
    QCOMPARE(f.List->item(1)->text(), QString());
    QCOMPARE(f.List->item(2)->text(), QStringLiteral("Unknown"));
    QCOMPARE(f.Memo->toPlainText(), QStringLiteral("Stempelkaart\nSchoolnaam\n\nName:"));
    QCOMPARE(f.Action->text(), Nl(QStringLiteral("Undo")));
    // Formatted text is not flattened, and another form is translated on its own.
    QVERIFY(f.Rich->toHtml().contains(QStringLiteral("font-weight")));
    QCOMPARE(f.Other->windowTitle(), QStringLiteral("Settings"));
    // The spin box's own line edit is Qt's part, not a control of the form.
    QCOMPARE(f.Spin->findChild<QLineEdit *>()->text(), QStringLiteral("0 mm NL"));
  }

  void translatedOnlyOnce() {
    SelectLanguage(QStringLiteral("nl"));
    TForm f;
    TranslateComponent(&f.Window);
    TranslateComponent(&f.Window);
    QCOMPARE(f.Close->text(), QStringLiteral("Sluiten"));
  }

  void englishWithoutCatalogue() {
    SelectLanguage(QStringLiteral("fr"));
    TForm f;
    TranslateComponent(&f.Window);
    QCOMPARE(f.Window.windowTitle(), QStringLiteral("Settings"));
    QCOMPARE(f.Close->text(), QStringLiteral("Close"));
    QCOMPARE(f.Combo->itemText(0), QStringLiteral("single portrait"));
  }

  void retranslatesAfterSwitch() {
    SelectLanguage(QStringLiteral("nl"));
    TForm f;
    TranslateComponent(&f.Window);
    // The program changes texts after the form was made.
    f.ToBottom->setText(QStringLiteral("filled by the program"));
    f.Close->setToolTip(QString());
    f.Empty->setText(QStringLiteral("Close"));
    f.Combo->setItemText(0, QStringLiteral("changed"));
    f.List->addItem(QStringLiteral("added by the program"));

    // The same language again: nothing happens.
    SelectLanguage(QStringLiteral("nl"));
    RetranslateComponent(&f.Window);
    QCOMPARE(f.ToBottom->text(), QStringLiteral("filled by the program"));
    QCOMPARE(f.Combo->itemText(0), QStringLiteral("changed"));

    SelectLanguage(QStringLiteral("de"));
    RetranslateComponent(&f.Window);
    QCOMPARE(f.Window.windowTitle(), De(QStringLiteral("Settings")));
    QCOMPARE(f.Close->text(), De(QStringLiteral("Close")));
    QCOMPARE(f.Close->objectName(), QStringLiteral("btnClose"));
    // Design texts the program had changed are put back, in the new language.
    QCOMPARE(f.ToBottom->text(), De(QStringLiteral("To bottom:")));
    QCOMPARE(f.Close->toolTip(), De(QStringLiteral("Closes the window")));
    QCOMPARE(f.Group->title(), De(QStringLiteral("Move Frontpage (mm)")));
    QCOMPARE(f.ToBottom->accessibleName(), De(QStringLiteral("Bottom shift")));
    QCOMPARE(f.Spin->suffix(), De(QStringLiteral(" mm")));
    QCOMPARE(f.Memo->toPlainText(), QStringLiteral("Stempelkarte\nSchulname\n\nName:"));
    QCOMPARE(f.Action->text(), De(QStringLiteral("Undo")));
    // Item lists are rebuilt from their recorded lines; current item and data stay.
    QCOMPARE(f.Combo->count(), 2);
    QCOMPARE(f.Combo->itemText(0), De(QStringLiteral("single portrait")));
    QCOMPARE(f.Combo->itemText(1), De(QStringLiteral("double portrait")));
    QCOMPARE(f.Combo->currentIndex(), 1);
    QCOMPARE(f.Combo->itemData(1), QVariant(42));
    QCOMPARE(f.List->count(), 3);
    QCOMPARE(f.List->item(0)->text(), De(QStringLiteral("double portrait")));
    // A property without a design text was not recorded and is left alone.
    QCOMPARE(f.Empty->text(), QStringLiteral("Close"));
    QCOMPARE(f.Other->windowTitle(), QStringLiteral("Settings"));

    // And back to English, where no catalogue exists.
    SelectLanguage(QStringLiteral("C"));
    RetranslateComponent(&f.Window);
    QCOMPARE(f.Close->text(), QStringLiteral("Close"));
    QCOMPARE(f.ToBottom->text(), QStringLiteral("To bottom:"));
    QCOMPARE(f.Combo->itemText(1), QStringLiteral("double portrait"));
  }

  void itemListsFollowTheRecord() {
    SelectLanguage(QStringLiteral("nl"));
    TForm f;
    TranslateComponent(&f.Window);
    f.Combo->removeItem(1);
    f.List->clear();
    // The program fills a list that was empty at design time: never recorded, never touched.
    f.Filled->addItems({QStringLiteral("Close"), QStringLiteral("Settings")});
    SelectLanguage(QStringLiteral("de"));
    RetranslateComponent(&f.Window);
    QCOMPARE(f.Combo->count(), 2);
    QCOMPARE(f.Combo->itemText(1), De(QStringLiteral("double portrait")));
    QCOMPARE(f.List->count(), 3);
    QCOMPARE(f.List->item(2)->text(), QStringLiteral("Unknown"));
    QCOMPARE(f.Filled->itemText(0), QStringLiteral("Close"));
    QCOMPARE(f.Filled->itemText(1), QStringLiteral("Settings"));
  }

  void destroyedControlIsSkipped() {
    SelectLanguage(QStringLiteral("nl"));
    TForm f;
    TranslateComponent(&f.Window);
    delete f.Group;
    SelectLanguage(QStringLiteral("de"));
    RetranslateComponent(&f.Window);
    QCOMPARE(f.Close->text(), De(QStringLiteral("Close")));
  }

  void retranslateOfUntranslatedFormTranslates() {
    SelectLanguage(QStringLiteral("de"));
    TForm f;
    RetranslateComponent(&f.Window);
    QCOMPARE(f.Close->text(), De(QStringLiteral("Close")));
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
    QVERIFY2(QFileInfo(shipped + QStringLiteral("/nl/LC_MESSAGES/default.mo")).isFile(),
             qPrintable(shipped));
    QVERIFY(QFileInfo(shipped + QStringLiteral("/de/LC_MESSAGES/default.mo")).isFile());
    SetLocaleDirectory(shipped);

    TEverythingTranslator qtTranslator;
    QVERIFY(QCoreApplication::installTranslator(&qtTranslator));
    const std::unique_ptr<QWidget> form = build();
    QCoreApplication::removeTranslator(&qtTranslator);
    const QMap<QString, QString> english = FormTexts(form.get());
    QVERIFY(!english.isEmpty());
    for (auto it = english.cbegin(); it != english.cend(); ++it)
      QVERIFY2(it.value() != QStringLiteral("TRANSLATED BY QT"), qPrintable(it.key()));

    // Every text with a letter in it has a translation in each shipped language, but for the
    // product name, which stays itself, and OK, which is the same word in each of them.
    const QStringList same{QStringLiteral("Stempo Cards"), QStringLiteral("&OK")};
    SelectLanguage(QStringLiteral("nl_NL"));
    TranslateComponent(form.get());
    const QMap<QString, QString> dutch = FormTexts(form.get());
    SelectLanguage(QStringLiteral("de_DE"));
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
      QVERIFY2(dutch[it.key()] != it.value(), qPrintable(it.key() + QStringLiteral(" in Dutch")));
      QVERIFY2(german[it.key()] != it.value(), qPrintable(it.key() + QStringLiteral(" in German")));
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
    auto *left = new QPushButton(QStringLiteral("L"), row);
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
