// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/UGuarded.h"

#include "windows/UMessageBox.h"

#include <QApplication>
#include <QWidget>

namespace {
TErrorBox ErrorBox;
}

void ShowErrorBox(QWidget *parent, const QString &text, TUserError::TKind kind) {
  if (ErrorBox) {
    ErrorBox(text, kind);
    return;
  }
  // A dialog that failed after it closed (a save after OK) leaves the box to the window the
  // user is back in.
  QWidget *over = parent && parent->isVisible() ? parent->window() : QApplication::activeWindow();
  ShowMessageBox(over,
                 kind == TUserError::TKind::Information ? TMessageKind::Information
                                                        : TMessageKind::Error,
                 text);
}

void ShowErrorBox(QWidget *parent, const std::exception &error) {
  const auto *ours = dynamic_cast<const TUserError *>(&error);
  ShowErrorBox(parent, ExceptionText(error), ours ? ours->Kind : TUserError::TKind::Error);
}

void SetErrorBox(TErrorBox box) {
  ErrorBox = std::move(box);
}
