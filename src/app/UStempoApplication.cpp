// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UStempoApplication.h"

#include "i18n/UTranslate.h"

#include "util/UErrors.h"

#include <QMessageBox>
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
  // Titled with the program's caption in the current language (Qt's application
  // display name would not follow a language switch).
  const QString title = Translate(QStringLiteral("Stempo Cards"));
  if (kind == TUserError::TKind::Information)
    QMessageBox::information(QApplication::activeWindow(), title, text);
  else
    QMessageBox::critical(QApplication::activeWindow(), title, text);
}

void TStempoApplication::SetErrorBox(TErrorBox box) {
  ErrorBox = std::move(box);
}
