// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors caught where they happen. Qt leaves an exception that passes through its event
// dispatch undefined, so every slot and event handler that can fail runs its work through
// Guarded: an error that leaves the work is shown in the standard error box, the rest of the
// handler is skipped, and the program goes on.
#include "util/UErrors.h"

#include <QString>
#include <exception>
#include <functional>
#include <utility>

class QWidget;

// The standard error box over parent (the active window when parent is hidden or none): an
// information box for a command the user stopped, an error box otherwise.
void ShowErrorBox(QWidget *parent, const QString &text,
                  TUserError::TKind kind = TUserError::TKind::Error);
void ShowErrorBox(QWidget *parent, const std::exception &error);

// Replaces the box with a test's script; an empty one brings the box back.
using TErrorBox = std::function<void(const QString &, TUserError::TKind)>;
void SetErrorBox(TErrorBox box);

// Runs handler and shows what leaves it over parent; false when it ended in an error.
template <class THandler> bool Guarded(QWidget *parent, THandler &&handler) {
  try {
    std::forward<THandler>(handler)();
    return true;
  } catch (const std::exception &error) {
    ShowErrorBox(parent, error);
  }
  return false;
}

// A slot for connect that runs a method of a window guarded.
template <class TWindow> auto GuardedSlot(TWindow *window, void (TWindow::*method)()) {
  return [window, method] { Guarded(window, [window, method] { (window->*method)(); }); };
}
