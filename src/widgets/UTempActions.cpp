// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/UTempActions.h"

#include <QCursor>
#include <QGuiApplication>

// Qt's override-cursor stack is the application-wide cursor: pushing on it saves
// whatever was showing (the default or an earlier guard's cursor), and popping
// brings exactly that back. Guards live in scopes, so they pop in reverse order.
TWaitCursor::TWaitCursor(Qt::CursorShape cursor) {
  QGuiApplication::setOverrideCursor(cursor);
}

TWaitCursor::~TWaitCursor() {
  QGuiApplication::restoreOverrideCursor();
}

std::shared_ptr<TWaitCursor> WaitCursor(Qt::CursorShape cursor) {
  return std::make_shared<TWaitCursor>(cursor);
}
