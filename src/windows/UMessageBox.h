// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one message box of the program: every message the user reads in a box comes here, so
// that all look alike (the platform's icon for the kind, the platform's own OK button).
#include <QString>

class QWidget;

enum class TMessageKind { Information, Warning, Error };

// Shows text as plain text (a file name is never markup) over parent, titled with the
// program's name, and returns when the user closed the box.
void ShowMessageBox(QWidget *parent, TMessageKind kind, const QString &text);
