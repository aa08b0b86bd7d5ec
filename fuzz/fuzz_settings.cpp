// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as the settings file: Load, Save, Load again. The second load must
// give the fields of the first, and every line of the file that is not one of the
// program's keys must still be there, in order: byte for byte when the file kept its
// encoding, character for character when it had to become UTF-16.
#include "settings/TSettings.h"
#include "util/UErrors.h"
#include "util/UTextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <type_traits>

using namespace Qt::Literals::StringLiterals;

namespace {

std::unique_ptr<QTemporaryDir> folder;

TSettings::TEnvironment environment(bool portable) {
  return {folder->filePath(u"StempoCards.ini"_s),
          portable ? QStringList{u"/portable"_s} : QStringList(),
          folder->filePath(u"StempoCards"_s)};
}

// The lines without their ends, split where the reader splits them: at LF, at CRLF and at a
// CR alone. A last line without an end gets one when lines follow it.
template <typename Text> QList<Text> splitLines(const Text &text) {
  QList<Text> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'\n' && text[i] != u'\r')
      continue;
    lines.append(text.mid(start, i - start));
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
      ++i;
    start = i + 1;
  }
  lines.append(text.mid(start));
  return lines;
}

const QByteArray Utf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

// The lines of an 8-bit file without its UTF-8 mark, which is no part of its first line: a
// file of the mark alone has one empty line, and after a save the section follows the mark.
QList<QByteArray> byteLines(const QByteArray &bytes) {
  return splitLines(bytes.startsWith(Utf8Mark) ? bytes.mid(Utf8Mark.size()) : bytes);
}

QStringList textLines(const QByteArray &bytes) {
  return splitLines(DecodeText(bytes).Text);
}

// A line the program may have written: one of its keys, in any section.
template <typename Line> bool isOurs(const Line &line) {
  static const QStringList keys = {u"HeaderFont"_s, u"NumberFont"_s, u"HeaderText"_s,
                                   u"FrontMoveX"_s, u"FrontMoveY"_s, u"BackMoveX"_s,
                                   u"BackMoveY"_s,  u"Opacity"_s,    u"ImageName_"_s};
  QString text;
  if constexpr (std::is_same_v<Line, QByteArray>)
    text = DecodeText(line).Text;
  else
    text = line;
  // The reader's blanks include Ctrl-Z, which trimmed() keeps.
  qsizetype start = 0;
  while (start < text.size() && (text[start].isSpace() || text[start] == QChar(0x1A)))
    ++start;
  text = text.mid(start);
  for (const QString &key : keys)
    if (text.startsWith(key, Qt::CaseInsensitive))
      return true;
  return false;
}

// The foreign lines of before appear in after in the same order.
template <typename Lines> bool keepsForeignLines(const Lines &before, const Lines &after) {
  qsizetype at = 0;
  for (const auto &line : before) {
    if (isOurs(line))
      continue;
    while (at < after.size() && after[at] != line)
      ++at;
    if (at == after.size())
      return false;
    ++at;
  }
  return true;
}

bool isUtf16(const QByteArray &bytes) {
  return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

QByteArray readAll(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TSettings withoutPicture(TSettings settings) {
  settings.BackgroundBitmap = QImage();
  return settings;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  // Saving syncs to disk; a memory file system keeps that cheap.
  const bool shm = QFileInfo(u"/dev/shm"_s).isWritable();
  folder = std::make_unique<QTemporaryDir>(shm ? u"/dev/shm/stempo-fuzz-XXXXXX"_s
                                               : QDir::tempPath() + u"/stempo-fuzz-XXXXXX"_s);
  return folder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const bool portable = size > 0 && (data[0] & 1);
  {
    QFile file(environment(portable).IniPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      std::abort();
    file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
  }
  TSettings first(environment(portable));
  first.Load();
  try {
    first.Save();
  } catch (const TUserError &) {
    return 0; // too large to be ours: nothing to compare
  }
  TSettings second(environment(portable));
  second.Load();
  if (!(withoutPicture(second) == withoutPicture(first)))
    std::abort();
  const QByteArray before(reinterpret_cast<const char *>(data), qsizetype(size));
  const QByteArray after = readAll(environment(portable).IniPath);
  const bool sameEncoding = isUtf16(before) == isUtf16(after);
  // An 8-bit file keeps its mark, or its lack of one.
  if (sameEncoding && !isUtf16(before) && before.startsWith(Utf8Mark) != after.startsWith(Utf8Mark))
    std::abort();
  // A line of an 8-bit file must come back as its bytes; in UTF-16 the lines are compared
  // as text, and an odd last byte of a UTF-16 file is no line.
  if (sameEncoding && !isUtf16(before) && !keepsForeignLines(byteLines(before), byteLines(after)))
    std::abort();
  if (!sameEncoding || isUtf16(before)) {
    QStringList lines = textLines(before);
    if (!keepsForeignLines(lines, textLines(after)))
      std::abort();
  }
  return 0;
}
