// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UStempoApplication.h"

#include "util/UErrors.h"
#include "windows/UMessageBox.h"

#include <exception>

namespace {
TStempoApplication::TErrorBox ErrorBox;
}

TStempoApplication::TStempoApplication(int &argc, char **argv)
    : QApplication(argc, argv) {}

bool TStempoApplication::notify(QObject *receiver, QEvent *event) {
  // One place for the whole program: the handler's remaining steps are skipped
  // (the exception left them), the user sees why, and the event loop goes on.
  try {
    return QApplication::notify(receiver, event);
  } catch (const TUserError &error) {
    ShowError(error.Message, error.Kind);
  } catch (const std::exception &error) {
    ShowError(ExceptionText(error));
  }
  return false;
}

void TStempoApplication::ShowError(const QString &text, TUserError::TKind kind) {
  if (ErrorBox) {
    ErrorBox(text, kind);
    return;
  }
  ShowMessageBox(QApplication::activeWindow(),
                 kind == TUserError::TKind::Information ? TMessageKind::Information
                                                        : TMessageKind::Error,
                 text);
}

void TStempoApplication::SetErrorBox(TErrorBox box) {
  ErrorBox = std::move(box);
}
