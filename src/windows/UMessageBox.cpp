// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/UMessageBox.h"

#include <QMessageBox>

using namespace Qt::Literals::StringLiterals;

namespace {

QMessageBox::Icon IconOf(TMessageKind kind) {
  switch (kind) {
  case TMessageKind::Information:
    return QMessageBox::Information;
  case TMessageKind::Warning:
    return QMessageBox::Warning;
  case TMessageKind::Error:
    break;
  }
  return QMessageBox::Critical;
}

} // namespace

void ShowMessageBox(QWidget *parent, TMessageKind kind, const QString &text) {
  // The program's name is a name, the same in every language. The OK button is Qt's own,
  // whose text follows Qt's catalogue of the current language.
  QMessageBox box(IconOf(kind), u"Stempo Cards"_s, text, QMessageBox::Ok, parent);
  box.setObjectName(u"dlgMessage"_s);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}
