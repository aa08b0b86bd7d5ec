// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reads and writes for the fixtures the tests make themselves.
#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>

// Writes bytes as the whole file; false when any of them did not reach it.
inline bool WriteFile(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The whole file; empty when it cannot be read.
inline QByteArray ReadFile(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pages of a PDF as its page objects count them.
inline int PdfPageCount(const QByteArray &pdf) {
  QRegularExpressionMatchIterator pages =
      QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))
          .globalMatch(QString::fromLatin1(pdf));
  int count = 0;
  for (; pages.hasNext(); pages.next())
    ++count;
  return count;
}

// text as UTF-16 with its byte-order mark.
inline QByteArray Utf16(const QString &text, bool bigEndian = false) {
  QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
  for (const QChar c : text) {
    const char high = char(c.unicode() >> 8);
    const char low = char(c.unicode() & 0xFF);
    bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1}
                       : QByteArray{&low, 1} + QByteArray{&high, 1};
  }
  return bytes;
}
