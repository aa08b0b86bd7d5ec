// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/UUtilsStrings.h"

#include "util/UTextEncoding.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char Alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/";
static_assert(sizeof(Alphabet) == 64 + 1);

// Position of each ASCII symbol in the alphabet, -1 for the others.
constexpr std::array<qint8, 128> MakePositions() {
  std::array<qint8, 128> positions{};
  for (auto &p : positions)
    p = -1;
  for (int i = 0; i < 64; ++i)
    positions[static_cast<unsigned char>(Alphabet[i])] = static_cast<qint8>(i);
  return positions;
}
constexpr std::array<qint8, 128> Positions = MakePositions();

// The text that bytes of the Unicode form stand for: the mark, then valid UTF-8.
std::optional<QString> FromMarkedUtf8(const QByteArray &bytes) {
  if (!bytes.startsWith(Utf8Bom))
    return std::nullopt;
  return FromUtf8(QByteArrayView(bytes).sliced(Utf8Bom.size()));
}

// The 8-bit units a text is encoded from. Texts of codes 0..255 are their own units,
// except the rare one whose units would read back as the Unicode form: that one takes
// the Unicode form too, so that every text of codes 0..255 decodes to itself.
QByteArray UnitsOf(const QString &text) {
  bool wide = false;
  for (const QChar c : text) {
    if (c.unicode() > 0xFF) {
      wide = true;
      break;
    }
  }
  if (!wide) {
    QByteArray units = text.toLatin1();
    if (!FromMarkedUtf8(units))
      return units;
  }
  return Utf8Bom + text.toUtf8();
}

} // namespace

TArrayOfString SplitText(const QString &text, const QString &separator) {
  const bool blank =
      std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 32; });
  if (blank)
    return {};
  if (separator.isEmpty())
    return {text};
  return text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QString EncodeRadix64(const QString &text) {
  const QByteArray units = UnitsOf(text);
  QString result;
  result.reserve((units.size() * 4 + 2) / 3);
  quint32 accumulator = 0;
  int count = 0;
  for (const char unit : units) {
    accumulator = (accumulator << 8) | static_cast<unsigned char>(unit);
    count += 8;
    while (count >= 6) {
      count -= 6;
      result += QLatin1Char(Alphabet[accumulator >> count]);
      accumulator &= (1u << count) - 1;
    }
  }
  if (count > 0)
    result += QLatin1Char(Alphabet[accumulator << (6 - count)]);
  return result;
}

QString DecodeRadix64(const QString &text) {
  QByteArray units;
  units.reserve(text.size() * 3 / 4);
  quint32 accumulator = 0;
  int count = 0;
  for (const QChar c : text) {
    const int position = c.unicode() < Positions.size() ? Positions[c.unicode()] : -1;
    if (position < 0)
      break;
    accumulator = (accumulator << 6) | static_cast<quint32>(position);
    count += 6;
    if (count >= 8) {
      count -= 8;
      units += static_cast<char>((accumulator >> count) & 0xFF);
      accumulator &= (1u << count) - 1;
    }
  }
  if (std::optional<QString> unicode = FromMarkedUtf8(units))
    return *unicode;
  return QString::fromLatin1(units);
}

QString LinesToDelimitedText(const QStringList &lines) {
  if (lines.isEmpty())
    return {};
  // One empty line must not read back as no lines.
  if (lines.size() == 1 && lines.first().isEmpty())
    return u"\"\""_s;
  QStringList fields;
  fields.reserve(lines.size());
  for (const QString &line : lines) {
    if (line.contains(u'\t') || line.contains(u'"')) {
      QString quoted = line;
      quoted.replace(u'"', u"\"\""_s);
      fields += QLatin1Char('"') + quoted + QLatin1Char('"');
    } else {
      fields += line;
    }
  }
  return fields.join(u'\t');
}

QStringList DelimitedTextToLines(const QString &text) {
  QStringList lines;
  const qsizetype size = text.size();
  qsizetype i = 0;
  while (i < size) {
    QString field;
    if (text[i] == u'"') {
      // Runs to the closing quote, two quotes standing for one; unclosed, to the end.
      ++i;
      while (i < size) {
        if (text[i] == u'"') {
          if (i + 1 < size && text[i + 1] == u'"') {
            field += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += text[i];
        ++i;
      }
    } else {
      qsizetype end = text.indexOf(u'\t', i);
      if (end < 0)
        end = size;
      field = text.mid(i, end - i);
      i = end;
    }
    lines += field;
    if (i < size && text[i] == u'\t') {
      ++i;
      if (i == size)
        lines += QString();
    }
  }
  return lines;
}

std::optional<qint32> ParseInteger(QStringView text) {
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  if (i == text.size())
    return std::nullopt;
  qint64 value = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9')
      return std::nullopt;
    value = value * 10 + (c - u'0');
    if (value > qint64(1) << 31)
      return std::nullopt;
  }
  if (negative)
    value = -value;
  if (value > std::numeric_limits<qint32>::max())
    return std::nullopt;
  return static_cast<qint32>(value);
}

QString EncodeHeaderText(const QStringList &lines) {
  return EncodeRadix64(LinesToDelimitedText(lines));
}

QStringList DecodeHeaderText(const QString &value) {
  return DelimitedTextToLines(DecodeRadix64(value));
}

QString WithoutFormatControls(const QString &text) {
  QString kept;
  kept.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      // A format control outside the first plane (a tag character) goes as one.
      if (QChar::category(QChar::surrogateToUcs4(c, text[i + 1])) != QChar::Other_Format)
        kept.append(c).append(text[i + 1]);
      ++i;
    } else if (c.category() != QChar::Other_Format) {
      kept += c;
    }
  }
  return kept;
}
