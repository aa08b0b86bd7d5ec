// SPDX-License-Identifier: GPL-3.0-or-later
#include "CatalogueFixture.h"
#include "TestMain.h"
#include "TestSettings.h"
#include "TestWindows.h"
#include "app/UProgram.h"
#include "app/UStempoApplication.h"
#include "i18n/UMoCatalogue.h"
#include "i18n/UTranslate.h"
#include "layouts/UStempoCartInfo.h"
#include "print/UPrintDialogs.h"
#include "render/UPageRecord.h"
#include "settings/TSettings.h"
#include "settings/UIniFile.h"
#include "ui_UfrmCustomStempoCard.h"
#include "ui_UfrmSettings.h"
#include "ui_UfrmStempoCard.h"
#include "windows/TPrintPreview.h"
#include "windows/UFontDialog.h"
#include "windows/UfrmCustomStempoCard.h"
#include "windows/UfrmSettings.h"
#include "windows/UfrmStempoCard.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMetaProperty>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <map>
#include <memory>

using namespace Qt::Literals::StringLiterals;

using TNames = std::map<QString, QString>;
Q_DECLARE_METATYPE(TNames)

namespace {

QString SourceFile(const QString &relative) {
  return qEnvironmentVariable("STEMPO_SOURCE_DIR") + QLatin1Char('/') + relative;
}

// The shipped catalogue of a language, compiled by msgfmt from the source tree; empty when
// the language is not shipped.
QByteArray Shipped(const QString &poFile) {
  QFile po(SourceFile(poFile));
  if (!po.open(QIODevice::ReadOnly))
    return {};
  return fixture::Msgfmt(QString::fromUtf8(po.readAll()), {u"--check"_s});
}

// A language folder: the shipped catalogues of both domains when the language is shipped,
// otherwise a small catalogue of the texts only.
bool InstallLanguage(const QString &locale, const QString &folder) {
  const QString code = folder.toLower();
  if (QFile::exists(SourceFile(u"po/%1.po"_s.arg(code))))
    return fixture::Install(locale, folder, u"default"_s, Shipped(u"po/%1.po"_s.arg(code))) &&
           fixture::Install(locale, folder, u"languages"_s,
                            Shipped(u"po/languages/%1.po"_s.arg(code)));
  return fixture::Install(locale, folder, u"default"_s,
                          fixture::Msgfmt(fixture::PoText({{u"Close"_s, u"[Close]"_s}})));
}

// The codes of the folders that hold the texts' catalogue, in lower case, in the order the
// file system gives them (read without Qt, so the program's own listing is not its own judge).
QStringList FolderOrder(const QString &locale) {
  QStringList codes;
  std::error_code error;
  for (const auto &entry : std::filesystem::directory_iterator(locale.toStdString(), error)) {
    const QString code = QString::fromStdString(entry.path().filename().string()).toLower();
    if (std::filesystem::is_regular_file(entry.path() / "LC_MESSAGES" / "default.mo") &&
        !codes.contains(code))
      codes.append(code);
  }
  return codes;
}

QStringList ItemsOf(const QComboBox *combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i)
    items.append(combo->itemText(i));
  return items;
}

QStringList ItemsOf(const QListWidget *list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i)
    items.append(list->item(i)->text());
  return items;
}

// The row of a list whose item carries the value (the custom layout dialog keeps each offer's
// value beside its text); -1 when none does.
int RowOfValue(const QListWidget *list, int value) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->data(Qt::UserRole).toInt() == value)
      return i;
  return -1;
}

// The controls of a form with that name; the dialogs the main window owns are forms of their own.
QList<QObject *> ControlsNamed(QObject *parent, const QString &name) {
  QList<QObject *> found;
  for (QObject *child : parent->children()) {
    const auto *widget = qobject_cast<const QWidget *>(child);
    if (widget && widget->isWindow() && widget->windowType() != Qt::Popup)
      continue;
    if (child->objectName() == name)
      found.append(child);
    found += ControlsNamed(child, name);
  }
  return found;
}

// Compares every text of a form's design that the catalogue translates with what the form
// shows: each string property of each control, and the items of lists. The design is the form
// built a second time, untranslated. Returns the number of texts compared, -1 at a mismatch.
int CompareDesignTexts(QWidget &design, QWidget *form, const TMoCatalogue &catalogue) {
  int compared = 0;
  const auto counterpart = [form](const QObject *object) -> QObject * {
    if (object->parent() == nullptr)
      return form;
    const QList<QObject *> found = ControlsNamed(form, object->objectName());
    return found.size() == 1 ? found.first() : nullptr;
  };
  QList<QObject *> objects = design.findChildren<QObject *>();
  objects.prepend(&design);
  for (const QObject *object : std::as_const(objects)) {
    if (object->objectName().isEmpty() || object->objectName().startsWith(QLatin1String("qt_")))
      continue;
    QObject *shown = counterpart(object);
    if (!shown) {
      qWarning("%s has no single counterpart", qPrintable(object->objectName()));
      return -1;
    }
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
      const QMetaProperty property = meta->property(i);
      if (property.metaType().id() != QMetaType::QString || !property.isReadable())
        continue;
      const QString source = property.read(object).toString();
      const std::optional<QString> translation = catalogue.Lookup(source);
      if (source.isEmpty() || !translation)
        continue;
      ++compared;
      const QString now = property.read(shown).toString();
      if (now != *translation) {
        qWarning("%s.%s shows \"%s\", not \"%s\"", qPrintable(object->objectName()),
                 property.name(), qPrintable(now), qPrintable(*translation));
        return -1;
      }
    }
    QStringList sources;
    QStringList shownItems;
    if (const auto *combo = qobject_cast<const QComboBox *>(object)) {
      sources = ItemsOf(combo);
      shownItems = ItemsOf(qobject_cast<QComboBox *>(shown));
    } else if (const auto *list = qobject_cast<const QListWidget *>(object)) {
      sources = ItemsOf(list);
      shownItems = ItemsOf(qobject_cast<QListWidget *>(shown));
    }
    for (qsizetype i = 0; i < sources.size(); ++i) {
      const std::optional<QString> translation = catalogue.Lookup(sources[i]);
      if (!translation)
        continue;
      ++compared;
      if (i >= shownItems.size() || shownItems[i] != *translation) {
        qWarning("item %d of %s is not \"%s\"", int(i), qPrintable(object->objectName()),
                 qPrintable(*translation));
        return -1;
      }
    }
  }
  return compared;
}

} // namespace

class TestLanguageSwitch : public QObject {
  Q_OBJECT
  TSettingsFolder Dir;
  std::unique_ptr<TForms> Forms;
  TfrmStempoCard *Main = nullptr;
  int ListFolders = 0;

  QString Path(const QString &name) const { return Dir.FilePath(name); }
  QString IniPath() const { return Dir.IniPath(); }

  // The program as it starts in a language: forms made, main window shown and its pages
  // drawn, which creates the settings object.
  void Start(const QString &locale, const std::optional<QString> &language) {
    Forms.reset();
    Dir.Use();
    SetLocaleDirectory(locale);
    if (language)
      SelectLanguage(*language);
    Forms = std::make_unique<TForms>();
    Main = Forms->Main.get();
    Main->show();
    QVERIFY(QTest::qWaitForWindowExposed(Main));
  }

  QComboBox *Languages() const { return Main->findChild<QComboBox *>(u"cmbLanguage"_s); }
  QComboBox *Carts() const { return Main->findChild<QComboBox *>(u"cmbCarts"_s); }

  // As the user's choice in the language list.
  void ChooseLanguage(const QString &code) {
    const int index = int(LanguageCodes(Main).indexOf(code));
    QVERIFY(index >= 0);
    Languages()->setCurrentIndex(index);
    Q_EMIT Languages()->activated(index);
  }

  // Paints both panes now; a pane repaints its sheet from the record only when its document
  // changed since it was last painted.
  std::pair<int, int> PaintPanes() {
    FrontPane(Main)->repaint();
    BackPane(Main)->repaint();
    return {FrontPane(Main)->SheetPaints(), BackPane(Main)->SheetPaints()};
  }

private Q_SLOTS:
  void initTestCase() { QVERIFY(Dir.IsValid()); }

  void cleanupTestCase() {
    Forms.reset();
    FreeSettings();
  }

  // Runs first, while the language is still the start-up rule's (main sets LANG).
  void startUpLanguageWithOnlyItsTwoLetterFolder() {
    const QString locale = Path(u"only-nl"_s);
    QVERIFY(InstallLanguage(locale, u"nl"_s));
    Start(locale, std::nullopt);
    QCOMPARE(CurrentLanguage(), u"nl_NL"_s);
    // English first, always there; nl_NL selects its language.
    QCOMPARE(LanguageCodes(Main), (QStringList{u"en"_s, u"nl"_s}));
    QCOMPARE(ItemsOf(Languages()), (QStringList{u"Engels"_s, u"Nederlands"_s}));
    QCOMPARE(Languages()->currentIndex(), 1);
    // Everything else is Dutch all the same.
    // The product name is not translated.
    QCOMPARE(Main->windowTitle(), u"Stempo Cards"_s);
    QCOMPARE(ShownText(Child<QPushButton>(Main, "btnPrintAll")->text()),
             u"Voor- en achterkant afdrukken"_s);
    QCOMPARE(Carts()->itemText(0), u"Dubbelzijdig staand, 3 kaarten met 50 stempels"_s);
    QCOMPARE(Carts()->itemText(10), u"Eigen stempelkaart..."_s);
    QCOMPARE(SettingsDialog(Main)->windowTitle(), u"Instellingen"_s);
    QCOMPARE(CustomDialog(Main)->windowTitle(), u"Eigen stempelkaart"_s);
    QCOMPARE(GetSettings().HeaderText.first(), u"Stempelkaart"_s);
  }

  void languageList_data() {
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("language");
    QTest::addColumn<TNames>("names");
    QTest::addColumn<QString>("selected");

    const auto nl = u"nl"_s;
    QTest::newRow("nl and de, start-up language nl")
        << QStringList{nl, u"de"_s} << nl << TNames{{nl, u"Nederlands"_s}, {u"de"_s, u"Duits"_s}}
        << nl;
    QTest::newRow("nl_NL with only nl selects nl")
        << QStringList{nl} << u"nl_NL"_s << TNames{{nl, u"Nederlands"_s}} << nl;
    QTest::newRow("pt_BR listed in lower case")
        << QStringList{u"pt_BR"_s} << u"C"_s << TNames{{u"pt_br"_s, u"Brazilian Portuguese"_s}}
        << u"en"_s;
    QTest::newRow("selection ignores letter case")
        << QStringList{u"pt_BR"_s, nl} << u"PT_br"_s
        << TNames{{u"pt_br"_s, u"Brazilian Portuguese"_s}, {nl, u"Dutch"_s}} << u"pt_br"_s;
    QTest::newRow("de_LI by its first two letters")
        << QStringList{u"de_LI"_s} << u"C"_s << TNames{{u"de_li"_s, u"German"_s}} << u"en"_s;
    QTest::newRow("unknown code shows itself")
        << QStringList{u"xx"_s} << u"C"_s << TNames{{u"xx"_s, u"xx"_s}} << u"en"_s;
    // The empty text would find the header of the Dutch names' catalogue.
    QTest::newRow("unknown code among translated names")
        << QStringList{u"xx"_s, nl} << nl << TNames{{u"xx"_s, u"xx"_s}, {nl, u"Nederlands"_s}}
        << nl;
    QTest::newRow("no locale folder") << QStringList() << nl << TNames() << u"en"_s;
    QTest::newRow("LANG unset or POSIX")
        << QStringList{nl} << u"POSIX"_s << TNames{{nl, u"Dutch"_s}} << u"en"_s;
  }
  void languageList() {
    QFETCH(QStringList, folders);
    QFETCH(QString, language);
    QFETCH(TNames, names);
    QFETCH(QString, selected);
    const QString locale = Path(u"list-%1"_s.arg(++ListFolders));
    for (const QString &folder : std::as_const(folders))
      QVERIFY(InstallLanguage(locale, folder));
    Start(locale, language);

    // English comes first, whatever is installed.
    const QStringList codes = QStringList{u"en"_s} + FolderOrder(locale);
    QCOMPARE(codes.size(), qsizetype(names.size()) + 1);
    QCOMPARE(LanguageCodes(Main), codes);
    QStringList expected{TranslateInDomain(u"languages"_s, u"English"_s)};
    for (const QString &code : codes.mid(1))
      expected.append(names.at(code));
    QCOMPARE(ItemsOf(Languages()), expected);
    QCOMPARE(Languages()->currentIndex(), int(codes.indexOf(selected)));
  }

  void switchRetranslatesEverything_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("layout"); // item of the layout list; the custom entry applies one
    QTest::addColumn<TNames>("names");
    QTest::addColumn<QString>("firstLayout");
    QTest::addColumn<QString>("startHeader"); // first header line, made at start-up
    // A first header line the user wrote before the switch; empty: the lines stay the defaults.
    QTest::addColumn<QString>("ownHeader");
    QTest::addColumn<QString>("newHeader"); // the first header line after the switch

    const TNames dutch{{u"nl"_s, u"Nederlands"_s}, {u"de"_s, u"Duits"_s}, {u"fr"_s, u"Frans"_s}};
    const TNames german{
        {u"nl"_s, u"Niederländisch"_s}, {u"de"_s, u"Deutsch"_s}, {u"fr"_s, u"Französisch"_s}};
    const TNames french{
        {u"nl"_s, u"Néerlandais"_s}, {u"de"_s, u"Allemand"_s}, {u"fr"_s, u"Français"_s}};
    QTest::newRow("English to Dutch, preset 4")
        << u"C"_s << u"nl"_s << 3 << dutch << u"Dubbelzijdig staand, 3 kaarten met 50 stempels"_s
        << u"Stempo Card"_s << u"Groep 5b"_s << u"Groep 5b"_s;
    QTest::newRow("Dutch to German, preset 7, default header")
        << u"nl"_s << u"de"_s << 6 << german << u"Doppelseitig hoch, 3 Karten mit 50 Stempeln"_s
        << u"Stempelkaart"_s << QString() << u"Stempelkarte"_s;
    QTest::newRow("German to French, custom layout")
        << u"de"_s << u"fr"_s << 10 << french
        << u"Recto-verso en portrait, 3 cartes de 50 tampons"_s << u"Stempelkarte"_s
        << u"Klasse 3a"_s << u"Klasse 3a"_s;
    QTest::newRow("French to Dutch, first preset, default header")
        << u"fr"_s << u"nl"_s << 0 << dutch << u"Dubbelzijdig staand, 3 kaarten met 50 stempels"_s
        << u"Carte à tampons"_s << QString() << u"Stempelkaart"_s;
  }
  void switchRetranslatesEverything() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, layout);
    QFETCH(TNames, names);
    QFETCH(QString, firstLayout);
    QFETCH(QString, startHeader);
    QFETCH(QString, ownHeader);
    QFETCH(QString, newHeader);

    const QString locale = Path(u"shipped"_s);
    for (const QString &code : {u"nl"_s, u"de"_s, u"fr"_s})
      if (!QFile::exists(locale + u"/%1/LC_MESSAGES/languages.mo"_s.arg(code)))
        QVERIFY(InstallLanguage(locale, code));
    Start(locale, from);
    QCOMPARE(GetSettings().HeaderText.first(), startHeader);
    if (!ownHeader.isEmpty())
      GetSettings().HeaderText.first() = ownHeader;

    // The layout in use: a preset chosen in the list, or one made in the custom layout dialog,
    // which the custom entry opens modally: double landscape, the second offer of stamps.
    const bool custom = layout == Carts()->count() - 1;
    if (custom)
      QTimer::singleShot(0, CustomDialog(Main), [this] {
        Child<QListWidget>(CustomDialog(Main), "lbPrintSides")
            ->setCurrentRow(RowOfValue(Child<QListWidget>(CustomDialog(Main), "lbPrintSides"), 3));
        Child<QListWidget>(CustomDialog(Main), "lbStampsCount")->setCurrentRow(1);
        Child<QPushButton>(CustomDialog(Main), "btnClose")->click();
      });
    Carts()->setCurrentIndex(layout);
    Q_EMIT Carts()->activated(layout);
    QVERIFY(!CustomDialog(Main)->isVisible());
    const TStempoCartInfo card = Main->CurrentCard();
    // The settings dialog fills its controls from the settings when it opens.
    SettingsDialog(Main)->show();
    SettingsDialog(Main)->hide();
    if (custom) {
      QCOMPARE(card.DoubleSided, quint8(1));
      QCOMPARE(card.Orientation, quint8(1));
      QVERIFY(Child<QLabel>(CustomDialog(Main), "lblDescription")->text() == CardDescription(card));
    }
    const QStringList headerText = GetSettings().HeaderText;
    const QStringList frontTexts = TextsOf(FrontPane(Main)->Pages().first());
    const auto painted = PaintPanes();

    ChooseLanguage(to);

    QCOMPARE(CurrentLanguage(), to);
    const QStringList codes = QStringList{u"en"_s} + FolderOrder(locale);
    QCOMPARE(LanguageCodes(Main), codes);
    QStringList expected{TranslateInDomain(u"languages"_s, u"English"_s)};
    for (const QString &code : codes.mid(1))
      expected.append(names.at(code));
    QCOMPARE(ItemsOf(Languages()), expected);
    QCOMPARE(Languages()->currentIndex(), int(codes.indexOf(to)));

    // The layout list in the new language, with the same item selected and the same layout.
    QCOMPARE(Carts()->count(), 11);
    QCOMPARE(Carts()->itemText(0), firstLayout);
    for (int i = 0; i < 10; ++i)
      QCOMPARE(Carts()->itemText(i), CardDescription(PresetTable()[i]));
    QCOMPARE(Carts()->itemText(10), Translate(u"Custom..."_s));
    QVERIFY(Carts()->itemText(10) != QLatin1String("Custom..."));
    QCOMPARE(Carts()->currentIndex(), layout);
    QCOMPARE(Main->CurrentCard(), card);

    // Every design text of the three forms, as the new language's catalogue has it.
    const TMoCatalogue::TLoad load =
        TMoCatalogue::FromFile(locale + u"/%1/LC_MESSAGES/default.mo"_s.arg(to));
    QVERIFY(load.Catalogue);
    const TMoCatalogue &catalogue = *load.Catalogue;
    QWidget mainDesign;
    Ui::TfrmStempoCard().setupUi(&mainDesign);
    QVERIFY(CompareDesignTexts(mainDesign, Main, catalogue) >= 10);
    QDialog settingsDesign;
    Ui::TfrmSettings().setupUi(&settingsDesign);
    QVERIFY(CompareDesignTexts(settingsDesign, SettingsDialog(Main), catalogue) >= 15);
    QDialog customDesign;
    Ui::TfrmCustomStempoCard().setupUi(&customDesign);
    QVERIFY(CompareDesignTexts(customDesign, CustomDialog(Main), catalogue) >= 6);

    if (ownHeader.isEmpty()) {
      // Header lines as the program gave them follow the language, on both panes at once.
      QCOMPARE(GetSettings().HeaderText, DefaultHeaderText());
      QVERIFY(TextsOf(FrontPane(Main)->Pages().first()).contains(newHeader));
      QVERIFY(PaintPanes().first > painted.first);
    } else {
      // Lines the user wrote stay: neither pane was drawn again, same record, no new sheet.
      QCOMPARE(PaintPanes(), painted);
      QCOMPARE(TextsOf(FrontPane(Main)->Pages().first()), frontTexts);
      QCOMPARE(GetSettings().HeaderText, headerText);
    }
    QCOMPARE(GetSettings().HeaderText.first(), newHeader);
    // Nothing was saved.
    QVERIFY(!QFile::exists(IniPath()));

    // Opened again, the settings dialog shows the header lines the panes show.
    SettingsDialog(Main)->show();
    QCOMPARE(Child<QPlainTextEdit>(SettingsDialog(Main), "mmoHeaderText")
                 ->toPlainText()
                 .section(QLatin1Char('\n'), 0, 0),
             newHeader);
    SettingsDialog(Main)->hide();

    if (custom) {
      // Shown again, the dialog offers its lists in the new language, keeps its choice and
      // describes it anew; the layout is the same.
      CustomDialog(Main)->show();
      QListWidget *sides = Child<QListWidget>(CustomDialog(Main), "lbPrintSides");
      const std::optional<QString> doubleLandscape = catalogue.Lookup(u"double landscape"_s);
      QVERIFY(doubleLandscape);
      QCOMPARE(sides->count(), 4);
      QCOMPARE(sides->currentRow(), RowOfValue(sides, 3));
      QCOMPARE(sides->currentItem()->text(), *doubleLandscape);
      QCOMPARE(Child<QLabel>(CustomDialog(Main), "lblDescription")->text(), CardDescription(card));
      QCOMPARE(Main->CurrentCard(), card);
      CustomDialog(Main)->hide();
    }
  }

  // English is always in the list and selected for C; Qt's own catalogue follows every
  // switch, there and back; window titles are our captions alone.
  void englishAndQtCatalogue() {
    const QString locale = Path(u"shipped"_s);
    for (const QString &code : {u"nl"_s, u"de"_s, u"fr"_s})
      if (!QFile::exists(locale + u"/%1/LC_MESSAGES/languages.mo"_s.arg(code)))
        QVERIFY(InstallLanguage(locale, code));
    Start(locale, u"C"_s);
    QCOMPARE(Languages()->currentIndex(), int(LanguageCodes(Main).indexOf(u"en"_s)));
    const auto qtPrint = [] { return QCoreApplication::translate("QPrintDialog", "Print"); };
    QCOMPARE(qtPrint(), u"Print"_s);
    const struct {
      const char *Code;
      const char *QtPrint;
      const char *Settings;
    } steps[] = {{"nl", "Afdrukken", "Instellingen"},
                 {"de", "Drucken", "Einstellungen"},
                 {"en", "Print", "Settings"}};
    for (const auto &step : steps) {
      ChooseLanguage(QLatin1String(step.Code));
      QCOMPARE(qtPrint(), QLatin1String(step.QtPrint));
      QCOMPARE(SettingsDialog(Main)->windowTitle(), QString::fromUtf8(step.Settings));
      QCOMPARE(Main->windowTitle(), u"Stempo Cards"_s);
      QCOMPARE(Languages()->currentIndex(),
               int(LanguageCodes(Main).indexOf(QLatin1String(step.Code))));
      // Nothing is appended to the captions.
      QCOMPARE(QApplication::applicationDisplayName(), QApplication::applicationName());
    }
    QCOMPARE(ShownText(Child<QPushButton>(Main, "btnPrintAll")->text()),
             u"Print Fore and Backpage"_s);
  }

  // Dialogs made on demand after a switch (the font dialog of the settings, the printer setup)
  // speak the new language: every caption, button and label is a text of its catalogue.
  void dialogsMadeAfterASwitch_data() {
    QTest::addColumn<QString>("to");
    QTest::newRow("Dutch") << u"nl"_s;
    QTest::newRow("German") << u"de"_s;
    QTest::newRow("French") << u"fr"_s;
  }
  void dialogsMadeAfterASwitch() {
    QFETCH(QString, to);
    const QString locale = Path(u"shipped"_s);
    Start(locale, u"C"_s);
    ChooseLanguage(to);
    const TMoCatalogue::TLoad load =
        TMoCatalogue::FromFile(locale + u"/%1/LC_MESSAGES/default.mo"_s.arg(to));
    QVERIFY(load.Catalogue);
    QSet<QString> translations;
    for (quint32 i = 1; i < load.Catalogue->Count(); ++i)
      translations.insert(QString::fromUtf8(load.Catalogue->TranslationAt(i)));

    TFontDialog font(Main);
    TfrmPrinterSetup setup(Forms->Printer.Printer(), Main);
    for (QDialog *dialog : std::initializer_list<QDialog *>{&font, &setup}) {
      QStringList texts{dialog->windowTitle()};
      for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
        texts.append(button->text());
      for (const QLabel *label : dialog->findChildren<QLabel *>())
        texts.append(label->text());
      for (const QGroupBox *box : dialog->findChildren<QGroupBox *>())
        texts.append(box->title());
      texts.removeAll(QString());
      QVERIFY(texts.size() >= 6);
      for (const QString &text : std::as_const(texts))
        QVERIFY2(translations.contains(text), qPrintable(text));
    }
  }

  // The header lines stay the program's own until the user changes them: OK in the settings
  // dialog without an edit (also after a language switch) keeps them out of the file, so the
  // next start shows them in its language; lines the user wrote stay as written in every
  // language.
  void defaultHeaderFollowsTheNextStart_data() {
    QTest::addColumn<QStringList>("languages"); // the start, and a switch before OK, if any
    QTest::addColumn<QString>("typed");         // empty: OK without an edit
    QTest::addColumn<QStringList>("restarts");
    QTest::addColumn<QStringList>("firstLines"); // the first header line after each restart
    QTest::newRow("English, OK, German and French")
        << QStringList{u"C"_s} << QString() << QStringList{u"de"_s, u"fr"_s}
        << QStringList{u"Stempelkarte"_s, u"Carte à tampons"_s};
    QTest::newRow("German switched to Dutch, OK, English")
        << QStringList{u"de"_s, u"nl"_s} << QString() << QStringList{u"C"_s}
        << QStringList{u"Stempo Card"_s};
    QTest::newRow("written in English, German and French")
        << QStringList{u"C"_s} << u"Groep 5b\nJuf Anna"_s << QStringList{u"de"_s, u"fr"_s}
        << QStringList{u"Groep 5b"_s, u"Groep 5b"_s};
    // Only the defaults of the language in use are the program's own.
    QTest::newRow("German defaults typed in English, Dutch")
        << QStringList{u"C"_s} << u"Stempelkarte\nSchulname\n\nName:\n\n____________"_s
        << QStringList{u"nl"_s} << QStringList{u"Stempelkarte"_s};
  }
  void defaultHeaderFollowsTheNextStart() {
    QFETCH(QStringList, languages);
    QFETCH(QString, typed);
    QFETCH(QStringList, restarts);
    QFETCH(QStringList, firstLines);
    const QString locale = Path(u"shipped"_s);
    for (const QString &code : {u"nl"_s, u"de"_s, u"fr"_s})
      if (!QFile::exists(locale + u"/%1/LC_MESSAGES/languages.mo"_s.arg(code)))
        QVERIFY(InstallLanguage(locale, code));
    QFile::remove(IniPath());
    const auto removeFile = qScopeGuard([this] { QFile::remove(IniPath()); });
    Start(locale, languages.first());
    for (const QString &code : languages.mid(1))
      ChooseLanguage(code);
    bool confirmed = false;
    QTimer::singleShot(0, SettingsDialog(Main), [&] {
      if (!typed.isEmpty())
        Child<QPlainTextEdit>(SettingsDialog(Main), "mmoHeaderText")->setPlainText(typed);
      confirmed = true;
      Child<QPushButton>(SettingsDialog(Main), "btnOk")->click();
    });
    Child<QPushButton>(Main, "btnSettings")->click();
    QVERIFY(confirmed);
    QVERIFY(QFile::exists(IniPath()));
    QCOMPARE(
        TIniFile(IniPath(), u"Settings"_s, {u"HeaderText"_s}).Value(u"HeaderText"_s).has_value(),
        !typed.isEmpty());

    for (qsizetype i = 0; i < restarts.size(); ++i) {
      FreeSettings();
      Start(locale, restarts[i]);
      QCOMPARE(GetSettings().HeaderText.first(), firstLines[i]);
      if (typed.isEmpty())
        QCOMPARE(GetSettings().HeaderText, DefaultHeaderText());
      else
        QCOMPARE(GetSettings().HeaderText, typed.split(u'\n'));
    }
  }

  // The check above would see a redrawing: a redraw makes each pane paint a new sheet.
  void redrawingIsSeenByThePanes() {
    QVERIFY(Main);
    const auto before = PaintPanes();
    QCOMPARE(PaintPanes(), before);
    Main->RedrawPages();
    const auto after = PaintPanes();
    QCOMPARE(after.first, before.first + 1);
    QCOMPARE(after.second, before.second + 1);
  }
};

// The start-up language of the first test; the later ones choose their own.
STEMPO_TEST_MAIN_WITH(TestLanguageSwitch,
                      {.BeforeApplication = [] { UseLanguage("nl_NL.UTF-8"); },
                       .MakeApplication = StempoTest::MakeApplication<TStempoApplication>})

#include "test_language_switch.moc"
