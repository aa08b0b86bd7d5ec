// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line's lines on the terminal, in the system's encoding.
#include <QString>
#include <cstdio>
#include <optional>

void PrintLine(FILE *stream, const QString &text);
// A line for the user at the keyboard, who may have sent stderr to a file: on stderr and on
// the controlling terminal.
void TellUser(const QString &text);
// The answer typed to a question, asked (TellUser) until the answer is the language's yes or
// no, the English one, or the start of either; question has two %s for the two words. None
// when the user pressed Ctrl+C or the input ended.
std::optional<bool> AskYesNo(const QString &question);
// The message on stderr after the program's name.
void Warn(const QString &message);
// Warn, then the exit status of a failed command: 1.
int Fail(const QString &message);
