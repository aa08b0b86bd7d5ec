// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A teacher's class list, one name per card. Whatever a school's system or a spreadsheet
// exports is read: a plain text of one name per line, a CSV file (comma or semicolon) or a
// tab-separated table, in UTF-8, UTF-16 with its mark or Windows-1252, the way the settings
// file is read. A table's names come from the columns its headings name ("Naam", "Voornaam"
// with "Achternaam", "First name" with "Last name", …), from the columns the user picks, or
// from its first column.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>
#include <vector>

// A class list is a few hundred bytes per class; anything larger is no class list.
inline constexpr qint64 MaxClassListBytes = qint64(1) << 20;
inline constexpr int MaxClassListNames = 10000;
// In UTF-16 units; a longer name is cut, never inside a surrogate pair.
inline constexpr int MaxNameLength = 200;

// A name as it may reach a page: every control character (tab, CR and LF among them), the
// Unicode line and paragraph separators and half a surrogate pair alone become a space; the
// format controls (general category Cf: bidi embeddings, overrides, isolates and marks,
// zero-width characters, the byte-order mark) are dropped; runs of white space become one
// space, surrounding spaces are dropped, and the rest is cut to MaxNameLength.
QString CleanName(const QString &name);
// Each name cleaned, the blank ones dropped, in their order; at most limit of them.
QStringList CleanNames(const QStringList &names,
                       qsizetype limit = std::numeric_limits<qsizetype>::max());

// A register as read: the rows of its table from the first one that holds any text on, each
// row its cells as written. A text of one name per line is a table of one column.
struct TNameTable {
  std::vector<QStringList> Rows;
  bool OneNamePerLine = false;
};

// The columns a class list takes its names from, counted from 0: one column that holds the
// whole name, or the parts of a name (first; middle, such as "van" or a middle name; last),
// any of them missing, joined with a space in that order.
struct TNameColumns {
  std::optional<qsizetype> Full;
  std::optional<qsizetype> First;
  std::optional<qsizetype> Middle;
  std::optional<qsizetype> Last;
  // The first row holds the headings and gives no name.
  bool Headed = false;

  bool operator==(const TNameColumns &) const = default;
};

struct TClassListImport {
  QStringList Names;
  // Where the names came from, a short text to show the user: column "Naam", columns
  // "Voornaam", "Tussenvoegsel" and "Achternaam", the first column, one name per line.
  QString Source;
};

// The table of a file's bytes; fileName only lends its extension (.csv). Throws TUserError,
// with a sentence that does not name the file, when the bytes are no text, the table cannot be
// parsed or it holds no text at all.
TNameTable ParseNameTable(const QByteArray &bytes, const QString &fileName);
// Reads the file at path and parses it. Only a regular file is read, and the open never
// waits (a pipe, a folder, a device fail at once). Throws TUserError naming the file and the
// reason: missing, unreadable, not a regular file, larger than MaxClassListBytes, or any
// reason of ParseNameTable.
TNameTable ReadNameTable(const QString &path);

// The most cells a row of the table has.
qsizetype ColumnCount(const TNameTable &table);

// The columns the headings of the first row name, as the registers of schools head them in
// English, Dutch, German and French (whatever their case, accents, spaces, punctuation or a
// trailing colon): a whole-name column wins over the parts; a called name ("Roepnaam",
// "Rufname") over the first names; "Nom d'usage" over the other surnames; of two alike the
// leftmost. A bare "Name", "Naam" or "Nom" is the whole name, or the surname beside a
// first-name column without one. Without a known heading: the first column, no heading row.
TNameColumns GuessNameColumns(const TNameTable &table);

// The names the columns give, cleaned, blank ones left out, in the table's order; at most limit.
QStringList NamesOfColumns(const TNameTable &table, const TNameColumns &columns,
                           qsizetype limit = std::numeric_limits<qsizetype>::max());

// The class list the columns give, and where it came from. Throws TUserError when no name
// comes out or more than MaxClassListNames do; the message names shownFile unless it is empty.
TClassListImport ClassListOf(const TNameTable &table, const TNameColumns &columns,
                             const QString &shownFile = QString());

// The items of a list of columns as the command line takes it: one to three, separated by
// commas, surrounding spaces dropped; none when the list is not such (an empty item, four).
std::optional<QStringList> NameColumnItems(const QString &list);

// The columns that items name in the table: each a number from 1 or a heading of the first row
// (compared as GuessNameColumns compares them; the first row is then the headings). One item
// is the whole-name column, two the first and the last name, three the first, middle and last.
// Throws TUserError naming shownFile when no column has a heading or a number is past the last
// column.
TNameColumns NameColumnsOf(const TNameTable &table, const QStringList &items,
                           const QString &shownFile);

// The names of a file's bytes from the columns its headings name.
TClassListImport ParseClassList(const QByteArray &bytes, const QString &fileName);

// The names of the file at path: from the columns items name (see NameColumnsOf), or from
// those its headings name when items is empty. Throws TUserError for any reason of
// ReadNameTable, NameColumnsOf and ClassListOf.
TClassListImport ReadClassList(const QString &path, const QStringList &items = {});
