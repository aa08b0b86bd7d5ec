// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of a multi-line edit and back, read the way a list of lines takes a text:
// a line break ends a line, so every line is followed by one and a final break does
// not begin another line. This keeps a single empty line apart from no lines at all.
#include <QString>
#include <QStringList>

// Each line followed by "\n"; no lines give the empty text.
QString LinesToMemoText(const QStringList &lines);
// Splits at "\n", at U+2029 (paragraph separator) and at U+2028 (line separator); a
// break at the very end adds no empty line. Everything else, tabs and no-break spaces
// included, stays as it is.
QStringList MemoTextToLines(const QString &text);
