// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a class list, read as a text file and as a table. Either the import
// refuses them with a message, or every name it gives is what a page may show: not blank,
// no control or format character, no surrounding space, at most MaxNameLength units and no half of
// a surrogate pair alone; and never more than MaxClassListNames names.
#include "classlist/UClassList.h"
#include "util/UErrors.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

namespace {

void Check(const TClassListImport &import) {
  if (import.Names.size() > MaxClassListNames || import.Names.isEmpty())
    std::abort();
  for (const QString &name : import.Names) {
    if (name.isEmpty() || name.size() > MaxNameLength || name.front().isSpace() ||
        name.back().isSpace())
      std::abort();
    for (qsizetype i = 0; i < name.size(); ++i) {
      const QChar c = name[i];
      if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
          c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
        std::abort();
      // Every half of a surrogate pair has its other half.
      if (c.isHighSurrogate() && !(i + 1 < name.size() && name[i + 1].isLowSurrogate()))
        std::abort();
      if (c.isLowSurrogate() && !(i > 0 && name[i - 1].isHighSurrogate()))
        std::abort();
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  for (const char *name : {"class.txt", "class.csv"}) {
    try {
      Check(ParseClassList(bytes, QString::fromLatin1(name)));
    } catch (const TUserError &) {
    }
  }
  return 0;
}
