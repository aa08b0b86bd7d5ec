// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/UMemoText.h"

QString LinesToMemoText(const QStringList &lines) {
  QString text;
  for (const QString &line : lines) {
    text += line;
    text += QLatin1Char('\n');
  }
  return text;
}

QStringList MemoTextToLines(const QString &text) {
  QStringList lines;
  QString line;
  // open tells a line that holds text from the empty one after a break: "a\n" gives only "a", "\n"
  // gives one empty line, and an empty text gives none.
  bool open = false;
  for (const QChar c : text) {
    if (c == QLatin1Char('\n') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
      lines.append(line);
      line.clear();
      open = false;
    } else {
      line += c;
      open = true;
    }
  }
  if (open)
    lines.append(line);
  return lines;
}
