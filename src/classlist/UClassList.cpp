// SPDX-License-Identifier: GPL-3.0-or-later
#include "classlist/UClassList.h"

#include "i18n/UTranslate.h"
#include "util/UErrors.h"
#include "util/UFileAccess.h"
#include "util/UTextEncoding.h"
#include "util/UUtilsStrings.h"

#include <csv.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

enum class THeading { FullName, BareName, FirstName, Middle, LastName };

struct TKnownHeading {
  std::u16string_view Text;
  THeading Kind;
  // Of two columns of one kind the lower rank wins: the name a pupil is called by over the
  // names in the passport, the surname in use over the one of birth.
  int Rank = 1;
};

// The headings that the exports of school systems and the spreadsheets of teachers use, in
// the program's languages; they are compared by HeadingKey, so each is written once.
constexpr TKnownHeading KnownHeadings[] = {
    // "Name", "Naam" and "Nom" alone head the whole name in some registers and the surname in
    // others ("Nom", "Prénom"; "Name", "Vorname").
    {u"Name", THeading::BareName},
    {u"Naam", THeading::BareName},
    {u"Nom", THeading::BareName},

    {u"Full name", THeading::FullName},
    {u"Student name", THeading::FullName},
    {u"Pupil name", THeading::FullName},
    {u"Name of pupil", THeading::FullName},
    {u"Student", THeading::FullName},
    {u"Pupil", THeading::FullName},
    {u"Volledige naam", THeading::FullName},
    {u"Naam leerling", THeading::FullName},
    {u"Leerlingnaam", THeading::FullName},
    {u"Leerling", THeading::FullName},
    {u"Vollständiger Name", THeading::FullName},
    {u"Schülername", THeading::FullName},
    {u"Name des Schülers", THeading::FullName},
    {u"Schüler", THeading::FullName},
    {u"Schueler", THeading::FullName},
    {u"Schülerin", THeading::FullName},
    {u"Schüler/in", THeading::FullName},
    {u"Nom complet", THeading::FullName},
    {u"Nom et prénom", THeading::FullName},
    {u"Prénom et nom", THeading::FullName},
    {u"Nom de l'élève", THeading::FullName},
    {u"Élève", THeading::FullName},

    {u"Preferred name", THeading::FirstName, 0},
    {u"Preferred first name", THeading::FirstName, 0},
    {u"Known as", THeading::FirstName, 0},
    {u"Roepnaam", THeading::FirstName, 0},
    {u"Rufname", THeading::FirstName, 0},
    {u"Prénom usuel", THeading::FirstName, 0},
    {u"First", THeading::FirstName},
    {u"First name", THeading::FirstName},
    {u"First names", THeading::FirstName},
    {u"Forename", THeading::FirstName},
    {u"Forenames", THeading::FirstName},
    {u"Given name", THeading::FirstName},
    {u"Given names", THeading::FirstName},
    {u"Voornaam", THeading::FirstName},
    {u"Voornamen", THeading::FirstName},
    {u"Vorname", THeading::FirstName},
    {u"Vornamen", THeading::FirstName},
    {u"Prénom", THeading::FirstName},
    {u"Prénoms", THeading::FirstName},

    {u"Middle", THeading::Middle},
    {u"Middle name", THeading::Middle},
    {u"Middle names", THeading::Middle},
    {u"Tussenvoegsel", THeading::Middle},
    {u"Tussenvoegsels", THeading::Middle},
    {u"Tussenv.", THeading::Middle},
    {u"Voorvoegsel", THeading::Middle},
    {u"Namenszusatz", THeading::Middle},

    {u"Nom d'usage", THeading::LastName, 0},
    {u"Last", THeading::LastName},
    {u"Last name", THeading::LastName},
    {u"Surname", THeading::LastName},
    {u"Family name", THeading::LastName},
    {u"Achternaam", THeading::LastName},
    {u"Geslachtsnaam", THeading::LastName},
    {u"Familienaam", THeading::LastName},
    {u"Nachname", THeading::LastName},
    {u"Familienname", THeading::LastName},
    {u"Zuname", THeading::LastName},
    {u"Nom de famille", THeading::LastName},
    {u"Nom de naissance", THeading::LastName},
};

// A heading as it is compared: its letters and digits alone, without their accents, case
// folded. "PRÉNOM :", "prenom", "Pre\u0301nom" and "Given name(s)" against "Given names"
// are alike; an accent typed as a combining mark, as macOS and some editors write it, is
// dropped with the others.
QString HeadingKey(QStringView heading) {
  const QString decomposed = heading.toString().normalized(QString::NormalizationForm_KD);
  QString key;
  key.reserve(decomposed.size());
  for (const QChar c : decomposed) {
    if (c.isLetterOrNumber() || c.isSurrogate())
      key += c;
  }
  return key.toCaseFolded();
}

std::optional<TKnownHeading> KnownHeadingOf(const QString &cell) {
  static const QHash<QString, TKnownHeading> known = [] {
    QHash<QString, TKnownHeading> table;
    for (const TKnownHeading &heading : KnownHeadings)
      table.insert(HeadingKey(QStringView(heading.Text.data(), qsizetype(heading.Text.size()))),
                   heading);
    return table;
  }();
  // A cell longer than any heading is a name or a note; its key is not worth making.
  if (cell.size() > 64)
    return std::nullopt;
  const auto found = known.constFind(HeadingKey(cell));
  if (found == known.cend())
    return std::nullopt;
  return *found;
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
    text = named
               ? Translate(
                     u"The file %s is not plain text; save the class list as a text or CSV file."_s)
               : Translate(
                     u"The file is not plain text; save the class list as a text or CSV file."_s);
    break;
  case TProblem::BadQuotes:
    text = named ? Translate(u"The file %s is not a readable table: a cell with "
                             "quotes must be enclosed in quotes, and its own "
                             "quotes doubled."_s)
                 : Translate(u"The file is not a readable table: a cell with quotes "
                             "must be enclosed in quotes, and its own quotes "
                             "doubled."_s);
    break;
  case TProblem::BadTable:
    text = named ? Translate(u"The file %s is not a readable table."_s)
                 : Translate(u"The file is not a readable table."_s);
    break;
  case TProblem::NoNames:
    text = named ? Translate(u"The file %s holds no names."_s)
                 : Translate(u"The file holds no names."_s);
    break;
  case TProblem::TooMany:
    text = named ? Translate(u"The file %s holds %d names; a class list may hold at most %d."_s)
                 : Translate(u"The file holds %d names; a class list may hold at "
                             "most %d."_s);
    break;
  }
  QStringList values;
  if (named)
    values << shown;
  values << QString::number(count) << QString::number(MaxClassListNames);
  throw TUserError(FormatText(text, values));
}

// The lines at LF, CRLF or a CR alone, as the settings file reads them.
QStringList Lines(const QString &text) {
  QStringList lines;
  const QStringView view(text);
  for (qsizetype start = 0; start < view.size();) {
    const qsizetype end = LineEnd(view, start);
    lines << text.sliced(start, end - start);
    start = AfterTerminator(view, end);
  }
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
bool LooksBinary(const QByteArray &bytes, const TDecodedText &decoded) {
  const QString &text = decoded.Text;
  if (!IsUtf16(decoded.Encoding) && bytes.contains('\0'))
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

// The cell of a row, empty where the row is short.
QString Cell(const TRow &row, qsizetype column) {
  return column >= 0 && column < row.size() ? row[column] : QString();
}

bool IsBlankRow(const TRow &row) {
  return std::all_of(row.begin(), row.end(),
                     [](const QString &c) { return CleanName(c).isEmpty(); });
}

TNameTable TableOf(const QByteArray &bytes, const QString &fileName, const QString &shown) {
  const TDecodedText decoded = DecodeText(bytes);
  const QString &text = decoded.Text;
  if (LooksBinary(bytes, decoded))
    ThrowProblem(TProblem::NotText, shown);

  TNameTable table;
  const QString firstLine = FirstNonBlankLine(text);
  if (firstLine.contains(u'\t')) {
    table.Rows = ParseTable(text, '\t', shown);
  } else if (QFileInfo(fileName).suffix().compare(u"csv", Qt::CaseInsensitive) == 0) {
    // Spreadsheets in countries with a decimal comma write CSV with semicolons.
    const char delimiter = firstLine.count(u';') > firstLine.count(u',') ? ';' : ',';
    table.Rows = ParseTable(text, delimiter, shown);
  } else {
    const QStringList lines = Lines(text);
    table.Rows.reserve(size_t(lines.size()));
    for (const QString &line : lines)
      table.Rows.push_back(TRow{line});
    table.OneNamePerLine = true;
  }
  // Rows of empty cells before the first row of text say nothing; without one there is
  // nothing to choose from.
  const auto first = std::find_if_not(table.Rows.begin(), table.Rows.end(), IsBlankRow);
  if (first == table.Rows.end())
    ThrowProblem(TProblem::NoNames, shown);
  table.Rows.erase(table.Rows.begin(), first);
  return table;
}

// The columns the names are made of, in their order on the card.
std::vector<qsizetype> NameParts(const TNameColumns &columns) {
  if (columns.Full)
    return {*columns.Full};
  std::vector<qsizetype> parts;
  for (const std::optional<qsizetype> &part : {columns.First, columns.Middle, columns.Last})
    if (part)
      parts.push_back(*part);
  return parts;
}

QString SourceOf(const TNameTable &table, const TNameColumns &columns) {
  if (table.OneNamePerLine)
    return Translate(u"one name per line"_s);
  const std::vector<qsizetype> parts = NameParts(columns);
  QStringList headings;
  for (const qsizetype column : parts)
    headings << (columns.Headed ? CleanName(Cell(table.Rows.front(), column)) : QString());
  if (!headings.contains(QString())) {
    switch (headings.size()) {
    case 1:
      return FormatText(Translate(u"column \"%s\""_s), headings);
    case 2:
      return FormatText(Translate(u"columns \"%s\" and \"%s\""_s), headings);
    case 3:
      return FormatText(Translate(u"columns \"%s\", \"%s\" and \"%s\""_s), headings);
    default:
      break;
    }
  }
  if (parts == std::vector<qsizetype>{0})
    return Translate(u"the first column"_s);
  // Columns without headings go by their numbers, as the user counts them.
  QStringList numbers;
  for (const qsizetype column : parts)
    numbers << QString::number(column + 1);
  switch (numbers.size()) {
  case 1:
    return FormatText(Translate(u"column %s"_s), numbers);
  case 2:
    return FormatText(Translate(u"columns %s and %s"_s), numbers);
  default:
    return FormatText(Translate(u"columns %s, %s and %s"_s), numbers);
  }
}

bool IsColumnNumber(const QString &item) {
  return !item.isEmpty() &&
         std::all_of(item.cbegin(), item.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString CleanName(const QString &name) {
  // A format control shows nothing by itself; what it does is change how the text around it
  // is ordered or joined, and a name must not reorder the header line it stands in.
  QString clean = WithoutFormatControls(name);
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

QStringList CleanNames(const QStringList &names, qsizetype limit) {
  QStringList clean;
  clean.reserve(std::min(names.size(), limit));
  for (const QString &name : names) {
    if (clean.size() >= limit)
      break;
    QString one = CleanName(name);
    if (!one.isEmpty())
      clean << std::move(one);
  }
  return clean;
}

TNameTable ParseNameTable(const QByteArray &bytes, const QString &fileName) {
  return TableOf(bytes, fileName, QString());
}

TNameTable ReadNameTable(const QString &path) {
  const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  const auto error = [&](const QString &text) { return TUserError(FormatText(text, {shown})); };
  const auto tooLarge = [&] {
    return TUserError(
        FormatText(Translate(u"The file %s is larger than %s MiB, too large to be a class list."_s),
                   {shown, QString::number(MaxClassListBytes >> 20)}));
  };
  QFile file;
  if (!OpenRegularFile(file, path)) {
    // Why the open failed is asked for the message alone; the open itself decides.
    const QFileInfo info(path);
    if (!info.exists())
      throw error(Translate(u"The file %s does not exist."_s));
    if (info.isDir())
      throw error(Translate(u"%s is a folder, not a file."_s));
    if (!info.isFile())
      throw error(Translate(u"%s is not a regular file."_s));
    throw error(Translate(u"The file %s cannot be read."_s));
  }
  // The size first, so that a huge file is never read; the read stops one byte past the
  // limit in case the file grew in the meantime.
  if (file.size() > MaxClassListBytes)
    throw tooLarge();
  const QByteArray bytes = file.read(MaxClassListBytes + 1);
  if (file.error() != QFileDevice::NoError)
    throw error(Translate(u"The file %s cannot be read."_s));
  if (bytes.size() > MaxClassListBytes)
    throw tooLarge();
  return TableOf(bytes, path, shown);
}

qsizetype ColumnCount(const TNameTable &table) {
  qsizetype count = 0;
  for (const TRow &row : table.Rows)
    count = std::max(count, row.size());
  return count;
}

TNameColumns GuessNameColumns(const TNameTable &table) {
  TNameColumns guess;
  guess.Full = 0;
  if (table.OneNamePerLine || table.Rows.empty())
    return guess;
  const TRow &headings = table.Rows.front();
  struct TFound {
    qsizetype Column = 0;
    int Rank = 0;
  };
  std::array<std::optional<TFound>, 5> found;
  for (qsizetype i = 0; i < headings.size(); ++i) {
    const std::optional<TKnownHeading> known = KnownHeadingOf(headings[i]);
    if (!known)
      continue;
    std::optional<TFound> &best = found[size_t(known->Kind)];
    // Of two alike the leftmost: a second "Naam" is a parent's or a teacher's.
    if (!best || known->Rank < best->Rank)
      best = TFound{i, known->Rank};
  }
  const auto column = [&found](THeading kind) -> std::optional<qsizetype> {
    const std::optional<TFound> &best = found[size_t(kind)];
    return best ? std::optional(best->Column) : std::nullopt;
  };
  if (std::none_of(found.cbegin(), found.cend(),
                   [](const std::optional<TFound> &f) { return f.has_value(); }))
    return guess;
  guess.Headed = true;
  std::optional<qsizetype> full = column(THeading::FullName);
  const std::optional<qsizetype> first = column(THeading::FirstName);
  std::optional<qsizetype> last = column(THeading::LastName);
  if (const std::optional<qsizetype> bare = column(THeading::BareName); bare && !full) {
    // Beside a first-name column, a bare "Nom", "Name" or "Naam" is the surname, as French
    // and German registers have it ("Prénom", "Nom"): taken as the whole name, it would give
    // every pupil's surname alone.
    if (first && !last)
      last = bare;
    else
      full = bare;
  }
  if (full) {
    guess.Full = full;
    return guess;
  }
  if (!first && !last)
    return guess; // headings, but none of a name: the first column below them
  guess.Full.reset();
  guess.First = first;
  guess.Last = last;
  // "van" belongs before a surname; without one it is no name.
  if (last)
    guess.Middle = column(THeading::Middle);
  return guess;
}

QStringList NamesOfColumns(const TNameTable &table, const TNameColumns &columns, qsizetype limit) {
  const std::vector<qsizetype> parts = NameParts(columns);
  QStringList names;
  const auto body = table.Rows.begin() + (columns.Headed && !table.Rows.empty() ? 1 : 0);
  for (auto row = body; row != table.Rows.end() && names.size() < limit; ++row) {
    QStringList pieces;
    for (const qsizetype column : parts) {
      QString piece = CleanName(Cell(*row, column));
      if (!piece.isEmpty())
        pieces << std::move(piece);
    }
    QString name = CleanName(pieces.join(u' '));
    if (!name.isEmpty())
      names << std::move(name);
  }
  return names;
}

TClassListImport ClassListOf(const TNameTable &table, const TNameColumns &columns,
                             const QString &shownFile) {
  TClassListImport result;
  result.Names = NamesOfColumns(table, columns);
  if (result.Names.isEmpty())
    ThrowProblem(TProblem::NoNames, shownFile);
  if (result.Names.size() > MaxClassListNames)
    ThrowProblem(TProblem::TooMany, shownFile, result.Names.size());
  result.Source = SourceOf(table, columns);
  return result;
}

std::optional<QStringList> NameColumnItems(const QString &list) {
  QStringList items = list.split(u',');
  for (QString &item : items) {
    item = item.trimmed();
    if (item.isEmpty())
      return std::nullopt;
  }
  if (items.size() > 3)
    return std::nullopt;
  return items;
}

TNameColumns NameColumnsOf(const TNameTable &table, const QStringList &items,
                           const QString &shownFile) {
  const qsizetype count = ColumnCount(table);
  const TRow headings = table.Rows.empty() ? TRow() : table.Rows.front();
  std::vector<qsizetype> picked;
  bool byHeading = false;
  for (const QString &item : items) {
    if (IsColumnNumber(item)) {
      bool ok = false;
      const qsizetype number = item.toLongLong(&ok);
      if (!ok || number < 1 || number > count)
        throw TUserError(
            FormatText(Translate(u"The file %s has no column %s: its last column is %d."_s),
                       {shownFile, item, QString::number(count)}));
      picked.push_back(number - 1);
      continue;
    }
    const QString key = HeadingKey(item);
    const auto found = std::find_if(headings.cbegin(), headings.cend(), [&key](const QString &h) {
      return !key.isEmpty() && HeadingKey(h) == key;
    });
    if (found == headings.cend())
      throw TUserError(
          FormatText(Translate(u"The file %s has no column headed \"%s\"."_s), {shownFile, item}));
    picked.push_back(found - headings.cbegin());
    byHeading = true;
  }
  TNameColumns columns;
  // Columns named by their number leave the heading row as the headings made it.
  columns.Headed = byHeading || GuessNameColumns(table).Headed;
  switch (picked.size()) {
  case 1:
    columns.Full = picked[0];
    break;
  case 2:
    columns.First = picked[0];
    columns.Last = picked[1];
    break;
  case 3:
    columns.First = picked[0];
    columns.Middle = picked[1];
    columns.Last = picked[2];
    break;
  default:
    return GuessNameColumns(table);
  }
  return columns;
}

TClassListImport ParseClassList(const QByteArray &bytes, const QString &fileName) {
  const TNameTable table = ParseNameTable(bytes, fileName);
  return ClassListOf(table, GuessNameColumns(table));
}

TClassListImport ReadClassList(const QString &path, const QStringList &items) {
  const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  const TNameTable table = ReadNameTable(path);
  return ClassListOf(
      table, items.isEmpty() ? GuessNameColumns(table) : NameColumnsOf(table, items, shown), shown);
}
