// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One section of an INI file, read and edited in place the way the Windows profile
// functions read such files, so that a file shared with older copies and other programs
// keeps working: section and key names compare without regard to case, the first of two
// equal keys wins, blanks around a value (Ctrl-Z, the DOS end-of-file mark, among them) and
// quotes around the whole value are dropped. A line ends at LF, CRLF or a CR alone.
// Saving changes only the lines of the keys written and leaves every other byte alone; lines
// added take the file's own line end, and a value written is cut at its first line end.
//
// The file is read as util/UTextEncoding reads a text file (UTF-16 after its byte-order mark,
// else UTF-8 or Windows-1252 line by line, so that a stray byte of one code page in another
// section does not change how our section reads), and keeps its encoding.
//
// New text goes into a UTF-8 file as UTF-8, into any other 8-bit file as Windows-1252: the
// Windows profile functions read a file without a byte-order mark in the ANSI code page, so an
// ASCII-only, empty or new file that takes its first non-ASCII value becomes Windows-1252,
// never UTF-8 without a mark. A value that the 8-bit file could not give back as written
// turns the whole file into UTF-16LE with a byte-order mark, the form those functions read
// as Unicode.
//
// The file is read once, when the object is made. Only the keys named then are looked up,
// in one pass over the file.
#include "util/UTextEncoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TIniFile {
public:
  // Ours are a few kilobytes; larger files read as unreadable instead of taking seconds.
  // Save refuses to write a file over this size, so that every file written reads back.
  static constexpr qsizetype MaxFileSize = 4 << 20;

  // A missing file reads as empty; so does one that cannot be read (see CouldNotRead).
  // Only a regular file is read, and the open never waits: a pipe, a device or a file of
  // /proc reads as unreadable at once.
  TIniFile(const QString &path, const QString &section, const QStringList &keys);

  enum class TReadState { Missing, Read, Unreadable, TooLarge };
  TReadState ReadState() const { return State; }

  std::optional<QString> Value(const QString &key) const;
  QString ReadString(const QString &key, const QString &defaultValue) const;
  // Decimal, or hexadecimal after "0x"/"0X" (at least three characters); anything
  // else gives the default.
  qint32 ReadInteger(const QString &key, qint32 defaultValue) const;

  // The key must be one of those named when the object was made.
  void WriteString(const QString &key, const QString &value);
  void WriteInteger(const QString &key, qint32 value);
  // Takes every line of the key out of the section, so that the file reads as if it had never
  // held the key (no second line of it comes to light); the other lines stay as they are.
  void RemoveKey(const QString &key);

  // The file as Save writes it, in its own encoding: the written keys changed in place or
  // added at the end of the section (which is added at the end of the file when missing),
  // every other byte as it was.
  QByteArray Contents() const;
  // Replaces the file with its complete new contents or leaves it as it was; throws
  // TUserError "Unable to write to %s" on failure, and refuses to replace a file that
  // exists but could not be read. New contents over MaxFileSize are not written: the
  // TUserError then says that the file would be too large, and a file that was already too
  // large to read says so too.
  void Save() const;

  // The file exists but its contents could not be had (no permission, a directory,
  // not a plain file, larger than MaxFileSize).
  bool CouldNotRead() const {
    return State == TReadState::Unreadable || State == TReadState::TooLarge;
  }

  // The file holds the section, or nothing but blanks and line ends (an empty file too): a
  // file that a user may mean as this section's file. A class list or a picture is not.
  bool IsSectionFile() const;

  // "The settings file %s is larger than %s MiB, too large to be a settings file."
  static QString TooLargeText(const QString &shownPath);

private:
  // A part of the output: the original text from..to, or new text.
  struct TPiece {
    qsizetype From = 0;
    qsizetype To = 0;
    QString New;
  };

  TIniFile(const QByteArray &bytes, const QString &section, const QStringList &keys);
  void ReadText(const QByteArray &bytes);
  qsizetype BytePos(qsizetype textPos) const;
  std::vector<TPiece> Pieces() const;
  QByteArray Encoded(const std::vector<TPiece> &parts, TTextEncoding encoding) const;
  bool ReadsBack(const QByteArray &bytes) const;

  struct TEntry {
    QString Key;
    std::optional<QString> Found; // the value as read
    qsizetype ValueStart = -1;    // where the text after "=" and its blanks begins
    qsizetype LineEnd = -1;       // where the line's terminator begins
    std::optional<QString> Written;
    // Every line of the key in the section, its terminator included, from..to.
    std::vector<std::pair<qsizetype, qsizetype>> Lines;
    bool Removed = false;
  };

  void Parse();
  TEntry *Entry(const QString &key);
  const TEntry *Entry(const QString &key) const;

  QString Path;
  QString Section;
  QByteArray Raw;        // the file as read
  qsizetype BomSize = 0; // bytes of the byte-order mark at its start
  TTextEncoding Encoding = TTextEncoding::Ascii;
  QString Text;                    // the file as read, decoded, without the byte-order mark
  std::vector<TDecodedLine> Lines; // 8-bit files only
  TReadState State = TReadState::Missing;
  QString NewLine = QStringLiteral("\n");
  bool SectionFound = false;
  qsizetype InsertAt = -1; // end of the section's last entry line, terminator included
  std::vector<TEntry> Entries;
};
