// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options of the command line: each name once, the list --help shows, and which of
// them do work without a window.
#include <QCommandLineOption>
#include <QList>
#include <QString>

// The names as the parser knows them, without their dashes.
namespace option {
inline const QString Help = QStringLiteral("help");
inline const QString HelpShort = QStringLiteral("h");
inline const QString HelpQuestion = QStringLiteral("?");
inline const QString HelpAll = QStringLiteral("help-all");
inline const QString Version = QStringLiteral("version");
inline const QString VersionShort = QStringLiteral("v");
inline const QString Export = QStringLiteral("export");
inline const QString Layout = QStringLiteral("layout");
inline const QString Paper = QStringLiteral("paper");
inline const QString Settings = QStringLiteral("settings");
inline const QString Dpi = QStringLiteral("dpi");
inline const QString Custom = QStringLiteral("custom");
inline const QString Print = QStringLiteral("print");
inline const QString Printer = QStringLiteral("printer");
inline const QString Copies = QStringLiteral("copies");
inline const QString Collate = QStringLiteral("collate");
inline const QString AlignmentSheet = QStringLiteral("alignment-sheet");
inline const QString Duplex = QStringLiteral("duplex");
inline const QString Names = QStringLiteral("names");
inline const QString NameColumns = QStringLiteral("name-columns");
inline const QString FrontsOnly = QStringLiteral("fronts-only");
inline const QString BacksOnly = QStringLiteral("backs-only");
inline const QString ByHand = QStringLiteral("by-hand");
} // namespace option

// The print dialog's upper bound.
inline constexpr int MaxCopies = 999;

// Every option of ours, in the order --help lists them. The command line takes these
// and the "-portable" switch, nothing else; Qt's own options (-platform, -style, ...)
// are taken out by the application object of the window before this list is asked.
QList<QCommandLineOption> OwnOptions();

// Whether argument names an option whose work needs no window (export, print, help,
// version): with one of them the program never asks for a display.
bool NamesWindowlessOption(const QString &argument);
