// SPDX-License-Identifier: GPL-3.0-or-later
// Every window can be worked from the keyboard in every shipped language: each button, check
// box and radio button and each caption of a field has one Alt+letter of its own.
#include "TestMain.h"
#include "TestSettings.h"
#include "TestTools.h"
#include "TestWindows.h"
#include "app/UProgram.h"
#include "i18n/UTranslate.h"
#include "print/UPrintDialogs.h"
#include "print/UTurnStackDialogs.h"
#include "windows/UFontDialog.h"
#include "windows/UfrmNameColumns.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The letters a text marks with &, lower case; "&&" is an ampersand, not a mark.
QStringList Mnemonics(const QString &text) {
  QStringList marks;
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&'))
      continue;
    if (text[i + 1] != QLatin1Char('&'))
      marks.append(text[i + 1].toLower());
    ++i;
  }
  return marks;
}

// The controls of a window that a user reaches with Alt+letter, with their texts: buttons
// of every kind, and the captions of fields. A caption without a field would show its &.
QList<std::pair<QWidget *, QString>> KeyedControls(QWidget *window, QStringList &faults) {
  QList<std::pair<QWidget *, QString>> keyed;
  for (QWidget *widget : window->findChildren<QWidget *>()) {
    if (widget->window() != window || !widget->isVisibleTo(window))
      continue;
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
      if (!button->text().isEmpty())
        keyed.append({button, button->text()});
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
      QWidget *buddy = label->buddy();
      if (buddy && buddy->focusPolicy() != Qt::NoFocus && !label->text().isEmpty())
        keyed.append({label, label->text()});
      else if (!buddy && !Mnemonics(label->text()).isEmpty() && label->textFormat() != Qt::RichText)
        faults.append(
            u"%1 \"%2\" marks a letter but has no field"_s.arg(label->objectName(), label->text()));
    }
  }
  return keyed;
}

QString NameOf(const QWidget *widget) {
  return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                        : widget->objectName();
}

} // namespace

class TestMnemonics : public QObject {
  Q_OBJECT
  TSettingsFolder Dir;
  std::unique_ptr<TForms> Forms;

  // The window of that name, made in the current language; the main window's dialogs are
  // its children, the others are made here and kept in made.
  QWidget *Window(const QString &name, std::unique_ptr<QWidget> &made) {
    TfrmStempoCard *main = Forms->Main.get();
    if (name == QLatin1String("frmStempoCard"))
      return main;
    if (name == QLatin1String("frmSettings"))
      return SettingsDialog(main);
    if (name == QLatin1String("frmCustomStempoCard"))
      return CustomDialog(main);
    if (name == QLatin1String("frmPrinterSetup"))
      made = std::make_unique<TfrmPrinterSetup>(Forms->Printer.Printer(), main);
    else if (name == QLatin1String("frmFont"))
      made = std::make_unique<TFontDialog>(main);
    else if (name == QLatin1String("frmTurnStack"))
      made = std::make_unique<TfrmTurnStack>(TLearnedTurn{}, false, main);
    else if (name == QLatin1String("frmCheckBacks"))
      made = std::make_unique<TfrmCheckBacks>(main);
    else if (name == QLatin1String("frmNameColumns")) {
      const TNameTable table = ParseNameTable("Voornaam;Achternaam\nJan;Dijk\n", u"x.csv"_s);
      made = std::make_unique<TfrmNameColumns>(table, GuessNameColumns(table), u"x.csv"_s, main);
    }
    return made.get();
  }

private Q_SLOTS:
  void initTestCase() {
    QuietOffscreenSizeHints();
    QVERIFY(Dir.IsValid());
    QVERIFY2(QFileInfo(ShippedLocaleDir() + u"/de/LC_MESSAGES/default.mo"_s).isFile(),
             qPrintable(ShippedLocaleDir()));
  }
  void cleanup() { Forms.reset(); }
  void cleanupTestCase() {
    Forms.reset();
    FreeSettings();
  }

  void oneLetterEachNoneTwice_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("language");
    const QStringList windows{u"frmStempoCard"_s,   u"frmSettings"_s,   u"frmCustomStempoCard"_s,
                              u"frmPrinterSetup"_s, u"frmFont"_s,       u"frmTurnStack"_s,
                              u"frmCheckBacks"_s,   u"frmNameColumns"_s};
    const QStringList languages{u"C"_s, u"nl"_s, u"de"_s, u"fr"_s};
    for (const QString &window : windows)
      for (const QString &language : languages) {
        QTest::addRow("%s %s", qPrintable(window), qPrintable(language)) << window << language;
      }
  }
  void oneLetterEachNoneTwice() {
    QFETCH(QString, window);
    QFETCH(QString, language);
    Dir.Use();
    SetLocaleDirectory(ShippedLocaleDir());
    SelectLanguage(language);
    Forms = std::make_unique<TForms>();
    // Qt's own catalogue tells every window of the change later, and a button box of a
    // dialog made before would then put back Qt's texts of its standard buttons; the program
    // makes its dialogs long after.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    std::unique_ptr<QWidget> made;
    QWidget *shown = Window(window, made);
    QVERIFY(shown);
    QCOMPARE(shown->objectName(), window);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));

    QStringList faults;
    QMap<QString, QStringList> users; // letter -> the controls marking it
    const auto keyed = KeyedControls(shown, faults);
    for (const auto &[control, text] : keyed) {
      const QStringList marks = Mnemonics(text);
      if (marks.size() != 1) {
        faults.append(u"%1 \"%2\" marks %3 letters"_s.arg(NameOf(control), text).arg(marks.size()));
        continue;
      }
      users[marks.first()].append(NameOf(control) + u" \""_s + text + QLatin1Char('"'));
    }
    for (auto it = users.cbegin(); it != users.cend(); ++it) {
      if (it.value().size() > 1)
        faults.append(it.key() + u" is taken by "_s + it.value().join(u", "_s));
    }
    // A window whose controls were not found would pass for want of anything to check.
    QVERIFY2(keyed.size() >= 2, qPrintable(QString::number(keyed.size())));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_s)));
  }

  // Every menu of the main window (the More button's, and any other) gives each of its
  // commands one letter of its own in every language, as a language switch leaves them too.
  void menusOneLetterEachNoneTwice_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("language"); // switched to after the start; empty: none
    for (const char *language : {"C", "nl", "de", "fr"}) {
      QTest::addRow("%s", language) << QString::fromLatin1(language) << QString();
      QTest::addRow("%s after a switch", language) << u"C"_s << QString::fromLatin1(language);
    }
  }
  void menusOneLetterEachNoneTwice() {
    QFETCH(QString, start);
    QFETCH(QString, language);
    Dir.Use();
    SetLocaleDirectory(ShippedLocaleDir());
    SelectLanguage(start);
    Forms = std::make_unique<TForms>();
    TfrmStempoCard *main = Forms->Main.get();
    if (!language.isEmpty()) {
      auto *languages = Child<QComboBox>(main, "cmbLanguage");
      const int index =
          int(LanguageCodes(main).indexOf(language == QLatin1String("C") ? u"en"_s : language));
      QVERIFY(index >= 0);
      languages->setCurrentIndex(index);
      Q_EMIT languages->activated(index);
    }
    const QList<QMenu *> menus = main->findChildren<QMenu *>();
    QVERIFY(!menus.isEmpty());
    QVERIFY(menus.contains(Child<QPushButton>(main, "btnMore")->menu()));
    QStringList faults;
    int commands = 0;
    for (const QMenu *menu : menus) {
      QMap<QString, QStringList> users;
      for (const QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
          continue;
        ++commands;
        const QStringList marks = Mnemonics(action->text());
        if (marks.size() != 1)
          faults.append(u"\"%1\" marks %2 letters"_s.arg(action->text()).arg(marks.size()));
        else
          users[marks.first()].append(QLatin1Char('"') + action->text() + QLatin1Char('"'));
      }
      for (auto it = users.cbegin(); it != users.cend(); ++it)
        if (it.value().size() > 1)
          faults.append(it.key() + u" is taken by "_s + it.value().join(u", "_s));
    }
    QVERIFY2(commands >= 5, qPrintable(QString::number(commands)));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_s)));
  }
};

STEMPO_TEST_MAIN(TestMnemonics)
#include "test_mnemonics.moc"
