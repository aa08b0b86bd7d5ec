// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line's own work, done before any window exists: writing the cards of
// a layout to a PDF or PNG file (--export), printing them (--print), --help and
// --version.
#include <QString>
#include <QStringList>
#include <optional>

// Returns the exit status when the command line asked for work of its own, none
// when the program should start its window. Call it before creating any
// application object: export picks the offscreen platform itself.
std::optional<int> RunCommandLine(int &argc, char **argv);

// "-portable" or "/portable" in any case: the settings file's switch, which is not
// an option of the command-line parser.
bool IsPortableSwitch(const QString &argument);
// FILE with "-back" before its extension: "cards.png" gives "cards-back.png".
QString BackPageFileName(const QString &fileName);
