// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help the program shows: the README's sections for users, with its pictures, in the
// folder "help" beside the program or in the data folder of an installed copy.
#include <QString>

// The help folder of a program in programDirectory: "help" beside it (a build tree, an
// unpacked copy), else for an installed copy <prefix>/share/stempocards/help; the folder
// beside the program when neither is there.
QString DefaultHelpDirectory(const QString &programDirectory);

// The README of a language in directory: README.<code>.md for the language as given
// ("pt_BR"), then for its language alone ("pt"), then README.md; empty when none is there.
QString HelpFile(const QString &directory, const QString &language);

// The Markdown of a README without the sections meant for developers: a heading followed by
// the line HelpLeaveOut loses its text up to the next heading (a subsection stays); the
// marker lines go too. A "#" line inside a fenced code block is no heading.
QString UserSections(const QString &markdown);
inline constexpr char HelpLeaveOut[] = "<!-- help: leave out -->";
