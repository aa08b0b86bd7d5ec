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

// The start of the line the application object logs when an error reached it that no handler
// caught: every handler catches its own, so the line marks a handler that forgot to (the tests
// fail on it).
constexpr char LastResortNote[] = "An error left an event handler uncaught: ";

// The text to show for any exception that reaches the user: ours as written, another one's
// own description (untranslated, in the system's encoding, as the library wrote it).
inline QString ExceptionText(const std::exception &error) {
  if (const auto *ours = dynamic_cast<const TUserError *>(&error))
    return ours->Message;
  return QString::fromLocal8Bit(error.what());
}
