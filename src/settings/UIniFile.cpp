// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/UIniFile.h"

#include "i18n/UTranslate.h"
#include "util/UErrors.h"
#include "util/UFileAccess.h"
#include "util/UTextEncoding.h"
#include "util/UUtilsStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Ctrl-Z is the end-of-file mark of DOS editors: the Windows profile functions take it as a
// blank, so that a file saved with one reads its last value without it.
bool IsBlank(QChar c) {
  const char16_t u = c.unicode();
  return u == u' ' || u == u'\t' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x1A;
}

bool EndsWithLineEnd(QStringView text) {
  return !text.isEmpty() && (text.back() == u'\n' || text.back() == u'\r');
}

// A value is one line: whatever follows a line end in it would be a line of its own, and
// could start a section. It is cut there.
QString OneLine(QString value) {
  value.truncate(LineEnd(QStringView(value), 0));
  return value;
}

QStringView Trimmed(QStringView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsBlank(text[begin]))
    ++begin;
  while (end > begin && IsBlank(text[end - 1]))
    --end;
  return text.sliced(begin, end - begin);
}

bool IsQuote(QChar c) {
  return c == u'"' || c == u'\'';
}

// Quotes that enclose the whole value are not part of it.
QStringView Unquoted(QStringView value) {
  if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
    return value.sliced(1, value.size() - 2);
  return value;
}

// The text to write so that reading gives the value back: quoted when its own blanks
// or enclosing quotes would otherwise be dropped.
QString Stored(const QString &whole) {
  const QString value = OneLine(whole);
  if (value.isEmpty())
    return value;
  if (IsBlank(value.front()) || IsBlank(value.back()) ||
      (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()))
    return QLatin1Char('"') + value + QLatin1Char('"');
  return value;
}

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9')
    return u - u'0';
  if (u >= u'a' && u <= u'f')
    return u - u'a' + 10;
  if (u >= u'A' && u <= u'F')
    return u - u'A' + 10;
  return -1;
}

bool EqualNoCase(QStringView a, QStringView b) {
  return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

TIniFile::TIniFile(const QString &path, const QString &section, const QStringList &keys)
    : Path(path)
    , Section(section) {
  Entries.reserve(keys.size());
  for (const QString &key : keys)
    Entries.push_back(TEntry{key, std::nullopt, -1, -1, std::nullopt, {}, false});

  QByteArray bytes;
  QFile file;
  if (OpenRegularFile(file, path)) {
    // Anything larger than MaxFileSize is no settings file of ours.
    if (file.size() > MaxFileSize) {
      State = TReadState::TooLarge;
    } else {
      bytes = file.read(MaxFileSize + 1);
      State = file.error() != QFileDevice::NoError ? TReadState::Unreadable
              : bytes.size() > MaxFileSize         ? TReadState::TooLarge
                                                   : TReadState::Read;
    }
    if (State != TReadState::Read)
      bytes.clear();
  } else if (QFileInfo(path).exists()) {
    State = TReadState::Unreadable;
  }
  ReadText(bytes);
  Parse();
}

TIniFile::TIniFile(const QByteArray &bytes, const QString &section, const QStringList &keys)
    : Section(section)
    , State(TReadState::Read) {
  for (const QString &key : keys)
    Entries.push_back(TEntry{key, std::nullopt, -1, -1, std::nullopt, {}, false});
  ReadText(bytes);
  Parse();
}

void TIniFile::ReadText(const QByteArray &bytes) {
  Raw = bytes;
  TDecodedText decoded = DecodeText(bytes);
  Text = std::move(decoded.Text);
  Encoding = decoded.Encoding;
  BomSize = decoded.BomSize;
  Lines = std::move(decoded.Lines);
}

qsizetype TIniFile::BytePos(qsizetype textPos) const {
  if (IsUtf16(Encoding))
    return BomSize + 2 * textPos;
  if (textPos >= Text.size())
    return Raw.size();
  const auto line =
      std::upper_bound(Lines.begin(), Lines.end(), textPos,
                       [](qsizetype at, const TDecodedLine &l) { return at < l.Text; }) -
      1;
  const QStringView before = QStringView(Text).sliced(line->Text, textPos - line->Text);
  // A line read as Windows-1252 has one character per byte.
  return line->Byte + (line->Utf8 ? before.toUtf8().size() : before.size());
}

void TIniFile::Parse() {
  const qsizetype size = Text.size();
  const QStringView text(Text);
  // Lines added take the file's own line end, the first one it has.
  const qsizetype firstEnd = LineEnd(text, 0);
  if (firstEnd < size)
    NewLine = text.sliced(firstEnd, AfterTerminator(text, firstEnd) - firstEnd).toString();

  bool inside = false;
  qsizetype pos = 0;
  while (pos < size) {
    const qsizetype end = LineEnd(text, pos);
    const qsizetype next = AfterTerminator(text, end);
    const QStringView line = Trimmed(text.sliced(pos, end - pos));
    if (line.startsWith(u'[')) {
      const qsizetype close = line.indexOf(u']');
      if (close > 0) {
        if (inside)
          return; // the first section of that name is the one read and written
        if (EqualNoCase(Trimmed(line.sliced(1, close - 1)), Section)) {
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
        const QStringView key = Trimmed(line.first(equals));
        for (TEntry &e : Entries) {
          if (!EqualNoCase(key, e.Key))
            continue;
          e.Lines.emplace_back(pos, next);
          if (e.ValueStart < 0) {
            const qsizetype lineStart = line.data() - Text.constData();
            qsizetype valueStart = lineStart + equals + 1;
            while (valueStart < end && IsBlank(Text[valueStart]))
              ++valueStart;
            e.ValueStart = valueStart;
            e.LineEnd = end;
            e.Found = Unquoted(Trimmed(line.sliced(equals + 1))).toString();
          }
        }
      }
    }
    pos = next;
  }
}

TIniFile::TEntry *TIniFile::Entry(const QString &key) {
  for (TEntry &e : Entries)
    if (EqualNoCase(e.Key, key))
      return &e;
  return nullptr;
}

const TIniFile::TEntry *TIniFile::Entry(const QString &key) const {
  return const_cast<TIniFile *>(this)->Entry(key);
}

std::optional<QString> TIniFile::Value(const QString &key) const {
  const TEntry *e = Entry(key);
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
      const int digit = HexDigit(c);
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
  TEntry *e = Entry(key);
  Q_ASSERT(e);
  if (e) {
    e->Written = value;
    e->Removed = false;
  }
}

void TIniFile::RemoveKey(const QString &key) {
  TEntry *e = Entry(key);
  Q_ASSERT(e);
  if (e) {
    e->Written.reset();
    e->Removed = true;
  }
}

void TIniFile::WriteInteger(const QString &key, qint32 value) {
  WriteString(key, QString::number(value));
}

std::vector<TIniFile::TPiece> TIniFile::Pieces() const {
  // The changes to the section's lines, in the order of the text: a value replaced, or a
  // line taken out (Removed); they never overlap, since each line is one key's.
  struct TChange {
    qsizetype From;
    qsizetype To;
    std::optional<QString> Value;
  };
  std::vector<TChange> changes;
  std::vector<const TEntry *> added;
  for (const TEntry &e : Entries) {
    if (e.Removed)
      for (const auto &[from, to] : e.Lines)
        changes.push_back(TChange{from, to, std::nullopt});
    else if (e.Written && e.ValueStart >= 0)
      changes.push_back(TChange{e.ValueStart, e.LineEnd, Stored(*e.Written)});
    else if (e.Written)
      added.push_back(&e);
  }
  std::sort(changes.begin(), changes.end(),
            [](const TChange &a, const TChange &b) { return a.From < b.From; });

  std::vector<TPiece> out;
  // Whether what is out so far ends a line, so that lines added start on a line of their own.
  bool atLineStart = true;
  const auto original = [&](qsizetype from, qsizetype to) {
    if (to <= from)
      return;
    out.push_back(TPiece{from, to, {}});
    atLineStart = EndsWithLineEnd(QStringView(Text).sliced(from, to - from));
  };
  const auto fresh = [&](const QString &text) {
    out.push_back(TPiece{0, 0, text});
    if (!text.isEmpty())
      atLineStart = EndsWithLineEnd(text);
  };
  qsizetype pos = 0;
  for (const TChange &change : changes) {
    original(pos, change.From);
    if (change.Value)
      fresh(*change.Value);
    pos = change.To;
  }
  QString lines;
  for (const TEntry *e : added)
    lines += e->Key + QLatin1Char('=') + Stored(*e->Written) + NewLine;
  if (SectionFound && !added.empty()) {
    // The lines go after the section's last entry; when that is a value just written, it
    // was the file's last line and has no line end yet.
    original(pos, InsertAt);
    pos = std::max(pos, InsertAt);
    fresh((atLineStart ? QString() : NewLine) + lines);
  }
  original(pos, Text.size());
  if (!SectionFound && !added.empty()) {
    QString section;
    if (!Text.isEmpty()) {
      if (!EndsWithLineEnd(Text))
        section += NewLine;
      section += NewLine;
    }
    section += QLatin1Char('[') + Section + QLatin1Char(']') + NewLine + lines;
    fresh(section);
  }
  return out;
}

QByteArray TIniFile::Encoded(const std::vector<TPiece> &parts, TTextEncoding encoding) const {
  // The only conversion is from an 8-bit file to UTF-16; 8-bit text is kept as its bytes.
  const bool converted = IsUtf16(encoding) && !IsUtf16(Encoding);
  const auto encode = [encoding](QStringView text) -> QByteArray {
    switch (encoding) {
    case TTextEncoding::Utf16LE:
      return ToUtf16(text, false);
    case TTextEncoding::Utf16BE:
      return ToUtf16(text, true);
    case TTextEncoding::Ascii:
    case TTextEncoding::Windows1252:
      // What has no byte here shows as "?"; readsBack then turns to UTF-16.
      return ToWindows1252(text).value_or(QByteArrayLiteral("?"));
    case TTextEncoding::Utf8:
      break;
    }
    return text.toUtf8();
  };
  QByteArray out;
  if (converted)
    out = encoding == TTextEncoding::Utf16BE ? Utf16BEBom : Utf16LEBom;
  else
    out = Raw.left(BomSize);
  out.reserve(Raw.size() + 1024);
  for (const TPiece &piece : parts) {
    if (piece.From == piece.To)
      out += encode(piece.New);
    else if (converted)
      out += encode(QStringView(Text).sliced(piece.From, piece.To - piece.From));
    else
      out +=
          QByteArrayView(Raw).sliced(BytePos(piece.From), BytePos(piece.To) - BytePos(piece.From));
  }
  // An odd byte at the end of a UTF-16 file is no character, but it is the file's.
  if (!converted)
    out += QByteArrayView(Raw).sliced(BytePos(Text.size()));
  return out;
}

// Every value written reads back as written, and our section is still where it was found.
bool TIniFile::ReadsBack(const QByteArray &bytes) const {
  QStringList keys;
  for (const TEntry &e : Entries)
    keys.append(e.Key);
  const TIniFile again(bytes, Section, keys);
  for (const TEntry &e : Entries) {
    if (e.Removed && again.Value(e.Key))
      return false;
    if (e.Written && again.Value(e.Key) != OneLine(*e.Written))
      return false;
  }
  return true;
}

QByteArray TIniFile::Contents() const {
  const std::vector<TPiece> parts = Pieces();
  if (IsUtf16(Encoding))
    return Encoded(parts, Encoding);
  // An ASCII file is Windows-1252 to the Windows profile functions, and reads the same to us
  // as long as a value's bytes do not happen to be valid UTF-8; readsBack finds those.
  QByteArray bytes =
      Encoded(parts, Encoding == TTextEncoding::Ascii ? TTextEncoding::Windows1252 : Encoding);
  // An 8-bit file that cannot carry a value: the whole file becomes UTF-16, every line
  // converted as it was read.
  if (!ReadsBack(bytes))
    bytes = Encoded(parts, TTextEncoding::Utf16LE);
  return bytes;
}

bool TIniFile::IsSectionFile() const {
  return SectionFound ||
         std::all_of(Text.cbegin(), Text.cend(), [](QChar c) { return IsBlank(c) || c == u'\n'; });
}

QString TIniFile::TooLargeText(const QString &shownPath) {
  return FormatText(Translate(u"The settings file %s is larger than %s MiB, too large to be a "
                              "settings file."_s),
                    {shownPath, QString::number(MaxFileSize >> 20)});
}

void TIniFile::Save() const {
  const QString shown = QDir::toNativeSeparators(QFileInfo(Path).absoluteFilePath());
  // What could not be read cannot be kept; leave it as it is.
  if (State == TReadState::TooLarge)
    throw TUserError(TooLargeText(shown));
  if (CouldNotRead())
    throw TUserError(UnableToWriteText(Path));
  const QByteArray bytes = Contents();
  // A file the reader would refuse is a file whose settings are lost on the next start, and
  // every later save would fail on it: the old file is worth more.
  if (bytes.size() > MaxFileSize)
    throw TUserError(FormatText(
        Translate(
            u"The settings file %s would be larger than %s MiB; the settings were not saved."_s),
        {shown, QString::number(MaxFileSize >> 20)}));
  ReplaceFile(Path, bytes);
}
