// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/UMoCatalogue.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

namespace {

// The fixed part of the file: magic, revision, string count, the offsets of the two string
// tables, the hash table's size and offset; seven 32-bit words.
constexpr quint64 HeaderSize = 28;
constexpr quint32 Magic = 0x950412de;
constexpr quint32 SwappedMagic = 0xde120495;

// Compares a key (no NUL inside) with a NUL-terminated text, bytes unsigned, as strcmp does.
int CompareKey(const QByteArray &key, const char *text) {
  const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
  const auto *t = reinterpret_cast<const unsigned char *>(text);
  const qsizetype n = key.size();
  for (qsizetype i = 0;; ++i) {
    if (i == n)
      return t[i] == 0 ? 0 : -1;
    if (k[i] != t[i])
      return k[i] < t[i] ? -1 : 1; // also right when t[i] is the terminating NUL
  }
}

bool DeclaresUtf8(const QByteArray &header) {
  for (const QByteArray &rawLine : header.split('\n')) {
    const QByteArray line = rawLine.trimmed().toLower();
    if (!line.startsWith("content-type:"))
      continue;
    const qsizetype at = line.indexOf("charset=");
    if (at < 0)
      return false;
    QByteArray charset = line.mid(at + 8);
    const qsizetype end = charset.indexOf(';');
    if (end >= 0)
      charset.truncate(end);
    return charset.trimmed() == "utf-8";
  }
  return false;
}

} // namespace

TMoCatalogue::TLoad TMoCatalogue::FromFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {std::nullopt, TMoRefusal::Unreadable};
  if (file.size() > MaximumFileSize)
    return {std::nullopt, TMoRefusal::TooLarge};
  // Read one byte more than allowed, so that a file that grew since its size was asked is
  // still refused rather than read in part.
  const QByteArray data = file.read(MaximumFileSize + 1);
  if (data.size() > MaximumFileSize)
    return {std::nullopt, TMoRefusal::TooLarge};
  if (file.error() != QFileDevice::NoError)
    return {std::nullopt, TMoRefusal::Unreadable};
  return FromBytes(data);
}

quint32 TMoCatalogue::Word(quint64 offset) const {
  const uchar *p = reinterpret_cast<const uchar *>(Data.constData()) + offset;
  return Swapped ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
}

TMoCatalogue::TLoad TMoCatalogue::FromBytes(const QByteArray &data) {
  const quint64 size = quint64(data.size());
  if (size > quint64(MaximumFileSize))
    return {std::nullopt, TMoRefusal::TooLarge};
  if (size < HeaderSize)
    return {std::nullopt, TMoRefusal::TooShort};

  TMoCatalogue c;
  c.Data = data;
  // The writer stores words in its own byte order; the magic tells which one it was.
  const quint32 magic = c.Word(0);
  if (magic == SwappedMagic)
    c.Swapped = true;
  else if (magic != Magic)
    return {std::nullopt, TMoRefusal::BadMagic};

  // Major revisions 0 and 1 share the tables read here; revision 1 only adds
  // system-dependent strings, which this reader does not use.
  if ((c.Word(4) >> 16) > 1)
    return {std::nullopt, TMoRefusal::UnknownRevision};

  c.Strings = c.Word(8);
  c.OriginalsOffset = c.Word(12);
  c.TranslationsOffset = c.Word(16);
  const quint64 hashSize = c.Word(20);
  const quint64 hashOffset = c.Word(24);

  // All sums in 64 bits: 32-bit words cannot overflow them.
  const quint64 tableBytes = 8 * quint64(c.Strings);
  if (c.OriginalsOffset + tableBytes > size || c.TranslationsOffset + tableBytes > size)
    return {std::nullopt, TMoRefusal::TableOutsideFile};
  if (hashSize != 0 && hashOffset + 4 * hashSize > size)
    return {std::nullopt, TMoRefusal::HashTableOutsideFile};

  // Every text: inside the file, with a NUL after its last byte.
  for (const quint64 table : {quint64(c.OriginalsOffset), quint64(c.TranslationsOffset)}) {
    for (quint64 i = 0; i < c.Strings; ++i) {
      const quint64 length = c.Word(table + 8 * i);
      const quint64 offset = c.Word(table + 8 * i + 4);
      if (offset + length + 1 > size)
        return {std::nullopt, TMoRefusal::StringOutsideFile};
      if (data.constData()[offset + length] != '\0')
        return {std::nullopt, TMoRefusal::StringNotTerminated};
    }
  }

  // Look-ups bisect the originals, so they must be strictly ascending. Originals that point
  // into each other could make this check (and nothing else) take quadratic time; a writer
  // stores each text once, so their total length never exceeds the file.
  quint64 originalBytes = 0;
  for (quint32 i = 0; i < c.Strings; ++i)
    originalBytes += quint64(c.Word(c.OriginalsOffset + 8 * quint64(i))) + 1;
  if (originalBytes > size)
    return {std::nullopt, TMoRefusal::StringsOverlap};
  for (quint32 i = 1; i < c.Strings; ++i) {
    const char *previous = data.constData() + c.Word(c.OriginalsOffset + 8 * quint64(i - 1) + 4);
    const char *current = data.constData() + c.Word(c.OriginalsOffset + 8 * quint64(i) + 4);
    if (std::strcmp(previous, current) >= 0)
      return {std::nullopt, TMoRefusal::OriginalsNotSorted};
  }

  // The header is the translation of the empty text; without one nothing says UTF-8.
  const std::optional<quint32> header = c.Find(QByteArray());
  if (!header)
    return {std::nullopt, TMoRefusal::NotUtf8};
  const quint64 headerLength = c.Word(c.TranslationsOffset + 8 * quint64(*header));
  const quint64 headerOffset = c.Word(c.TranslationsOffset + 8 * quint64(*header) + 4);
  if (!DeclaresUtf8(data.mid(qsizetype(headerOffset), qsizetype(headerLength))))
    return {std::nullopt, TMoRefusal::NotUtf8};

  return {std::move(c), TMoRefusal::Unreadable};
}

std::optional<quint32> TMoCatalogue::Find(const QByteArray &key) const {
  quint32 low = 0;
  quint32 high = Strings;
  while (low < high) {
    const quint32 middle = low + (high - low) / 2;
    const char *text = Data.constData() + Word(OriginalsOffset + 8 * quint64(middle) + 4);
    const int order = CompareKey(key, text);
    if (order == 0)
      return middle;
    if (order < 0)
      high = middle;
    else
      low = middle + 1;
  }
  return std::nullopt;
}

std::optional<QString> TMoCatalogue::Lookup(const QString &text) const {
  const QByteArray key = text.toUtf8();
  // NUL ends an original and \x04 separates a context from its text: a key with either
  // could only meet a plural's second half or a context entry, which never answer.
  if (key.isEmpty() || key.contains('\0') || key.contains('\x04'))
    return std::nullopt;
  const std::optional<quint32> index = Find(key);
  if (!index)
    return std::nullopt;
  // Up to the first NUL: the whole translation, or the first form of a plural.
  const char *translation = Data.constData() + Word(TranslationsOffset + 8 * quint64(*index) + 4);
  const qsizetype length = qsizetype(std::strlen(translation));
  if (length == 0)
    return std::nullopt;
  return QString::fromUtf8(translation, length);
}

QByteArray TMoCatalogue::OriginalAt(quint32 index) const {
  if (index >= Strings)
    return {};
  return QByteArray(Data.constData() + Word(OriginalsOffset + 8 * quint64(index) + 4));
}

QByteArray TMoCatalogue::TranslationAt(quint32 index) const {
  if (index >= Strings)
    return {};
  return QByteArray(Data.constData() + Word(TranslationsOffset + 8 * quint64(index) + 4));
}
