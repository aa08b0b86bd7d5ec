// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UTerminal.h"

#include "util/UPlatform.h"

#include <QByteArray>

void PrintLine(FILE *stream, const QString &text) {
  if (platform::WriteToConsole(stream, (text + u'\n').toStdString()))
    return;
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

void Warn(const QString &message) {
  PrintLine(stderr, QStringLiteral("StempoCards: ") + message);
}

int Fail(const QString &message) {
  Warn(message);
  return 1;
}
