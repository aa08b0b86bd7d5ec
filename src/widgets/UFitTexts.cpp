// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/UFitTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionViewItem>
#include <QTextDocument>
#include <algorithm>
#include <vector>

namespace {

// The smallest gap kept between a grown control and a neighbour it pushes aside.
constexpr int Gap = 6;

// A control's place and the window's size limits, as before and after a fitting.
struct TPlace {
  QRect Geometry;
  QSize Minimum;
  QSize Maximum;
  bool operator==(const TPlace &) const = default;
};

TPlace PlaceOf(const QWidget *widget) {
  const QRect geometry = widget->isWindow() ? QRect(QPoint(), widget->size()) : widget->geometry();
  return {geometry, widget->minimumSize(), widget->maximumSize()};
}

void SetPlace(QWidget *widget, const TPlace &place) {
  widget->setMinimumSize(place.Minimum);
  widget->setMaximumSize(place.Maximum);
  if (widget->isWindow())
    widget->resize(place.Geometry.size());
  else
    widget->setGeometry(place.Geometry);
}

// What the last fitting of a form changed, kept by the form as a child object.
class TFitRecord final : public QObject {
public:
  using QObject::QObject;
  struct TChange {
    QPointer<QWidget> Widget;
    TPlace Designed;
    TPlace Fitted;
  };
  std::vector<TChange> Changes;
  bool Busy = false;

  // Notes the place a control had before this fitting first changed it.
  void Before(QWidget *widget) {
    for (const TChange &change : Changes)
      if (change.Widget == widget)
        return;
    Changes.push_back({widget, PlaceOf(widget), {}});
  }
};

TFitRecord *RecordOf(QWidget *form) {
  for (QObject *child : form->children())
    if (auto *record = dynamic_cast<TFitRecord *>(child))
      return record;
  return nullptr;
}

// The controls a parent holds without a layout: the ones to fit and to move.
QList<QWidget *> HandPlaced(QWidget *parent) {
  QList<QWidget *> controls;
  for (QObject *child : parent->children()) {
    auto *widget = qobject_cast<QWidget *>(child);
    if (!widget || widget->isWindow() || IsInternal(widget) ||
        (parent->layout() && parent->layout()->indexOf(widget) >= 0))
      continue;
    controls.append(widget);
  }
  return controls;
}

int Metric(const QWidget *widget, QStyle::PixelMetric metric) {
  return widget->style()->pixelMetric(metric, nullptr, widget);
}

int TextWidth(const QFontMetrics &metrics, const QString &text) {
  return metrics.size(Qt::TextShowMnemonic, text).width();
}

// The width the control's own text needs, with the style's margins; 0 for a control whose
// text is not its to fit (word-wrapped, formatted, none).
int TextNeed(QWidget *widget) {
  const QFontMetrics metrics = widget->fontMetrics();
  if (auto *label = qobject_cast<QLabel *>(widget)) {
    if (label->text().isEmpty() || label->wordWrap() || Qt::mightBeRichText(label->text()))
      return 0;
    return TextWidth(metrics, label->text()) + 2 * label->margin() + label->width() -
           label->contentsRect().width();
  }
  if (auto *button = qobject_cast<QPushButton *>(widget)) {
    if (button->text().isEmpty())
      return 0;
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    const int indicator = button->autoDefault() || button->isDefault()
                              ? 2 * Metric(button, QStyle::PM_ButtonDefaultIndicator)
                              : 0;
    return TextWidth(metrics, button->text()) + icon + Metric(button, QStyle::PM_ButtonMargin) +
           2 * Metric(button, QStyle::PM_DefaultFrameWidth) + indicator;
  }
  if (qobject_cast<QCheckBox *>(widget) || qobject_cast<QRadioButton *>(widget))
    return static_cast<QAbstractButton *>(widget)->text().isEmpty() ? 0
                                                                    : widget->sizeHint().width();
  if (auto *group = qobject_cast<QGroupBox *>(widget)) {
    if (group->title().isEmpty())
      return 0;
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.textAlignment = group->alignment();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    // As far from the right edge as the title starts from the left.
    return 2 * title.left() + TextWidth(metrics, group->title());
  }
  if (auto *combo = qobject_cast<QComboBox *>(widget)) {
    // The widest item, so that the closed list keeps one width whichever item it shows.
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
      widest = std::max(widest, TextWidth(metrics, combo->itemText(i)));
    if (widest == 0)
      return 0;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    return widest + combo->width() - field.width();
  }
  if (auto *list = qobject_cast<QListWidget *>(widget)) {
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
      widest =
          std::max(widest, TextWidth(QFontMetrics(list->item(i)->font()), list->item(i)->text()));
    if (widest == 0)
      return 0;
    // The item view's text margin on either side, the frame, and a scroll bar when the
    // items are more than the list shows.
    const bool scrolls = list->count() > 0 && list->sizeHintForRow(0) * list->count() >
                                                  list->height() - 2 * list->frameWidth();
    return widest + 2 * (Metric(list, QStyle::PM_FocusFrameHMargin) + 1) + 2 * list->frameWidth() +
           (scrolls ? list->verticalScrollBar()->sizeHint().width() : 0);
  }
  return 0;
}

// The parent's controls, in the reading direction's coordinates: x counted from the edge
// where reading starts.
QRect Logical(const QWidget *parent, const QRect &physical) {
  if (!parent->isRightToLeft())
    return physical;
  return {parent->width() - physical.x() - physical.width(), physical.y(), physical.width(),
          physical.height()};
}

void SetLogical(TFitRecord &record, QWidget *parent, QWidget *widget, const QRect &logical) {
  record.Before(widget);
  widget->setGeometry(Logical(parent, logical)); // mirroring is its own inverse
}

bool SharesRows(const QRect &a, const QRect &b) {
  return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// Moves the control to its new logical place and pushes aside, further along the reading
// direction, every control it would now come too close to; a control moved takes along those
// that share its starting edge (a caption over a list, a column of edits).
void Place(TFitRecord &record, QWidget *parent, QWidget *control, const QRect &place,
           QList<QWidget *> &done) {
  const QRect before = Logical(parent, control->geometry());
  SetLogical(record, parent, control, place);
  done.append(control);
  const int shift = place.x() - before.x();
  for (QWidget *other : HandPlaced(parent)) {
    if (done.contains(other))
      continue;
    const QRect at = Logical(parent, other->geometry());
    int by = 0;
    if (shift != 0 && at.x() == before.x())
      by = shift;
    else if (at.x() > before.right() && SharesRows(at, place)) {
      const int gap = std::min(Gap, at.x() - before.right() - 1);
      by = std::max(0, place.right() + 1 + gap - at.x());
    }
    if (by > 0)
      Place(record, parent, other, at.translated(by, 0), done);
  }
}

void GrowWindow(TFitRecord &record, QWidget *window, int width) {
  if (width <= window->width())
    return;
  record.Before(window);
  // A dialog of fixed size stays fixed, at the new width.
  if (window->maximumWidth() < width)
    window->setMaximumWidth(width);
  window->setMinimumWidth(std::max(window->minimumWidth(), width));
  window->resize(width, window->height());
}

// A control that only holds others: a group box or a plain widget or frame; Qt's complex
// controls place their parts by themselves.
bool IsContainer(const QWidget *widget) {
  const QMetaObject *meta = widget->metaObject();
  return !widget->layout() &&
         (qobject_cast<const QGroupBox *>(widget) || meta == &QWidget::staticMetaObject ||
          meta == &QFrame::staticMetaObject);
}

// Fits the controls of one parent, containers first; returns the width the parent needs.
int FitChildren(TFitRecord &record, QWidget *parent) {
  QList<QWidget *> controls = HandPlaced(parent);
  std::sort(controls.begin(), controls.end(), [parent](QWidget *a, QWidget *b) {
    return Logical(parent, a->geometry()).x() < Logical(parent, b->geometry()).x();
  });
  QList<QWidget *> placed;
  for (QWidget *control : std::as_const(controls)) {
    int need = TextNeed(control);
    if (IsContainer(control))
      need = std::max(need, FitChildren(record, control));
    const QRect at = Logical(parent, control->geometry());
    if (need > at.width())
      Place(record, parent, control, QRect(at.x(), at.y(), need, at.height()), placed);
  }
  // What the parent needs for the controls this fitting placed, with a margin after them;
  // a control the design already let reach past the edge (a pane the window places on
  // every resize) is none of the fitting's business.
  int right = 0;
  for (QWidget *control : std::as_const(placed))
    right = std::max(right, Logical(parent, control->geometry()).right() + 1);
  return right > parent->width() ? right + Gap : 0;
}

} // namespace

bool IsInternal(const QObject *object) {
  const QString name = object->objectName();
  return name.startsWith(QLatin1String("qt_")) || name.startsWith(QLatin1String("_q_"));
}

void FitTexts(QWidget *form) {
  if (!form)
    return;
  TFitRecord *record = RecordOf(form);
  if (!record)
    record = new TFitRecord(form);
  if (record->Busy)
    return;
  record->Busy = true;
  // Undone from the last change backwards; a control the program placed anew since keeps
  // the program's place.
  for (auto change = record->Changes.rbegin(); change != record->Changes.rend(); ++change)
    if (change->Widget && PlaceOf(change->Widget) == change->Fitted)
      SetPlace(change->Widget, change->Designed);
  record->Changes.clear();
  const int need = FitChildren(*record, form);
  if (form->isRightToLeft() && need > form->width()) {
    // The window grows on its far side, so everything keeps its distance from the near one.
    const int by = need - form->width();
    for (QWidget *control : HandPlaced(form))
      SetLogical(*record, form, control, Logical(form, control->geometry()).translated(-by, 0));
  }
  GrowWindow(*record, form, need);
  for (TFitRecord::TChange &change : record->Changes)
    if (change.Widget)
      change.Fitted = PlaceOf(change.Widget);
  record->Busy = false;
}

void FitList(QComboBox *combo) {
  if (!combo)
    return;
  QAbstractItemView *view = combo->view();
  const QFontMetrics metrics = combo->fontMetrics();
  int widest = 0;
  for (int i = 0; i < combo->count(); ++i) {
    // The list's delegate sizes an item from the size of its text.
    QStyleOptionViewItem item;
    item.initFrom(view);
    item.rect = QRect(QPoint(), metrics.size(0, combo->itemText(i)));
    const QModelIndex index =
        combo->model()->index(i, combo->modelColumn(), combo->rootModelIndex());
    widest = std::max(widest, view->itemDelegate()->sizeHint(item, index).width());
  }
  // A style that shows the list as a menu shows every item; another scrolls past the most
  // it shows, beside a scroll bar.
  QStyleOptionComboBox option;
  option.initFrom(combo);
  const bool scrolls = combo->count() > combo->maxVisibleItems() &&
                       !combo->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, combo);
  view->setMinimumWidth(widest + 2 * view->frameWidth() +
                        (scrolls ? view->verticalScrollBar()->sizeHint().width() : 0));
}
