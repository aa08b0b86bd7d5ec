// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/UIniFile.h"

#include "i18n/UTranslate.h"
#include "util/UErrors.h"
#include "util/UUtilsStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

const QByteArray Bom = QByteArrayLiteral("\xEF\xBB\xBF");

// Windows-1252 for 0x80..0x9F; the five unassigned bytes keep their own code, as
// Windows itself converts them. The other bytes are their own code.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWindows1252(const QByteArray &bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  QChar *out = text.data();
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    *out++ = QChar(code >= 0x80 && code < 0xA0 ? Cp1252High[code - 0x80] : char16_t(code));
  }
  return text;
}

bool isBlank(QChar c) {
  const char16_t u = c.unicode();
  return u == u' ' || u == u'\t' || u == u'\r' || u == u'\v' || u == u'\f';
}

QStringView trimmed(QStringView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && isBlank(text[begin]))
    ++begin;
  while (end > begin && isBlank(text[end - 1]))
    --end;
  return text.sliced(begin, end - begin);
}

bool isQuote(QChar c) {
  return c == u'"' || c == u'\'';
}

// Quotes that enclose the whole value are not part of it.
QStringView unquoted(QStringView value) {
  if (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front())
    return value.sliced(1, value.size() - 2);
  return value;
}

// The text to write so that reading gives the value back: quoted when its own blanks
// or enclosing quotes would otherwise be dropped.
QString stored(QString value) {
  // A line feed would end the line and could start a section of its own. A lone carriage
  // return is part of a line, as the reader takes it.
  const qsizetype lineFeed = value.indexOf(u'\n');
  if (lineFeed >= 0)
    value.truncate(lineFeed);
  if (value.isEmpty())
    return value;
  if (isBlank(value.front()) || isBlank(value.back()) ||
      (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front()))
    return QLatin1Char('"') + value + QLatin1Char('"');
  return value;
}

int hexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9')
    return u - u'0';
  if (u >= u'a' && u <= u'f')
    return u - u'a' + 10;
  if (u >= u'A' && u <= u'F')
    return u - u'A' + 10;
  return -1;
}

bool equalNoCase(QStringView a, QStringView b) {
  return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

TIniFile::TIniFile(const QString &path, const QString &section, const QStringList &keys)
    : Path(path)
    , Section(section) {
  Entries.reserve(keys.size());
  for (const QString &key : keys)
    Entries.push_back(Entry{key, std::nullopt, -1, -1, std::nullopt});

  const QFileInfo info(path);
  if (info.exists()) {
    QByteArray bytes;
    QFile file(path);
    // Only a plain file is read: a pipe or a device of that name could block or never end.
    // Anything larger than MaxFileSize is no settings file of ours.
    if (info.isFile() && info.size() <= MaxFileSize && file.open(QIODevice::ReadOnly)) {
      bytes = file.readAll();
      Unreadable = file.error() != QFileDevice::NoError || bytes.size() > MaxFileSize;
    } else {
      Unreadable = true;
    }
    if (Unreadable)
      bytes.clear();
    const bool bom = bytes.startsWith(Bom);
    // Keep a second mark that belongs to the text; an unfinished sequence at the end is an
    // error like any other.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                    QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8.decode(QByteArrayView(bytes).sliced(bom ? Bom.size() : 0));
    if (utf8.hasError()) {
      // Written by an older copy in the Windows code page.
      Text = fromWindows1252(bytes);
    } else {
      Text = std::move(text);
      HasBom = bom;
    }
  }
  parse();
}

void TIniFile::parse() {
  const qsizetype size = Text.size();
  const qsizetype firstLf = Text.indexOf(u'\n');
  if (firstLf > 0 && Text[firstLf - 1] == u'\r')
    NewLine = QStringLiteral("\r\n");

  const QStringView text(Text);
  bool inside = false;
  qsizetype pos = 0;
  while (pos < size) {
    const qsizetype lf = Text.indexOf(u'\n', pos);
    const qsizetype next = lf < 0 ? size : lf + 1;
    qsizetype end = lf < 0 ? size : lf;
    if (lf >= 0 && end > pos && Text[end - 1] == u'\r')
      --end;
    const QStringView line = trimmed(text.sliced(pos, end - pos));
    if (line.startsWith(u'[')) {
      const qsizetype close = line.indexOf(u']');
      if (close > 0) {
        if (inside)
          return; // the first section of that name is the one read and written
        if (equalNoCase(trimmed(line.sliced(1, close - 1)), Section)) {
          inside = true;
          SectionFound = true;
          InsertAt = next;
        }
        pos = next;
        continue;
      }
    }
    if (inside && !line.isEmpty() && !line.startsWith(u';')) {
      InsertAt = next;
      const qsizetype equals = line.indexOf(u'=');
      if (equals >= 0) {
        const QStringView key = trimmed(line.first(equals));
        for (Entry &e : Entries) {
          if (e.ValueStart < 0 && equalNoCase(key, e.Key)) {
            const qsizetype lineStart = line.data() - Text.constData();
            qsizetype valueStart = lineStart + equals + 1;
            while (valueStart < end && isBlank(Text[valueStart]))
              ++valueStart;
            e.ValueStart = valueStart;
            e.LineEnd = end;
            e.Found = unquoted(trimmed(line.sliced(equals + 1))).toString();
          }
        }
      }
    }
    pos = next;
  }
}

TIniFile::Entry *TIniFile::entry(const QString &key) {
  for (Entry &e : Entries)
    if (equalNoCase(e.Key, key))
      return &e;
  return nullptr;
}

const TIniFile::Entry *TIniFile::entry(const QString &key) const {
  return const_cast<TIniFile *>(this)->entry(key);
}

std::optional<QString> TIniFile::Value(const QString &key) const {
  const Entry *e = entry(key);
  return e ? e->Found : std::nullopt;
}

QString TIniFile::ReadString(const QString &key, const QString &defaultValue) const {
  return Value(key).value_or(defaultValue);
}

qint32 TIniFile::ReadInteger(const QString &key, qint32 defaultValue) const {
  const std::optional<QString> value = Value(key);
  if (!value)
    return defaultValue;
  if (value->size() >= 3 && value->startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    const QStringView digits = QStringView(*value).sliced(2);
    quint64 number = 0;
    for (const QChar c : digits) {
      const int digit = hexDigit(c);
      if (digit < 0)
        return defaultValue;
      number = number * 16 + quint64(digit);
      if (number > 0xFFFFFFFFu)
        return defaultValue;
    }
    // Eight hex digits give all 32 bits, as a signed value.
    return static_cast<qint32>(static_cast<quint32>(number));
  }
  return ParseInteger(*value).value_or(defaultValue);
}

void TIniFile::WriteString(const QString &key, const QString &value) {
  Entry *e = entry(key);
  Q_ASSERT(e);
  if (e)
    e->Written = value;
}

void TIniFile::WriteInteger(const QString &key, qint32 value) {
  WriteString(key, QString::number(value));
}

QByteArray TIniFile::Contents() const {
  std::vector<const Entry *> replaced;
  std::vector<const Entry *> added;
  for (const Entry &e : Entries) {
    if (!e.Written)
      continue;
    (e.ValueStart >= 0 ? replaced : added).push_back(&e);
  }
  std::sort(replaced.begin(), replaced.end(),
            [](const Entry *a, const Entry *b) { return a->ValueStart < b->ValueStart; });

  QString out;
  out.reserve(Text.size() + 1024);
  qsizetype pos = 0;
  for (const Entry *e : replaced) {
    out += QStringView(Text).sliced(pos, e->ValueStart - pos);
    out += stored(*e->Written);
    pos = e->LineEnd;
  }
  auto addLines = [&] {
    for (const Entry *e : added)
      out += e->Key + QLatin1Char('=') + stored(*e->Written) + NewLine;
  };
  if (SectionFound && !added.empty()) {
    out += QStringView(Text).sliced(pos, InsertAt - pos);
    pos = InsertAt;
    if (!out.endsWith(u'\n'))
      out += NewLine;
    addLines();
  }
  out += QStringView(Text).sliced(pos);
  if (!SectionFound && !added.empty()) {
    if (!out.isEmpty()) {
      if (!out.endsWith(u'\n'))
        out += NewLine;
      out += NewLine;
    }
    out += QLatin1Char('[') + Section + QLatin1Char(']') + NewLine;
    addLines();
  }
  return (HasBom ? Bom : QByteArray()) + out.toUtf8();
}

void TIniFile::Save() const {
  const auto failure = [this] {
    const QString where = QDir::toNativeSeparators(QFileInfo(Path).absoluteFilePath());
    return TUserError(FormatText(Translate(QStringLiteral("Unable to write to %s")), {where}));
  };
  // What could not be read cannot be kept; leave it as it is.
  if (Unreadable)
    throw failure();
  const QByteArray bytes = Contents();
  QSaveFile file(Path);
  if (!file.open(QIODevice::WriteOnly))
    throw failure();
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    throw failure();
  }
  if (!file.commit())
    throw failure();
}
