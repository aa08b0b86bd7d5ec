// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UTerminal.h"

#include "i18n/UTranslate.h"
#include "util/UPlatform.h"

#include <QByteArray>
#include <string>

using namespace Qt::Literals::StringLiterals;

// Writes the command line's messages and reads a yes or no back. Warn, Fail and TellUser all write
// through PrintLine, which tries the console first and otherwise writes bytes in the local
// encoding. AskYesNo asks through TellUser, so its question also reaches the terminal when stderr
// goes elsewhere.
void PrintLine(FILE *stream, const QString &text) {
  // True means the console has the line already; going on would print it twice.
  if (platform::WriteToConsole(stream, (text + u'\n').toStdString()))
    return;
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

void TellUser(const QString &text) {
  PrintLine(stderr, text);
  platform::CopyToTerminal((text + QLatin1Char('\n')).toLocal8Bit().toStdString());
}

std::optional<bool> AskYesNo(const QString &question) {
  const QString yes = Translate(u"yes"_s);
  const QString no = Translate(u"no"_s);
  const auto means = [](const QString &typed, const QString &word, const QString &english) {
    return word.startsWith(typed, Qt::CaseInsensitive) ||
           english.startsWith(typed, Qt::CaseInsensitive);
  };
  // Before the question shows: a Ctrl+C the moment it does is its Cancel.
  const platform::TInterruptCatch catching;
  for (;;) {
    TellUser(FormatText(question, {yes, no}));
    std::string line;
    if (platform::ReadInputLine(line) != platform::TLineRead::Line)
      return std::nullopt;
    const QString typed = QString::fromLocal8Bit(line.c_str()).trimmed();
    if (typed.isEmpty())
      continue;
    const bool isYes = means(typed, yes, u"yes"_s);
    const bool isNo = means(typed, no, u"no"_s);
    // Both are false for an unknown word, and both true if a language's yes began with "n" and "n"
    // was typed; either way the question is asked again.
    if (isYes != isNo)
      return isYes;
  }
}

void Warn(const QString &message) {
  PrintLine(stderr, u"StempoCards: "_s + message);
}

int Fail(const QString &message) {
  Warn(message);
  return 1;
}
