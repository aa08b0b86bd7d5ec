// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"
#include "TestSettings.h"
#include "TestTools.h"
#include "TestWindows.h"
#include "app/UProgram.h"
#include "i18n/UTranslate.h"
#include "print/UPrintDialogs.h"
#include "settings/TSettings.h"
#include "ui_UfrmSettings.h"
#include "ui_UfrmStempoCard.h"
#include "windows/UfrmCustomStempoCard.h"
#include "windows/UfrmSettings.h"
#include "windows/UfrmStempoCard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionViewItem>
#include <QTextDocument>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Width of a text as the control draws it: the widest of its lines, a mnemonic's & not counted.
int TextWidth(const QFontMetrics &metrics, const QString &text) {
  return metrics.size(Qt::TextShowMnemonic, text).width();
}

int Metric(const QWidget *widget, QStyle::PixelMetric metric) {
  return widget->style()->pixelMetric(metric, nullptr, widget);
}

// Every text of a window's visible controls that is wider than the room its control gives
// it, measured here with the control's font and the style's margins, one line each.
QStringList CutTexts(QWidget *window) {
  QStringList cut;
  const auto check = [&cut](const QWidget *widget, const QString &text, int need, int room) {
    if (need > room)
      cut.append(u"%1 %2 \"%3\": needs %4, has %5"_s
                     .arg(widget->window()->objectName(), widget->objectName(), text)
                     .arg(need)
                     .arg(room));
  };
  for (QWidget *widget : window->findChildren<QWidget *>()) {
    // Qt's own parts of a control (a list's viewport, a spin box's edit) are the control's.
    if (widget->window() != window || !widget->isVisibleTo(window) ||
        widget->objectName().startsWith(QLatin1String("qt_")))
      continue;
    const QFontMetrics metrics = widget->fontMetrics();
    if (auto *label = qobject_cast<QLabel *>(widget)) {
      if (label->text().isEmpty() || label->wordWrap() || Qt::mightBeRichText(label->text()))
        continue;
      check(label, label->text(), TextWidth(metrics, label->text()),
            label->contentsRect().width() - 2 * label->margin());
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
      const int frame = 2 * Metric(button, QStyle::PM_DefaultFrameWidth) +
                        Metric(button, QStyle::PM_ButtonMargin) +
                        (button->autoDefault() || button->isDefault()
                             ? 2 * Metric(button, QStyle::PM_ButtonDefaultIndicator)
                             : 0);
      check(button, button->text(), TextWidth(metrics, button->text()) + frame, button->width());
    } else if (qobject_cast<QCheckBox *>(widget) || qobject_cast<QRadioButton *>(widget)) {
      auto *box = static_cast<QAbstractButton *>(widget);
      const bool radio = qobject_cast<QRadioButton *>(widget);
      const int indicator =
          Metric(box, radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth) +
          Metric(box, radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing);
      check(box, box->text(), TextWidth(metrics, box->text()) + indicator, box->width());
    } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
      if (group->title().isEmpty())
        continue;
      QStyleOptionGroupBox option;
      option.initFrom(group);
      option.text = group->title();
      option.textAlignment = group->alignment();
      option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
      const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxLabel, group);
      check(group, group->title(), title.left() + TextWidth(metrics, group->title()),
            group->width());
    } else if (auto *list = qobject_cast<QListWidget *>(widget)) {
      // The item view's own text margin, on either side.
      const int margin = 2 * (Metric(list, QStyle::PM_FocusFrameHMargin) + 1);
      for (int i = 0; i < list->count(); ++i)
        check(list, list->item(i)->text(),
              TextWidth(QFontMetrics(list->item(i)->font()), list->item(i)->text()) + margin,
              list->viewport()->width());
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
      // Every item, as the field of the closed list shows it once it is chosen.
      QStyleOptionComboBox option;
      option.initFrom(combo);
      option.editable = combo->isEditable();
      const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, combo);
      for (int i = 0; i < combo->count(); ++i)
        check(combo, combo->itemText(i), TextWidth(metrics, combo->itemText(i)), field.width());
      // And every item as the open list shows it, with the margins and the mark of an item
      // there: the list's delegate sizes an item from its text's size.
      if (combo->count() > 0) {
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        const int room = view->viewport()->width();
        for (int i = 0; i < combo->count(); ++i) {
          QStyleOptionViewItem item;
          item.initFrom(view);
          item.rect = QRect(QPoint(), metrics.size(0, combo->itemText(i)));
          check(combo, u"open list: "_s + combo->itemText(i),
                view->itemDelegate()->sizeHint(item, combo->model()->index(i, 0)).width(), room);
        }
        combo->hidePopup();
      }
    }
  }
  return cut;
}

bool SharesRows(const QRect &a, const QRect &b) {
  return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// The visible controls a window places by hand, each parent's together, with parent last in its
// list; keep says which controls count.
QList<QList<QWidget *>> HandPlacedGroups(QWidget *window,
                                         const std::function<bool(const QWidget *)> &keep) {
  QList<QList<QWidget *>> groups;
  QList<QWidget *> parents = window->findChildren<QWidget *>();
  parents.append(window);
  for (QWidget *parent : std::as_const(parents)) {
    if (parent->window() != window || parent->layout())
      continue;
    QList<QWidget *> shown;
    for (QObject *child : parent->children()) {
      auto *widget = qobject_cast<QWidget *>(child);
      if (widget && !widget->isWindow() && widget->isVisibleTo(window) &&
          !widget->objectName().startsWith(QLatin1String("qt_")) && keep(widget))
        shown.append(widget);
    }
    shown.append(parent);
    groups.append(shown);
  }
  return groups;
}

// Controls that overlap their siblings: a control grown for its text must not cover another.
QStringList Overlaps(QWidget *window) {
  QStringList found;
  for (QList<QWidget *> shown : HandPlacedGroups(window, [](const QWidget *) { return true; })) {
    const QWidget *parent = shown.takeLast();
    for (qsizetype i = 0; i < shown.size(); ++i) {
      if (!parent->rect().contains(shown[i]->geometry()))
        found.append(shown[i]->objectName() + u" leaves "_s + parent->objectName());
      for (qsizetype j = i + 1; j < shown.size(); ++j)
        if (shown[i]->geometry().intersects(shown[j]->geometry()))
          found.append(shown[i]->objectName() + u" covers "_s + shown[j]->objectName());
    }
  }
  return found;
}

// Controls stacked in a column whose right edges the design lines up (a button above the
// memo it belongs to, two group boxes) and of which one now reaches past the other: a text
// grew one of them out of its column. design holds the places of the English start.
QStringList Overhangs(QWidget *window, const QMap<QString, QRect> &design) {
  QStringList found;
  const auto designed = [&](const QWidget *widget) {
    return design.value(window->objectName() + QLatin1Char('.') + widget->objectName());
  };
  const auto inDesign = [&](const QWidget *widget) {
    return !widget->objectName().isEmpty() && designed(widget).isValid();
  };
  for (QList<QWidget *> shown : HandPlacedGroups(window, inDesign)) {
    shown.removeLast();
    for (QWidget *a : std::as_const(shown))
      for (QWidget *b : std::as_const(shown)) {
        const QRect da = designed(a);
        const QRect db = designed(b);
        const bool column = da.right() == db.right() && !SharesRows(da, db);
        const int past = a->geometry().right() - b->geometry().right();
        if (a != b && column && past > 0)
          found.append(
              u"%1 reaches %2 px past %3"_s.arg(a->objectName()).arg(past).arg(b->objectName()));
      }
  }
  return found;
}

// Where every named control of the program's three forms is, and each form's size.
QMap<QString, QRect> Places(const TForms &forms) {
  QMap<QString, QRect> places;
  for (QWidget *form : {static_cast<QWidget *>(forms.Main.get()),
                        static_cast<QWidget *>(SettingsDialog(forms.Main.get())),
                        static_cast<QWidget *>(CustomDialog(forms.Main.get()))}) {
    places.insert(form->objectName(), QRect(QPoint(), form->size()));
    for (const QWidget *widget : form->findChildren<QWidget *>())
      if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(QLatin1String("qt_")))
        places.insert(form->objectName() + QLatin1Char('.') + widget->objectName(),
                      widget->geometry());
  }
  return places;
}

} // namespace

// A school laptop: 1366 × 768 at 125 % with a panel leaves about 1093 × 580 for a window and
// its frame, of which a title bar takes about 30.
constexpr QSize SmallScreen(1093, 580 - 30);

// The window, made as small as it lets itself be (in every language), where it does not fit
// that screen.
QStringList TooLargeForASmallScreen(QWidget *window) {
  const QSize smallest = window->minimumSize().expandedTo(window->minimumSizeHint());
  if (smallest.width() <= SmallScreen.width() && smallest.height() <= SmallScreen.height())
    return {};
  return {u"%1 is at least %2 × %3, more than a small screen's %4 × %5"_s.arg(window->objectName())
              .arg(smallest.width())
              .arg(smallest.height())
              .arg(SmallScreen.width())
              .arg(SmallScreen.height())};
}

class TestTextsFit : public QObject {
  Q_OBJECT
  TSettingsFolder Dir;
  std::unique_ptr<TForms> Forms;
  // The places of the English start, the design the other languages are held to.
  QMap<QString, QRect> Design;

  void Start(const QString &language) {
    Forms.reset();
    Dir.Use();
    SetLocaleDirectory(ShippedLocaleDir());
    SelectLanguage(language);
    Forms = std::make_unique<TForms>();
    Forms->Main->show();
    QVERIFY(QTest::qWaitForWindowExposed(Forms->Main.get()));
  }

  void ChooseLanguage(const QString &code) {
    QComboBox *languages = Child<QComboBox>(Forms->Main.get(), "cmbLanguage");
    const int index = int(LanguageCodes(Forms->Main.get()).indexOf(code));
    QVERIFY(index >= 0);
    languages->setCurrentIndex(index);
    Q_EMIT languages->activated(index);
  }

  // Every window of the program in the current language: nothing cut, nothing covered.
  void CheckWindows() {
    TfrmStempoCard &main = *Forms->Main;
    QPrinter printer;
    TfrmPrinterSetup setup(printer, &main);
    const QList<QWidget *> windows{&main, SettingsDialog(&main), CustomDialog(&main), &setup};
    QStringList faults;
    for (QWidget *window : windows) {
      window->show();
      QVERIFY(QTest::qWaitForWindowExposed(window));
      faults += CutTexts(window);
      faults += Overlaps(window);
      faults += Overhangs(window, Design);
      faults += TooLargeForASmallScreen(window);
      if (window != &main)
        window->hide();
    }
    QVERIFY2(faults.isEmpty(),
             qPrintable(CurrentLanguage() + QLatin1String(": ") + faults.join(u"; "_s)));
  }

private Q_SLOTS:
  void initTestCase() {
    QuietOffscreenSizeHints();
    QVERIFY(Dir.IsValid());
    QVERIFY2(QFileInfo(ShippedLocaleDir() + u"/fr/LC_MESSAGES/default.mo"_s).isFile(),
             qPrintable(ShippedLocaleDir()));
    Start(u"C"_s);
    Design = Places(*Forms);
    Forms.reset();
  }
  void cleanupTestCase() {
    Forms.reset();
    FreeSettings();
  }

  // Each language as the program starts in it, and after switching to it from another one.
  void everyTextFits_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("switches");
    QTest::newRow("English, then through the others")
        << u"C"_s << QStringList{u"de"_s, u"fr"_s, u"nl"_s, u"en"_s};
    QTest::newRow("Dutch") << u"nl"_s << QStringList{u"fr"_s, u"de"_s};
    QTest::newRow("German") << u"de"_s << QStringList{u"nl"_s};
    QTest::newRow("French") << u"fr"_s << QStringList{u"de"_s};
  }
  void everyTextFits() {
    QFETCH(QString, start);
    QFETCH(QStringList, switches);
    Start(start);
    CheckWindows();
    const QMap<QString, QRect> started = Places(*Forms);
    for (const QString &code : std::as_const(switches)) {
      ChooseLanguage(code);
      CheckWindows();
    }
    // Back in the language it started in, every control is where it was at the start: what
    // grew for a longer text shrinks again.
    if (switches.last() == u"en"_s) {
      const QMap<QString, QRect> back = Places(*Forms);
      QCOMPARE(back.keys(), started.keys());
      for (auto it = started.cbegin(); it != started.cend(); ++it)
        QVERIFY2(back[it.key()] == it.value(),
                 qPrintable(u"%1: (%2,%3 %4×%5), was (%6,%7 %8×%9)"_s.arg(it.key())
                                .arg(back[it.key()].x())
                                .arg(back[it.key()].y())
                                .arg(back[it.key()].width())
                                .arg(back[it.key()].height())
                                .arg(it.value().x())
                                .arg(it.value().y())
                                .arg(it.value().width())
                                .arg(it.value().height())));
    }
  }

  // English keeps the design wherever its texts fit in it.
  void englishKeepsTheDesign() {
    Start(u"C"_s);
    const TfrmStempoCard &main = *Forms->Main;
    QCOMPARE(Child<QPushButton>(&main, "btnPrintAll")->geometry(), QRect(8, 8, 190, 25));
    QCOMPARE(Child<QPushButton>(&main, "btnPrintSetup")->geometry().top(),
             544 + main.height() - 604);
    QCOMPARE(Child<QPushButton>(&main, "btnClose")->geometry(),
             QRect(701 + main.width() - 784, 571 + main.height() - 604, 75, 25));
    QCOMPARE(SettingsDialog(&main)->size(), QSize(998, 521));
    QCOMPARE(Child<QPushButton>(SettingsDialog(Forms->Main.get()), "btnSelectImage")->geometry(),
             QRect(384, 384, 75, 25));
    QCOMPARE(CustomDialog(&main)->size(), QSize(521, 351));
  }
};

STEMPO_TEST_MAIN(TestTextsFit)
#include "test_texts_fit.moc"
