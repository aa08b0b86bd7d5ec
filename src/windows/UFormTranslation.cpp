// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/UFormTranslation.h"

#include "i18n/UTranslate.h"
#include "widgets/UFitTexts.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLayout>
#include <QListWidget>
#include <QMetaProperty>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace {

// The string properties that carry user-visible texts, whatever the kind of control; a new
// kind of widget with such a property needs nothing here. Object names are not among them.
const QList<QByteArray> TextProperties = {
    "windowTitle",      "text",           "title",
    "toolTip",          "statusTip",      "whatsThis",
    "placeholderText",  "accessibleName", "accessibleDescription",
    "plainText",        "prefix",         "suffix",
    "specialValueText",
};

// The untranslated texts of one form, kept by the form as a child object so that it lives and
// dies with it.
class TTranslationRecord final : public QObject {
public:
  using QObject::QObject;
  struct TText {
    QPointer<QObject> Object;
    QByteArray Property;
    QString Source;
  };
  struct TItems {
    QPointer<QWidget> Widget;
    QStringList Sources;
  };
  std::vector<TText> Texts;
  std::vector<TItems> Items;
  QString Language;

  bool Has(const QObject *object, const QByteArray &property) const {
    for (const TText &t : Texts)
      if (t.Object == object && t.Property == property)
        return true;
    return false;
  }
  bool HasItems(const QWidget *widget) const {
    for (const TItems &i : Items)
      if (i.Widget == widget)
        return true;
    return false;
  }
};

TTranslationRecord *RecordOf(QWidget *form) {
  for (QObject *child : form->children())
    if (auto *record = dynamic_cast<TTranslationRecord *>(child))
      return record;
  return nullptr;
}

// Another form parented to this one is a form of its own; a popup is part of its control.
bool IsOtherForm(const QObject *object) {
  const auto *widget = qobject_cast<const QWidget *>(object);
  return widget && widget->isWindow() && widget->windowType() != Qt::Popup;
}

template <typename Visit> void ForEachControl(QObject *object, const Visit &visit) {
  visit(object);
  for (QObject *child : object->children()) {
    if (IsInternal(child) || IsOtherForm(child) || dynamic_cast<TTranslationRecord *>(child))
      continue;
    ForEachControl(child, visit);
  }
}

// A multi-line text is a list of lines, translated one by one.
QString TranslateText(const QByteArray &property, const QString &source) {
  if (property != "plainText")
    return Translate(source);
  QStringList lines = source.split(QLatin1Char('\n'));
  for (QString &line : lines)
    line = Translate(line);
  return lines.join(QLatin1Char('\n'));
}

bool IsTextProperty(const QMetaObject *meta, const QMetaProperty &property) {
  if (property.metaType().id() != QMetaType::QString || !property.isReadable() ||
      !property.isWritable() || !TextProperties.contains(property.name()))
    return false;
  // A rich text editor's plain text is its formatted text stripped; setting it would lose
  // the formatting.
  if (qstrcmp(property.name(), "plainText") == 0 && meta->indexOfProperty("html") >= 0)
    return false;
  return true;
}

QStringList ItemTexts(const QWidget *widget) {
  QStringList texts;
  if (const auto *combo = qobject_cast<const QComboBox *>(widget)) {
    for (int i = 0; i < combo->count(); ++i)
      texts.append(combo->itemText(i));
  } else if (const auto *list = qobject_cast<const QListWidget *>(widget)) {
    for (int i = 0; i < list->count(); ++i)
      texts.append(list->item(i)->text());
  }
  return texts;
}

// Sets the items to the translations of the recorded lines, first making their number that of
// the record; items that stay keep their data and the current item.
void SetItemTexts(QWidget *widget, const QStringList &sources) {
  const int count = int(sources.size());
  if (auto *combo = qobject_cast<QComboBox *>(widget)) {
    while (combo->count() > count)
      combo->removeItem(combo->count() - 1);
    while (combo->count() < count)
      combo->addItem(QString());
    for (int i = 0; i < count; ++i)
      combo->setItemText(i, Translate(sources[i]));
  } else if (auto *list = qobject_cast<QListWidget *>(widget)) {
    while (list->count() > count)
      delete list->takeItem(list->count() - 1);
    while (list->count() < count)
      list->addItem(QString());
    for (int i = 0; i < count; ++i)
      list->item(i)->setText(Translate(sources[i]));
  }
}

} // namespace

void TranslateComponent(QWidget *form) {
  if (!form)
    return;
  TTranslationRecord *record = RecordOf(form);
  if (!record)
    record = new TTranslationRecord(form);
  ForEachControl(form, [record](QObject *object) {
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
      const QMetaProperty property = meta->property(i);
      if (!IsTextProperty(meta, property) || record->Has(object, property.name()))
        continue;
      const QString source = property.read(object).toString();
      if (source.isEmpty())
        continue;
      record->Texts.push_back({object, property.name(), source});
      property.write(object, TranslateText(property.name(), source));
    }
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && !record->HasItems(widget)) {
      const QStringList sources = ItemTexts(widget);
      if (!sources.isEmpty()) {
        record->Items.push_back({widget, sources});
        SetItemTexts(widget, sources);
      }
    }
  });
  record->Language = CurrentLanguage();
  FitTexts(form);
}

void RetranslateComponent(QWidget *form) {
  if (!form)
    return;
  TTranslationRecord *record = RecordOf(form);
  if (!record) {
    TranslateComponent(form);
    return;
  }
  const QString language = CurrentLanguage();
  if (record->Language == language)
    return;
  for (const auto &text : record->Texts)
    if (text.Object)
      text.Object->setProperty(text.Property.constData(),
                               TranslateText(text.Property, text.Source));
  for (const auto &items : record->Items)
    if (items.Widget)
      SetItemTexts(items.Widget, items.Sources);
  record->Language = language;
  FitTexts(form);
}

namespace {

void MirrorChildren(QWidget *parent) {
  const int width = parent->width();
  const bool parentInternal = IsInternal(parent);
  for (QObject *object : parent->children()) {
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || widget->isWindow())
      continue;
    // A layout mirrors what it places by itself once the direction is right to left; Qt's
    // own widgets place their parts by themselves.
    const bool placedByLayout = parent->layout() && parent->layout()->indexOf(widget) >= 0;
    if (!placedByLayout && !parentInternal && !IsInternal(widget)) {
      const QRect place = widget->geometry();
      widget->move(width - place.x() - place.width(), place.y());
    }
    MirrorChildren(widget);
  }
}

} // namespace

void ApplyBiDiMode(QWidget *form) {
  if (!form || QGuiApplication::layoutDirection() != Qt::RightToLeft)
    return;
  form->setLayoutDirection(Qt::RightToLeft);
  MirrorChildren(form);
}
