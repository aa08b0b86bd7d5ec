// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One section of an INI file, read and edited in place the way the Windows profile
// functions read such files, so that a file shared with older copies and other programs
// keeps working: section and key names compare without regard to case, the first of two
// equal keys wins, blanks around a value and quotes around the whole value are dropped.
// Saving changes only the lines of the keys written and leaves every other byte alone.
//
// The file is read once, when the object is made. Only the keys named then are looked up,
// in one pass over the file.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TIniFile {
public:
  // Ours are a few kilobytes; larger files read as unreadable instead of taking seconds.
  static constexpr qsizetype MaxFileSize = 4 << 20;

  // A missing file reads as empty; so does one that cannot be read (see CouldNotRead).
  TIniFile(const QString &path, const QString &section, const QStringList &keys);

  std::optional<QString> Value(const QString &key) const;
  QString ReadString(const QString &key, const QString &defaultValue) const;
  // Decimal, or hexadecimal after "0x"/"0X" (at least three characters); anything
  // else gives the default.
  qint32 ReadInteger(const QString &key, qint32 defaultValue) const;

  // The key must be one of those named when the object was made.
  void WriteString(const QString &key, const QString &value);
  void WriteInteger(const QString &key, qint32 value);

  // The file as Save writes it: UTF-8, the written keys changed in place or added
  // at the end of the section (which is added at the end of the file when missing).
  QByteArray Contents() const;
  // Replaces the file in one step; throws TUserError "Unable to write to %s" on failure,
  // and refuses to replace a file that exists but could not be read.
  void Save() const;

  // The file exists but its contents could not be had (no permission, a directory,
  // not a plain file, larger than MaxFileSize).
  bool CouldNotRead() const { return Unreadable; }

private:
  struct Entry {
    QString Key;
    std::optional<QString> Found; // the value as read
    qsizetype ValueStart = -1;    // where the text after "=" and its blanks begins
    qsizetype LineEnd = -1;       // where the line's terminator begins
    std::optional<QString> Written;
  };

  void parse();
  Entry *entry(const QString &key);
  const Entry *entry(const QString &key) const;

  QString Path;
  QString Section;
  QString Text; // the file without a UTF-8 byte-order mark
  bool HasBom = false;
  bool Unreadable = false;
  QString NewLine = QStringLiteral("\n");
  bool SectionFound = false;
  qsizetype InsertAt = -1; // end of the section's last entry line, terminator included
  std::vector<Entry> Entries;
};
