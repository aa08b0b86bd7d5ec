// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exception type of ours that carries a text to show the user as it stands.
#include <QString>
#include <stdexcept>

class TUserError : public std::runtime_error {
public:
  explicit TUserError(const QString &message)
      : std::runtime_error(message.toStdString())
      , Message(message) {}
  QString Message;
};
