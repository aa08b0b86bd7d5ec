// SPDX-License-Identifier: GPL-3.0-or-later
#include "classlist/UClassList.h"

#include "i18n/UTranslate.h"
#include "settings/UIniFile.h"
#include "util/UErrors.h"
#include "util/UFileAccess.h"

#include <csv.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace {

enum class THeading { FullName, FirstName, Infix, LastName };

struct TKnownHeading {
  std::u16string_view Text; // case-folded, composed
  THeading Kind;
};

// The headings that the exports of school systems and the spreadsheets of teachers use, in
// the program's languages.
constexpr TKnownHeading KnownHeadings[] = {
    {u"name", THeading::FullName},
    {u"naam", THeading::FullName},
    {u"nom", THeading::FullName},
    {u"full name", THeading::FullName},
    {u"volledige naam", THeading::FullName},
    {u"nom complet", THeading::FullName},
    {u"vollständiger name", THeading::FullName},
    {u"leerling", THeading::FullName},
    {u"schüler", THeading::FullName},
    {u"élève", THeading::FullName},
    {u"pupil", THeading::FullName},
    {u"student", THeading::FullName},
    {u"first name", THeading::FirstName},
    {u"firstname", THeading::FirstName},
    {u"given name", THeading::FirstName},
    {u"voornaam", THeading::FirstName},
    {u"roepnaam", THeading::FirstName},
    {u"vorname", THeading::FirstName},
    {u"prénom", THeading::FirstName},
    {u"prenom", THeading::FirstName},
    {u"last name", THeading::LastName},
    {u"lastname", THeading::LastName},
    {u"surname", THeading::LastName},
    {u"family name", THeading::LastName},
    {u"achternaam", THeading::LastName},
    {u"nachname", THeading::LastName},
    {u"familienname", THeading::LastName},
    {u"nom de famille", THeading::LastName},
    {u"tussenvoegsel", THeading::Infix},
    {u"tussenv", THeading::Infix},
    {u"tussenv.", THeading::Infix},
};

// Whatever its case; and an accent typed as a combining mark, as macOS and some editors write
// "é", is the accented letter.
std::optional<THeading> HeadingOf(const QString &cell) {
  const QString folded = CleanName(cell).normalized(QString::NormalizationForm_C).toCaseFolded();
  for (const TKnownHeading &known : KnownHeadings) {
    if (QStringView(folded) == QStringView(known.Text.data(), qsizetype(known.Text.size())))
      return known.Kind;
  }
  return std::nullopt;
}

// The reasons the bytes give no class list.
enum class TProblem { NotText, BadQuotes, BadTable, NoNames, TooMany };

// Every reason is two whole sentences: one that names the file the user chose, and one for
// bytes that came without a file.
[[noreturn]] void ThrowProblem(TProblem problem, const QString &shown, qsizetype count = 0) {
  const bool named = !shown.isEmpty();
  QString text;
  switch (problem) {
  case TProblem::NotText:
    text = named ? Translate(QStringLiteral(
                       "The file %s is not plain text; save the class list as a text or CSV file."))
                 : Translate(QStringLiteral(
                       "The file is not plain text; save the class list as a text or CSV file."));
    break;
  case TProblem::BadQuotes:
    text = named ? Translate(QStringLiteral("The file %s is not a readable table: a cell with "
                                            "quotes must be enclosed in quotes, and its own "
                                            "quotes doubled."))
                 : Translate(QStringLiteral("The file is not a readable table: a cell with quotes "
                                            "must be enclosed in quotes, and its own quotes "
                                            "doubled."));
    break;
  case TProblem::BadTable:
    text = named ? Translate(QStringLiteral("The file %s is not a readable table."))
                 : Translate(QStringLiteral("The file is not a readable table."));
    break;
  case TProblem::NoNames:
    text = named ? Translate(QStringLiteral("The file %s holds no names."))
                 : Translate(QStringLiteral("The file holds no names."));
    break;
  case TProblem::TooMany:
    text = named ? Translate(QStringLiteral(
                       "The file %s holds %d names; a class list may hold at most %d."))
                 : Translate(QStringLiteral("The file holds %d names; a class list may hold at "
                                            "most %d."));
    break;
  }
  QStringList values;
  if (named)
    values << shown;
  values << QString::number(count) << QString::number(MaxClassListNames);
  throw TUserError(FormatText(text, values));
}

bool IsLineBreak(QChar c) {
  return c == u'\n' || c == u'\r';
}

// The lines at LF, CRLF or a CR alone, as the settings file reads them.
QStringList Lines(const QString &text) {
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!IsLineBreak(text[i]))
      continue;
    lines << text.sliced(start, i - start);
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
      ++i;
    start = i + 1;
  }
  if (start < text.size())
    lines << text.sliced(start);
  return lines;
}

QString FirstNonBlankLine(const QString &text) {
  for (const QString &line : Lines(text)) {
    if (!line.trimmed().isEmpty())
      return line;
  }
  return {};
}

// A picture, a document or a program chosen by mistake would otherwise give a page of
// nonsense names. Text never holds a NUL byte outside UTF-16, and barely any control
// characters besides its line ends and tabs.
bool LooksBinary(const QByteArray &bytes, const QString &text) {
  const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
  if (!utf16 && bytes.contains('\0'))
    return true;
  qsizetype controls = 0;
  qsizetype others = 0;
  for (const QChar c : text) {
    if (c.isSpace())
      continue;
    if (c.category() == QChar::Other_Control)
      ++controls;
    else
      ++others;
  }
  return controls > others;
}

using TRow = QStringList;

// The rows of a table as libcsv reads them. Strict: a stray quote or a quoted cell that
// never ends would otherwise swallow the names after it without a word.
std::vector<TRow> ParseTable(const QString &text, char delimiter, const QString &shown) {
  struct TReader {
    TRow Row;
    std::vector<TRow> Rows;
  } reader;
  const auto field = [](void *data, size_t size, void *context) {
    static_cast<TReader *>(context)->Row
        << QString::fromUtf8(static_cast<const char *>(data), qsizetype(size));
  };
  const auto rowEnd = [](int, void *context) {
    auto *r = static_cast<TReader *>(context);
    r->Rows.push_back(std::move(r->Row));
    r->Row = TRow();
  };

  csv_parser parser{};
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0)
    ThrowProblem(TProblem::BadTable, shown);
  const std::unique_ptr<csv_parser, void (*)(csv_parser *)> freed(&parser, csv_free);
  csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
  // libcsv reads bytes: the delimiters and quotes are ASCII, so UTF-8 keeps them apart from
  // every other character whatever the file's own encoding was.
  const QByteArray utf8 = text.toUtf8();
  const auto size = size_t(utf8.size());
  const bool parsed = csv_parse(&parser, utf8.constData(), size, field, rowEnd, &reader) == size &&
                      csv_fini(&parser, field, rowEnd, &reader) == 0;
  const int error = csv_error(&parser);
  if (!parsed || error != CSV_SUCCESS)
    ThrowProblem(error == CSV_EPARSE ? TProblem::BadQuotes : TProblem::BadTable, shown);
  return std::move(reader.Rows);
}

// "Name", "Naam" or "Nom" alone, which a register may use for the whole name or the surname.
bool IsBareNameHeading(const QString &heading) {
  const QString key = CleanName(heading).normalized(QString::NormalizationForm_C).toLower();
  return key == u"name" || key == u"naam" || key == u"nom";
}

// The cell of a row, empty where the row is short.
QString Cell(const TRow &row, qsizetype column) {
  return column >= 0 && column < row.size() ? row[column] : QString();
}

TClassListImport NamesOfTable(const std::vector<TRow> &rows) {
  // Rows of empty cells before the first row of text say nothing.
  const auto blank = [](const TRow &row) {
    return std::all_of(row.begin(), row.end(),
                       [](const QString &c) { return CleanName(c).isEmpty(); });
  };
  const auto first = std::find_if_not(rows.begin(), rows.end(), blank);
  if (first == rows.end())
    return {};

  // The leftmost column of each kind counts.
  std::array<std::optional<qsizetype>, 4> columns;
  bool header = false;
  for (qsizetype i = 0; i < first->size(); ++i) {
    if (const std::optional<THeading> kind = HeadingOf((*first)[i])) {
      header = true;
      std::optional<qsizetype> &column = columns[int(*kind)];
      if (!column)
        column = i;
    }
  }
  std::optional<qsizetype> fullName = columns[int(THeading::FullName)];
  const std::optional<qsizetype> firstName = columns[int(THeading::FirstName)];
  const std::optional<qsizetype> infix = columns[int(THeading::Infix)];
  std::optional<qsizetype> lastName = columns[int(THeading::LastName)];
  // Beside a first-name column, a bare "Nom", "Name" or "Naam" is the surname, as French and
  // German registers have it ("Prénom", "Nom"): taken as the full name, it would give every
  // pupil's surname alone.
  if (fullName && firstName && !lastName && IsBareNameHeading((*first)[*fullName])) {
    lastName = fullName;
    fullName.reset();
  }

  TClassListImport result;
  const auto body = header ? first + 1 : first;
  if (fullName || firstName || lastName) {
    // "van" belongs before a surname; without one it is no name.
    std::vector<qsizetype> parts;
    if (fullName) {
      parts = {*fullName};
    } else {
      if (firstName)
        parts.push_back(*firstName);
      if (infix && lastName)
        parts.push_back(*infix);
      if (lastName)
        parts.push_back(*lastName);
    }
    for (auto row = body; row != rows.end(); ++row) {
      QStringList pieces;
      for (const qsizetype column : parts)
        pieces << CleanName(Cell(*row, column));
      pieces.removeAll(QString());
      result.Names << pieces.join(u' ');
    }
    QStringList headings;
    for (const qsizetype column : parts)
      headings << CleanName((*first)[column]);
    switch (headings.size()) {
    case 1:
      result.Source = FormatText(Translate(QStringLiteral("column \"%s\"")), headings);
      break;
    case 2:
      result.Source = FormatText(Translate(QStringLiteral("columns \"%s\" and \"%s\"")), headings);
      break;
    default:
      result.Source =
          FormatText(Translate(QStringLiteral("columns \"%s\", \"%s\" and \"%s\"")), headings);
      break;
    }
    return result;
  }
  for (auto row = body; row != rows.end(); ++row)
    result.Names << Cell(*row, 0);
  result.Source = Translate(QStringLiteral("the first column"));
  return result;
}

TClassListImport Parse(const QByteArray &bytes, const QString &fileName, const QString &shown) {
  const QString text = TIniFile::Decode(bytes);
  if (LooksBinary(bytes, text))
    ThrowProblem(TProblem::NotText, shown);

  TClassListImport result;
  const QString firstLine = FirstNonBlankLine(text);
  if (firstLine.contains(u'\t')) {
    result = NamesOfTable(ParseTable(text, '\t', shown));
  } else if (QFileInfo(fileName).suffix().compare(u"csv", Qt::CaseInsensitive) == 0) {
    // Spreadsheets in countries with a decimal comma write CSV with semicolons.
    const char delimiter = firstLine.count(u';') > firstLine.count(u',') ? ';' : ',';
    result = NamesOfTable(ParseTable(text, delimiter, shown));
  } else {
    result.Names = Lines(text);
    result.Source = Translate(QStringLiteral("one name per line"));
  }
  result.Names = CleanNames(result.Names);
  if (result.Names.isEmpty())
    ThrowProblem(TProblem::NoNames, shown);
  if (result.Names.size() > MaxClassListNames)
    ThrowProblem(TProblem::TooMany, shown, result.Names.size());
  return result;
}

} // namespace

QString CleanName(const QString &name) {
  QString clean = name;
  for (qsizetype i = 0; i < clean.size(); ++i) {
    QChar &c = clean[i];
    // Half of a surrogate pair alone is no character: a damaged UTF-16 file has it, and a
    // page would show it as a box.
    const bool paired =
        (c.isHighSurrogate() && i + 1 < clean.size() && clean[i + 1].isLowSurrogate()) ||
        (c.isLowSurrogate() && i > 0 && clean[i - 1].isHighSurrogate());
    if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator || (c.isSurrogate() && !paired))
      c = u' ';
  }
  clean = clean.simplified();
  if (clean.size() > MaxNameLength) {
    qsizetype length = MaxNameLength;
    if (clean[length - 1].isHighSurrogate() && clean[length].isLowSurrogate())
      --length;
    clean.truncate(length);
    // The cut may leave a space at the end, which a page would not show either.
    while (clean.endsWith(u' '))
      clean.chop(1);
  }
  return clean;
}

QStringList CleanNames(const QStringList &names) {
  QStringList clean;
  clean.reserve(names.size());
  for (const QString &name : names) {
    QString one = CleanName(name);
    if (!one.isEmpty())
      clean << std::move(one);
  }
  return clean;
}

TClassListImport ParseClassList(const QByteArray &bytes, const QString &fileName) {
  return Parse(bytes, fileName, QString());
}

TClassListImport ReadClassList(const QString &path) {
  const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  const auto error = [&](const QString &text) { return TUserError(FormatText(text, {shown})); };
  const auto tooLarge = [&] {
    return TUserError(
        FormatText(Translate(QStringLiteral(
                       "The file %s is larger than %s MiB, too large to be a class list.")),
                   {shown, QString::number(MaxClassListBytes >> 20)}));
  };
  QFile file;
  if (!OpenRegularFile(file, path)) {
    // Why the open failed is asked for the message alone; the open itself decides.
    const QFileInfo info(path);
    if (!info.exists())
      throw error(Translate(QStringLiteral("The file %s does not exist.")));
    if (info.isDir())
      throw error(Translate(QStringLiteral("%s is a folder, not a file.")));
    if (!info.isFile())
      throw error(Translate(QStringLiteral("%s is not a regular file.")));
    throw error(Translate(QStringLiteral("The file %s cannot be read.")));
  }
  // The size first, so that a huge file is never read; the read stops one byte past the
  // limit in case the file grew in the meantime.
  if (file.size() > MaxClassListBytes)
    throw tooLarge();
  const QByteArray bytes = file.read(MaxClassListBytes + 1);
  if (file.error() != QFileDevice::NoError)
    throw error(Translate(QStringLiteral("The file %s cannot be read.")));
  if (bytes.size() > MaxClassListBytes)
    throw tooLarge();
  return Parse(bytes, path, shown);
}
