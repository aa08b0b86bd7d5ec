// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where an installed copy keeps its data and its users' settings. On Linux a copy counts as
// installed when the program sits in <prefix>/bin and <prefix>/share/stempocards exists; on
// Windows when the installer's uninstaller stands beside it. A build tree or an unpacked
// folder (a USB stick, a folder in the home directory) keeps everything beside the program.
#include <QString>

#include <optional>

// <prefix>/share/stempocards for a program in <prefix>/bin; none for any other copy.
std::optional<QString> InstalledDataDirectory(const QString &programDirectory);

// The data folder name (the catalogues, the help): beside the program when it is there (a
// build tree or an unpacked copy), otherwise in the data folder of an installed copy.
QString DataFolder(const QString &programDirectory, const QString &name);

// Whether a copy keeps each user's settings apart from the program: an installed copy, or on
// Windows one in a folder the user cannot write (put under Program Files by an
// administrator, say). Any other copy keeps them beside the program.
bool KeepsSettingsPerUser(const QString &programDirectory);

// The folder of a user's settings for such a copy: <XDG configuration folder>/stempocards on
// Linux (the home folder given), %APPDATA%\StempoCards on Windows, which follows the user
// from one school computer to the next where the network keeps profiles; none when there is
// none.
std::optional<QString> UserSettingsDirectory(const QString &homeFolder);

// The XDG configuration folder: $XDG_CONFIG_HOME when it is an absolute path (a relative
// one is ignored, as the XDG base directory rules say), otherwise .config in the user's home
// folder, which the caller gives; none when that is not an absolute path either.
std::optional<QString> UserConfigDirectory(const QString &homeFolder);
