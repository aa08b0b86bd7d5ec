// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exception type of ours that carries a text to show the user as it stands.
#include <QString>
#include <stdexcept>

class TUserError : public std::runtime_error {
public:
  // Information: the command stopped because the user asked it to (a cancel), which is
  // told without the error's alarm.
  enum class TKind { Error, Information };
  explicit TUserError(const QString &message, TKind kind = TKind::Error)
      : std::runtime_error(message.toStdString())
      , Message(message)
      , Kind(kind) {}
  QString Message;
  TKind Kind;
};
