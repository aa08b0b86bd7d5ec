// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A GNU gettext message catalogue (MO file), read whole and checked before any look-up.
// A catalogue comes from outside the program, so every offset, length and count in it is
// checked against the file before it is trusted; a file that fails a check is refused with
// the reason as a code (RefusalText in i18n/UTranslate words it for the user), and a file
// that passes can be looked up without further bounds checks.
#include <QByteArray>
#include <QString>
#include <optional>

enum class TMoRefusal {
  Unreadable,
  TooLarge,
  TooShort,
  BadMagic,
  UnknownRevision,
  TableOutsideFile,
  StringOutsideFile,
  StringNotTerminated,
  StringsOverlap,
  OriginalsNotSorted,
  HashTableOutsideFile,
  NotUtf8,
};

class TMoCatalogue {
public:
  // Larger files are refused unread: no catalogue of a program's texts comes near it.
  static constexpr qint64 MaximumFileSize = 64 * 1024 * 1024;

  struct TLoad;
  static TLoad FromFile(const QString &path);
  static TLoad FromBytes(const QByteArray &data);

  // The translation of a text, or nothing when the catalogue has no entry for it. Entries
  // with a context never match; a plural entry answers with its first form; an empty
  // translation counts as none, and so does the header (the entry of the empty text).
  std::optional<QString> Lookup(const QString &text) const;

  // Number of entries, the header included.
  quint32 Count() const { return Strings; }
  // The bytes of entry i's original and of its translation, each up to its first NUL; for
  // i >= Count() both are empty.
  QByteArray OriginalAt(quint32 index) const;
  QByteArray TranslationAt(quint32 index) const;

private:
  TMoCatalogue() = default;
  quint32 Word(quint64 offset) const;
  // The index of the entry whose original (up to its first NUL) is the key.
  std::optional<quint32> Find(const QByteArray &key) const;

  QByteArray Data;
  bool Swapped = false;
  quint32 Strings = 0;
  quint32 OriginalsOffset = 0;
  quint32 TranslationsOffset = 0;
};

struct TMoCatalogue::TLoad {
  std::optional<TMoCatalogue> Catalogue;
  TMoRefusal Refusal = TMoRefusal::Unreadable; // meaningful when Catalogue is empty
};
