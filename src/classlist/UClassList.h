// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A teacher's class list, one name per card. Whatever a school's system or a spreadsheet
// exports is read: a plain text of one name per line, a CSV file (comma or semicolon) or a
// tab-separated table, in UTF-8, UTF-16 with its mark or Windows-1252, the way the settings
// file is read. A table's names come from the column whose heading says so ("Naam",
// "Voornaam" with "Achternaam", …), or from its first column.
#include <QByteArray>
#include <QString>
#include <QStringList>

// A class list is a few hundred bytes per class; anything larger is no class list.
inline constexpr qint64 MaxClassListBytes = qint64(1) << 20;
inline constexpr int MaxClassListNames = 10000;
// In UTF-16 units; a longer name is cut, never inside a surrogate pair.
inline constexpr int MaxNameLength = 200;

// A name as it may reach a page: every control character (tab, CR and LF among them), the
// Unicode line and paragraph separators and half a surrogate pair alone become a space, runs of
// white space one space, surrounding spaces are dropped, and the rest is cut to MaxNameLength.
QString CleanName(const QString &name);
// Each name cleaned, the blank ones dropped, in their order.
QStringList CleanNames(const QStringList &names);

struct TClassListImport {
  QStringList Names;
  // Where the names came from, a short text to show the user: column "Naam", columns
  // "Voornaam", "Tussenvoegsel" and "Achternaam", the first column, one name per line.
  QString Source;
};

// The names of a file's bytes; fileName only lends its extension (.csv). Throws TUserError,
// with a sentence that does not name the file, when the bytes are no text, the table cannot
// be parsed, no name comes out or more than MaxClassListNames do.
TClassListImport ParseClassList(const QByteArray &bytes, const QString &fileName);

// Reads the file at path and parses it. Only a regular file is read, and the open never
// waits (a pipe, a folder, a device fail at once). Throws TUserError naming the file and the
// reason: missing, unreadable, not a regular file, larger than MaxClassListBytes, or any
// reason of ParseClassList.
TClassListImport ReadClassList(const QString &path);
