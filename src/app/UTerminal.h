// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line's lines on the terminal, in the system's encoding.
#include <QString>
#include <cstdio>

void PrintLine(FILE *stream, const QString &text);
// The message on stderr after the program's name.
void Warn(const QString &message);
// Warn, then the exit status of a failed command: 1.
int Fail(const QString &message);
