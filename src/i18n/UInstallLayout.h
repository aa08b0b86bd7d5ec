// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where an installed copy keeps its data and its users' settings. A copy counts as
// installed when the program sits in <prefix>/bin and <prefix>/share/stempocards exists;
// a build tree or an unpacked folder (a USB stick, a folder in the home directory) keeps
// everything beside the program.
#include <QString>

#include <optional>

// <prefix>/share/stempocards for a program in <prefix>/bin; none for any other copy.
std::optional<QString> InstalledDataDirectory(const QString &programDirectory);

// The data folder name (the catalogues, the help): beside the program when it is there (a
// build tree or an unpacked copy), otherwise in the data folder of an installed copy.
QString DataFolder(const QString &programDirectory, const QString &name);

// The XDG configuration folder: $XDG_CONFIG_HOME when it is an absolute path (a relative
// one is ignored, as the XDG base directory rules say), otherwise .config in the user's home
// folder, which the caller gives; none when that is not an absolute path either.
std::optional<QString> UserConfigDirectory(const QString &homeFolder);
