// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line's own work, done before any window exists: writing the cards of
// a layout to a PDF or PNG file (--export), printing them (--print), --help and
// --version; and the check of the window's command line. Here the arguments are read
// and handed on; every option of ours is in one list (OwnOptions, app/UCommandLineOptions),
// anything else is an error.
#include <QString>
#include <QStringList>
#include <optional>

// Returns the exit status when the command line asked for work of its own, none
// when the program should start its window. Call it before creating any
// application object: export picks the offscreen platform itself. Without a display
// and without work of its own it reports that and returns 1.
std::optional<int> RunCommandLine(int &argc, char **argv);

// The work of a command line that asked for no window (RunCommandLine's, once it has made the
// application object on a platform that needs no display): reads the arguments after the
// program name and does the export, the print, --help or --version they ask for, with every
// error on stderr, and returns the exit status. Needs a QGuiApplication, whose fonts draw the
// pages; it names the application StempoCards and gives it the program's version.
int RunCommand(const QStringList &arguments);

// For the window, once its application object has taken Qt's own options out: checks
// the arguments after the program name and makes --settings FILE the settings file of
// the window. Returns the exit status when they are in error (the message is on stderr).
std::optional<int> CheckWindowArguments(const QStringList &arguments);
