// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/TUpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Builds two stacked arrow buttons and steps the integer in the attached line edit. Button clicks
// and the Up/Down keys caught by the event filter both end in StepBy, which reads the number from
// the edit's text each time, so no separate value can drift from it. Without an attached edit,
// stepping does nothing.
TUpDown::TUpDown(QWidget *parent)
    : QWidget(parent) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Up = new QToolButton(this);
  Down = new QToolButton(this);
  Up->setArrowType(Qt::UpArrow);
  Down->setArrowType(Qt::DownArrow);
  for (QToolButton *button : {Up, Down}) {
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(button);
  }
  connect(Up, &QToolButton::clicked, this, [this] { StepBy(1); });
  connect(Down, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

void TUpDown::SetAssociate(QLineEdit *edit) {
  if (Edit)
    Edit->removeEventFilter(this);
  Edit = edit;
  if (Edit)
    Edit->installEventFilter(this);
}

void TUpDown::SetRange(int minimum, int maximum) {
  Min = minimum;
  Max = maximum;
}

void TUpDown::StepBy(int delta) {
  if (!Edit)
    return;
  bool ok = false;
  const qlonglong current = Edit->text().trimmed().toLongLong(&ok);
  // The sum is 64-bit, so stepping past the int limits is clamped instead of wrapping. With the
  // range -1000 to 1000, "1000" stepped by 1 stays 1000, and "abc" becomes 1.
  const qlonglong next = qBound(qlonglong(Min), (ok ? current : 0) + delta, qlonglong(Max));
  Edit->setText(QString::number(next));
}

bool TUpDown::eventFilter(QObject *watched, QEvent *event) {
  // The type comes first: while the edit is being destroyed it still sends events, and
  // the guarded pointer must not be read then.
  if (event->type() == QEvent::KeyPress && watched == Edit) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      StepBy(key == Qt::Key_Up ? 1 : -1);
      // Consumes the key, so the edit does not handle it as well.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
