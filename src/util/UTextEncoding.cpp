// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/UTextEncoding.h"

#include <QStringDecoder>

#include <algorithm>
#include <iterator>

namespace {

// Windows-1252 for 0x80..0x9F; the five unassigned bytes keep their own code, as
// Windows itself converts them. The other bytes are their own code.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each byte gives exactly one UTF-16 unit, so the uninitialized text is filled to its end. Byte
// 0x80 takes entry 0, U+20AC, while 0xE9 stays U+00E9.
QString FromWindows1252(QByteArrayView bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  QChar *out = text.data();
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    *out++ = QChar(code >= 0x80 && code < 0xA0 ? Cp1252High[code - 0x80] : char16_t(code));
  }
  return text;
}

bool IsAscii(QByteArrayView bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// UTF-16 code units as they stand, unpaired surrogates included, so that nothing is lost.
QString FromUtf16(QByteArrayView bytes, bool bigEndian) {
  // Halving rounds down just as the loop's bound does: five bytes give two units and the fifth is
  // not read.
  QString text(bytes.size() / 2, Qt::Uninitialized);
  QChar *out = text.data();
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = uchar(bytes[i]);
    const auto second = uchar(bytes[i + 1]);
    *out++ = QChar(bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first));
  }
  return text;
}

} // namespace

// The text when bytes are valid UTF-8 (a mark inside the text stays a character).
std::optional<QString> FromUtf8(QByteArrayView bytes) {
  // Stateless makes a sequence cut off at the end an error instead of a state kept for a next
  // call; ConvertInitialBom keeps a leading mark as U+FEFF.
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                  QStringConverter::Flag::ConvertInitialBom);
  // The decoding runs on conversion to QString, so hasError() means something only after this
  // line.
  QString text = utf8.decode(bytes);
  if (utf8.hasError())
    return std::nullopt;
  return text;
}

TDecodedText DecodeText(const QByteArray &bytes) {
  TDecodedText decoded;
  if (bytes.startsWith(Utf16LEBom) || bytes.startsWith(Utf16BEBom)) {
    const bool bigEndian = bytes.startsWith(Utf16BEBom);
    decoded.Encoding = bigEndian ? TTextEncoding::Utf16BE : TTextEncoding::Utf16LE;
    decoded.BomSize = 2;
    decoded.Text = FromUtf16(QByteArrayView(bytes).sliced(decoded.BomSize), bigEndian);
    return decoded;
  }
  const qsizetype bomSize = bytes.startsWith(Utf8Bom) ? Utf8Bom.size() : 0;
  decoded.BomSize = bomSize;
  const QByteArrayView body = QByteArrayView(bytes).sliced(bomSize);
  // New text goes in as UTF-8 into a file marked or written as such, else in the code page.
  if (bomSize == 0 && IsAscii(body))
    decoded.Encoding = TTextEncoding::Ascii;
  else
    decoded.Encoding =
        bomSize > 0 || FromUtf8(body) ? TTextEncoding::Utf8 : TTextEncoding::Windows1252;
  // No byte yields more than one UTF-16 unit in either encoding (four UTF-8 bytes give two), so
  // the body's size is room enough.
  QString &text = decoded.Text;
  text.reserve(body.size());
  qsizetype pos = 0;
  while (pos < body.size()) {
    // The terminator belongs to its line and stays in the text. Since pos is inside the body, next
    // is always past it and the loop ends.
    const qsizetype next = AfterTerminator(body, LineEnd(body, pos));
    const QByteArrayView line = body.sliced(pos, next - pos);
    // Taken before the line is appended. Byte counts from the start of the file, mark included:
    // for EF BB BF C3 A9 0A 62 the lines start at text 0, byte 3 and at text 2, byte 6.
    TDecodedLine start{text.size(), bomSize + pos, true};
    if (IsAscii(line)) {
      text += QLatin1String(line.data(), line.size());
    } else if (std::optional<QString> utf8 = FromUtf8(line)) {
      text += *utf8;
    } else {
      // This can happen even when Encoding is Utf8, as in a marked file with one invalid line, so
      // a line's bytes must be judged by this flag.
      start.Utf8 = false;
      text += FromWindows1252(line);
    }
    decoded.Lines.push_back(start);
    pos = next;
  }
  return decoded;
}

bool IsUtf16(TTextEncoding encoding) {
  return encoding == TTextEncoding::Utf16LE || encoding == TTextEncoding::Utf16BE;
}

std::optional<QByteArray> ToWindows1252(QStringView text) {
  QByteArray bytes(text.size(), Qt::Uninitialized);
  char *out = bytes.data();
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // 0x80..0x9F must go through the table: U+0081 is found there and keeps its code, but U+0080
    // is not and fails the whole text.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      *out++ = char(u);
      continue;
    }
    const auto high = std::find(std::begin(Cp1252High), std::end(Cp1252High), u);
    if (high == std::end(Cp1252High))
      return std::nullopt;
    *out++ = char(0x80 + (high - std::begin(Cp1252High)));
  }
  return bytes;
}

QByteArray ToUtf16(QStringView text, bool bigEndian) {
  // Two bytes for each unit, surrogates unchanged and no mark added: U+20AC becomes 20 AC in big
  // endian, AC 20 in little.
  QByteArray bytes(text.size() * 2, Qt::Uninitialized);
  char *out = bytes.data();
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    *out++ = char(bigEndian ? u >> 8 : u & 0xFF);
    *out++ = char(bigEndian ? u & 0xFF : u >> 8);
  }
  return bytes;
}
