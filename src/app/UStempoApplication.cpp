// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UStempoApplication.h"

#include "util/UErrors.h"
#include "windows/UGuarded.h"

#include <QDebug>
#include <exception>

TStempoApplication::TStempoApplication(int &argc, char **argv)
    : QApplication(argc, argv) {}

bool TStempoApplication::notify(QObject *receiver, QEvent *event) {
  // Named before the event: the handler may have destroyed its receiver when it failed.
  const char *const receiverClass = receiver ? receiver->metaObject()->className() : "none";
  const int eventType = event ? int(event->type()) : 0;
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception &error) {
    // The last resort, never the way an error is meant to go: the handler that let it out is
    // a mistake to find (the line says where), and the user is told as a handler would have.
    qCritical().nospace().noquote() << LastResortNote << ExceptionText(error) << " (event "
                                    << eventType << " to a " << receiverClass << ')';
    ShowErrorBox(nullptr, error);
  }
  return false;
}

void TStempoApplication::ShowError(const QString &text, TUserError::TKind kind) {
  ShowErrorBox(nullptr, text, kind);
}

void TStempoApplication::SetErrorBox(TErrorBox box) {
  ::SetErrorBox(std::move(box));
}
