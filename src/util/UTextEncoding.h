// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text files that Windows programs share with us (the settings file, a class list), read
// as those programs read them: UTF-16 (little or big endian) when the file starts with that
// byte-order mark; otherwise 8-bit text, UTF-8 when it has the UTF-8 mark or holds non-ASCII
// text that is valid UTF-8 throughout, Windows-1252 when not. Each line of an 8-bit file is
// read as UTF-8 when it is valid UTF-8 and as Windows-1252 otherwise, so that a stray byte of
// one code page in one line does not change how the others read. A line ends at LF, CRLF or a
// CR alone, which old Mac editors write.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// Ascii: an 8-bit file without a mark and without a byte above 0x7F, which is every
// encoding's until it takes a value that is not.
enum class TTextEncoding { Ascii, Utf8, Windows1252, Utf16LE, Utf16BE };

inline const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
inline const QByteArray Utf16LEBom = QByteArrayLiteral("\xFF\xFE");
inline const QByteArray Utf16BEBom = QByteArrayLiteral("\xFE\xFF");

// Where a line of an 8-bit file starts in the text and in the bytes, and how it was read.
struct TDecodedLine {
  qsizetype Text = 0;
  qsizetype Byte = 0;
  bool Utf8 = true;
};

struct TDecodedText {
  QString Text; // without the byte-order mark
  TTextEncoding Encoding = TTextEncoding::Ascii;
  qsizetype BomSize = 0;           // bytes of the byte-order mark at the start
  std::vector<TDecodedLine> Lines; // 8-bit files only
};

// A file's bytes as the text they hold. UTF-16 code units are taken as they stand, unpaired
// surrogates included, and an odd last byte is left out of the text.
TDecodedText DecodeText(const QByteArray &bytes);

bool IsUtf16(TTextEncoding encoding);
// The text when bytes are valid UTF-8 (a mark inside the text stays a character).
std::optional<QString> FromUtf8(QByteArrayView bytes);
// None when a character has no byte in Windows-1252.
std::optional<QByteArray> ToWindows1252(QStringView text);
QByteArray ToUtf16(QStringView text, bool bigEndian);

// Where the line starting at pos ends, before its terminator (a QStringView or a
// QByteArrayView).
template <typename View> qsizetype LineEnd(View text, qsizetype pos) {
  while (pos < text.size() && text[pos] != u'\n' && text[pos] != u'\r')
    ++pos;
  return pos;
}

// Where the next line starts after a line that ends at end.
template <typename View> qsizetype AfterTerminator(View text, qsizetype end) {
  if (end >= text.size())
    return end;
  return text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? end + 2 : end + 1;
}
