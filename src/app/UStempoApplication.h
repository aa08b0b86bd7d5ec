// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object: it catches any error that leaves an event handler, shows
// it in the standard error box, and lets the program go on.
#include "util/UErrors.h"

#include <QApplication>
#include <functional>

class TStempoApplication : public QApplication {
public:
  TStempoApplication(int &argc, char **argv);

  bool notify(QObject *receiver, QEvent *event) override;

  // Shows an error's text; a message box unless a test replaces it.
  static void ShowError(const QString &text, TUserError::TKind kind = TUserError::TKind::Error);
  using TErrorBox = std::function<void(const QString &, TUserError::TKind)>;
  static void SetErrorBox(TErrorBox box);
};
