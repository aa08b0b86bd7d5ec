// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object. Every handler catches its own errors (windows/UGuarded); an error
// that reaches the application object all the same is logged as a handler's mistake, shown in
// the standard error box, and the program goes on.
#include "util/UErrors.h"
#include "windows/UGuarded.h"

#include <QApplication>

class TStempoApplication : public QApplication {
public:
  TStempoApplication(int &argc, char **argv);

  bool notify(QObject *receiver, QEvent *event) override;

  // The standard error box (ShowErrorBox), which a test replaces with SetErrorBox.
  static void ShowError(const QString &text, TUserError::TKind kind = TUserError::TKind::Error);
  static void SetErrorBox(TErrorBox box);
};
