// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "TestMain.h"
#include "classlist/UClassList.h"
#include "util/UErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// The signature and the start of the header of a PNG picture.
constexpr char PngStart[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0";

// The start of a ZIP archive (an .xlsx file) up to the name of its first member.
constexpr char ZipStart[] = "PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0[Content_Types].xml";

QByteArray Utf8(const QString &text) {
  return text.toUtf8();
}

// The plain literals are decoded as UTF-8, so a caller may list names with accents without marking
// each one as a QString literal.
QStringList L(std::initializer_list<const char *> texts) {
  QStringList list;
  for (const char *text : texts)
    list << QString::fromUtf8(text);
  return list;
}

// The number is padded to five digits, so the names run from "Name 00000" up, all different and
// all ten characters long. Even the 10001 names of the refusal test end at "Name 10000", still
// five digits.
QStringList NumberedNames(int count) {
  QStringList names;
  for (int i = 0; i < count; ++i)
    names << u"Name %1"_s.arg(i, 5, 10, QLatin1Char('0'));
  return names;
}

// MaxClassListNames names in exactly MaxClassListBytes bytes: each line padded with spaces
// that the reader drops, the last one to the full size.
QByteArray FullClassList() {
  // With 10000 names each line takes 101 bytes, 1,010,000 in all. The padding then brings this to
  // 1,048,576 bytes, the 1 MiB limit. It stands after the last line break, so it forms one more
  // line of nothing but spaces, which must not count as a name. leftJustified does not shorten, so
  // a limit below the length of the names would leave the list too long.
  QByteArray bytes;
  for (const QString &name : NumberedNames(MaxClassListNames))
    bytes += name.toUtf8().leftJustified(100, ' ') + '\n';
  return bytes.leftJustified(MaxClassListBytes, ' ');
}

} // namespace

// Tests the class list reader through its bytes (ParseClassList), its files (ReadClassList), the
// parsing of named columns (NameColumnItems) and the tidying of one name (CleanName). Qt Test
// pairs each slot with the slot of the same name ending in _data: that one fills a table, and the
// test runs once for each row of it. Column names in addColumn must match the variables of QFETCH
// in name and type. The tests share Dir for their files, except refused(), which makes a new
// directory for each row.
class TestClassList : public QObject {
  Q_OBJECT

  QTemporaryDir Dir;

private Q_SLOTS:
  // Qt Test runs this slot first, and a failure here keeps the tests from running, so they can
  // rely on Dir being there.
  void initTestCase() { QVERIFY(Dir.isValid()); }

  // The same names come out of the bytes and out of a file of those bytes and that name.
  void import_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("source");
    const QString perLine = u"one name per line"_s;
    const QString firstColumn = u"the first column"_s;
    const QStringList zoe{u"Zoë"_s, u"Łukasz"_s};

    // The tab stands in the fourth line, not the first, so the file is still read as one name per
    // line. There the tab and the double space each become one space.
    QTest::newRow("UTF-8 with mark, blank lines, spaces")
        << QByteArray("\xEF\xBB\xBF  Anna \r\n\r\n   \r\nBram\tde  Vries\r\n\n") << u"klas.txt"_s
        << QStringList{u"Anna"_s, u"Bram de Vries"_s} << perLine;
    QTest::newRow("UTF-8 without mark, no extension")
        << Utf8(u"Zoë\nŁukasz"_s) << u"klas"_s << zoe << perLine;
    QTest::newRow("UTF-16LE") << Utf16(u"Zoë\r\nŁukasz\r\n"_s, false) << u"klas.txt"_s << zoe
                              << perLine;
    QTest::newRow("UTF-16BE") << Utf16(u"\r\nZoë\r\nŁukasz"_s, true) << u"klas.txt"_s << zoe
                              << perLine;
    // 0x8A is Š in Windows-1252, a control character in Latin-1.
    QTest::newRow("Windows-1252") << QByteArray("Zo\xEB\r\nFran\xE7"
                                                "ois\r\n\x8A\xE1rka\r\n")
                                  << u"klas.txt"_s
                                  << QStringList{u"Zoë"_s, u"François"_s, u"Šárka"_s} << perLine;
    QTest::newRow("commas in a text file are part of the name")
        << QByteArray("Dijk, Jan van\nBos, Eva\n") << u"klas.txt"_s
        << QStringList{u"Dijk, Jan van"_s, u"Bos, Eva"_s} << perLine;
    // The literal is split before "Bos" because B is a hexadecimal digit and would otherwise be
    // taken into the escape \x0C. The two control characters side by side give a single space, and
    // the one at the end of the line gives none.
    QTest::newRow("control characters")
        << QByteArray("Eva\x07Jansen\r\nBram\x0B\x0C"
                      "Bos\x7F\r\n")
        << u"klas.txt"_s << QStringList{u"Eva Jansen"_s, u"Bram Bos"_s} << perLine;

    QTest::newRow("CSV, comma, heading Naam not first")
        << QByteArray("Nr,Naam,Klas\r\n1,Anna de Boer,3b\r\n2, Bram ,3b\r\n") << u"klas.csv"_s
        << QStringList{u"Anna de Boer"_s, u"Bram"_s} << u"column \"Naam\""_s;
    // The extension counts in capitals too: without a tab in the first line it is the extension
    // that makes this a table. The empty middle cell of "Eva;;Jansen" must not leave a second
    // space in the name.
    QTest::newRow("CSV, semicolon, first, infix and last name")
        << QByteArray("Voornaam;Tussenvoegsel;Achternaam\nJan;van;Dijk\nEva;;Jansen\n")
        << u"LIJST.CSV"_s << QStringList{u"Jan van Dijk"_s, u"Eva Jansen"_s}
        << u"columns \"Voornaam\", \"Tussenvoegsel\" and \"Achternaam\""_s;
    // Both the name and the source follow the order of a spoken name, not that of the columns, and
    // the source quotes the headings just as the file spells them.
    QTest::newRow("name parts in another order")
        << QByteArray("ACHTERNAAM;Roepnaam;tussenv\nDijk;Jan;van\nJansen;Eva;\n") << u"klas.csv"_s
        << QStringList{u"Jan van Dijk"_s, u"Eva Jansen"_s}
        << u"columns \"Roepnaam\", \"tussenv\" and \"ACHTERNAAM\""_s;
    // A row with only one of its parts filled still gives a name: ",Hopper,2" becomes "Hopper",
    // with no space in front.
    QTest::newRow("first and last name")
        << QByteArray("First Name,Last Name,Group\nAda,Lovelace,1\n,Hopper,2\nAlan,,3\n")
        << u"class.csv"_s << QStringList{u"Ada Lovelace"_s, u"Hopper"_s, u"Alan"_s}
        << u"columns \"First Name\" and \"Last Name\""_s;
    QTest::newRow("full name wins over its parts")
        << QByteArray("Voornaam,Achternaam,Naam\nJan,Dijk,Jan van Dijk\n") << u"klas.csv"_s
        << QStringList{u"Jan van Dijk"_s} << u"column \"Naam\""_s;
    QTest::newRow("Nom beside Prénom is the surname")
        << Utf8(u"Nom;Prénom;Classe\nDupont;Marie;CM1\nMartin;Léo;CM1\n"_s) << u"classe.csv"_s
        << QStringList{u"Marie Dupont"_s, u"Léo Martin"_s} << u"columns \"Prénom\" and \"Nom\""_s;
    // The same heading means the whole name when it stands alone, as in the row with "Name,Note"
    // below, and the surname when a first name column stands beside it.
    QTest::newRow("Name beside Vorname is the surname")
        << QByteArray("Vorname,Name\nLena,Schmidt\n") << u"klasse.csv"_s
        << QStringList{u"Lena Schmidt"_s} << u"columns \"Vorname\" and \"Name\""_s;
    QTest::newRow("first name alone")
        << QByteArray("Klas,Roepnaam\n3b,Tim\n3b,Sanne\n") << u"klas.csv"_s
        << QStringList{u"Tim"_s, u"Sanne"_s} << u"column \"Roepnaam\""_s;
    QTest::newRow("accented heading in capitals")
        << Utf8(u"Classe;PRÉNOM\nCM1;Zoé\n"_s) << u"classe.csv"_s << QStringList{u"Zoé"_s}
        << u"column \"PRÉNOM\""_s;
    QTest::newRow("accent typed as a combining mark")
        << Utf8(u"E\u0301le\u0300ve,Classe\nZoé,CM1\n"_s) << u"classe.csv"_s
        << QStringList{u"Zoé"_s} << u"column \"E\u0301le\u0300ve\""_s;
    // The first line has one semicolon and no comma, so the semicolon divides the cells and the
    // comma in "Jansen, Eva" stays part of the name.
    QTest::newRow("the more frequent delimiter of the first line")
        << QByteArray("Naam;Klas\nJansen, Eva;3b\n") << u"klas.csv"_s
        << QStringList{u"Jansen, Eva"_s} << u"column \"Naam\""_s;
    // The blank lines at the top are passed over before the first row is looked at. "Anna,3b"
    // holds no known heading, so it is itself a pupil, and the row with an empty first cell is
    // skipped.
    QTest::newRow("CSV without heading, short rows")
        << QByteArray("\r\n\r\nAnna,3b\r\n,3b\r\nBram\r\n") << u"klas.csv"_s
        << QStringList{u"Anna"_s, u"Bram"_s} << firstColumn;
    QTest::newRow("rows shorter than the name column")
        << QByteArray("Nr,Naam\n1,Anna\n2\n3,Bram\n") << u"klas.csv"_s
        << QStringList{u"Anna"_s, u"Bram"_s} << u"column \"Naam\""_s;
    // Quotes protect a delimiter, a doubled quote and even a line break: the cell with "Anna" and
    // "Maria" on two lines is one name, its line break turned into a space.
    QTest::newRow("quoted cells")
        << QByteArray("Naam,Opmerking\r\n\"Dijk, Jan van\",x\r\n\"Jan \"\"JJ\"\" Smit\",y\r\n"
                      "\"Anna\r\nMaria\",z\r\n")
        << u"klas.csv"_s << QStringList{u"Dijk, Jan van"_s, u"Jan \"JJ\" Smit"_s, u"Anna Maria"_s}
        << u"column \"Naam\""_s;
    QTest::newRow("non-Latin names in UTF-16 CSV")
        << Utf16(u"Name,Note\r\nАня Петрова,a\r\nمريم,b\r\n王小明,c\r\n😀 Emoji,d\r\n"_s, false)
        << u"class.csv"_s << QStringList{u"Аня Петрова"_s, u"مريم"_s, u"王小明"_s, u"😀 Emoji"_s}
        << u"column \"Name\""_s;

    // A tab in the first line makes a table of any file.
    QTest::newRow("tabs without heading")
        << QByteArray("Anna\t3b\nBram de Vries\t3c\n") << u"klas.txt"_s
        << QStringList{u"Anna"_s, u"Bram de Vries"_s} << firstColumn;
    QTest::newRow("tabs with heading")
        << QByteArray("Klas\tLeerling\n3b\t\"Bos, Eva\"\n3c\tTim\n") << u"klas"_s
        << QStringList{u"Bos, Eva"_s, u"Tim"_s} << u"column \"Leerling\""_s;
    // The tab in the first line goes before the extension: read with commas, "Jansen, Eva" would
    // fall apart into two cells.
    QTest::newRow("tabs in a CSV file")
        << QByteArray("Naam\tKlas\nJansen, Eva\t3b\n") << u"klas.csv"_s
        << QStringList{u"Jansen, Eva"_s} << u"column \"Naam\""_s;
  }
  void import() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fileName);
    QFETCH(QStringList, names);
    QFETCH(QString, source);

    // The bytes are parsed directly first, so a failure here lies in the parsing, while one
    // further down lies in the reading of the file.
    const TClassListImport parsed = ParseClassList(bytes, fileName);
    QCOMPARE(parsed.Names, names);
    QCOMPARE(parsed.Source, source);

    const QString path = Dir.filePath(fileName);
    QVERIFY(WriteFile(path, bytes));
    const TClassListImport read = ReadClassList(path);
    QCOMPARE(read.Names, names);
    QCOMPARE(read.Source, source);
    QVERIFY(QFile::remove(path));
  }

  // The heading pairs of school registers give the whole name, first name first, whatever
  // their case, accents, spaces, punctuation or a trailing colon; a whole-name column is
  // taken as it is. Each row: the heading row, a pupil's row and the name it gives.
  void headings_data() {
    QTest::addColumn<QString>("headings");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("name");
    // Takes plain UTF-8 literals, so that each case fits on a line or two. The cells are divided
    // by semicolons, which leaves commas free for the tags.
    const auto row = [](const char *tag, const char *headings, const char *cells,
                        const char *name) {
      QTest::newRow(tag) << QString::fromUtf8(headings) << QString::fromUtf8(cells)
                         << QString::fromUtf8(name);
    };
    row("Forename, Surname", "Nr;Forename;Surname", "1;Ada;Lovelace", "Ada Lovelace");
    row("Given name(s), Family name", "Family name;Given name(s)", "Hopper;Grace Brewster",
        "Grace Brewster Hopper");
    row("First, Last", "First;Last;Class", "Alan;Turing;4", "Alan Turing");
    row("First name, Last name with colons", "FIRST NAME:;last name :", "Mary;Shelley",
        "Mary Shelley");
    row("written together", "Lastname;Firstname", "Curie;Marie", "Marie Curie");
    row("Voornaam, Tussenvoegsel, Achternaam", "Voornaam;Tussenvoegsel;Achternaam", "Jan;van;Dijk",
        "Jan van Dijk");
    // Of two first name columns only the preferred one is used and the other is left out of the
    // name. This row has Roepnaam to the right of Voornaam and the next has it to the left, so the
    // choice cannot rest on position.
    row("Roepnaam over Voornaam", "Voornaam;Roepnaam;Tussenvoegsel;Achternaam",
        "Johannes Petrus;Jan;van;Dijk", "Jan van Dijk");
    row("Roepnaam over Voornaam to its right", "Roepnaam;Voornaam;Achternaam",
        "Sanne;Susanna Maria;Bakker", "Sanne Bakker");
    row("Vorname, Nachname", "Vorname;Nachname", "Lena;Schmidt", "Lena Schmidt");
    row("Rufname over Vorname, Familienname", "Vorname;Rufname;Familienname",
        "Anna Maria;Mia;Schulz", "Mia Schulz");
    row("Name beside Vorname", "Name;Vorname", "Schmidt;Lena", "Lena Schmidt");
    row("Prénom, Nom", "Prénom;Nom", "Léa;Martin", "Léa Martin");
    row("Prénom, Nom de famille without accents", "PRENOM;NOM DE FAMILLE", "Hugo;Bernard",
        "Hugo Bernard");
    // This heading has a typographic apostrophe and the next row a straight one; both must be
    // recognised as the same heading.
    row("Nom d'usage over Nom de famille", "Nom de famille;Nom d’usage;Prénom",
        "Durand;Petit;Chloé", "Chloé Petit");
    row("Nom d'usage alone", "Prénom :;Nom d'usage :", "Inès;Roux", "Inès Roux");
    row("Student name", "Nr;Student name;Group", "1;Ada Lovelace;4", "Ada Lovelace");
    row("Pupil name", "Pupil Name:;Class", "Grace Hopper;4", "Grace Hopper");
    row("Leerling", "Groep;Leerling", "5;Jan van Dijk", "Jan van Dijk");
    row("Schüler", "Klasse;SCHÜLER", "4b;Lena Schmidt", "Lena Schmidt");
    row("Élève", "Classe;Eleve", "CM1;Léa Martin", "Léa Martin");
    row("two Naam columns take the first", "Naam;Klas;Naam", "Jan de Boer;5;Piet de Boer",
        "Jan de Boer");
  }
  void headings() {
    QFETCH(QString, headings);
    QFETCH(QString, row);
    QFETCH(QString, name);
    // The extension .csv is needed here: as a text file without tabs, each line would be taken as
    // a name. Comparing with a list of one name also shows that the heading row was not read as a
    // pupil.
    const TClassListImport parsed =
        ParseClassList((headings + u'\n' + row + u'\n').toUtf8(), u"register.csv"_s);
    QCOMPARE(parsed.Names, QStringList{name});
  }

  // The columns named on the command line: headings as the guess compares them, or numbers
  // from 1; one is the whole name, two first and last, three first, middle and last.
  void namedColumns_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("message"); // {file} stands for the file's path
    // Has both Voornaam and Roepnaam, so a named column can differ from the guess: by itself the
    // program would prefer Roepnaam and give "Jan van Dijk". Klas is the fifth and last column,
    // the number that the messages below state.
    const QByteArray dutch = "Voornaam;Roepnaam;Tussenvoegsel;Achternaam;Klas\n"
                             "Johannes Petrus;Jan;van;Dijk;5b\n"
                             "Susanna;Sanne;;Bakker;5b\n";
    QTest::newRow("one heading, the whole name")
        << dutch << u"Voornaam"_s << L({"Johannes Petrus", "Susanna"}) << QString();
    // Columns 2 and 4 are Roepnaam and Achternaam, so the infix "van" is left out. The heading row
    // is recognised and skipped even though the columns are given by number.
    QTest::newRow("two numbers") << dutch << u"2,4"_s << L({"Jan Dijk", "Sanne Bakker"})
                                 << QString();
    QTest::newRow("three headings in another case, spaced")
        << dutch << u" voornaam , TUSSENVOEGSEL,achternaam "_s
        << L({"Johannes Petrus van Dijk", "Susanna Bakker"}) << QString();
    // No cell of the first row is a known heading, so that row counts as data and its "3b" is part
    // of the result.
    QTest::newRow("numbers without a heading row")
        << QByteArray("Anna,3b\nBram,3c\n") << u"2"_s << L({"3b", "3c"}) << QString();
    // Naming the headings is enough to make the first row a heading row, also when the guess would
    // not recognise it.
    QTest::newRow("a heading the program does not know")
        << QByteArray("Kind;Familie\nJan;Dijk\n") << u"Kind,Familie"_s << L({"Jan Dijk"})
        << QString();
    QTest::newRow("no such heading") << dutch << u"Roepnaam,Groep"_s << QStringList()
                                     << u"The file {file} has no column headed \"Groep\"."_s;
    QTest::newRow("number past the last column")
        << dutch << u"2,6"_s << QStringList()
        << u"The file {file} has no column 6: its last column is 5."_s;
    QTest::newRow("column 0") << dutch << u"0"_s << QStringList()
                              << u"The file {file} has no column 0: its last "
                                 "column is 5."_s;
  }
  void namedColumns() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, list);
    QFETCH(QStringList, names);
    QFETCH(QString, message);
    const QString path = Dir.filePath(u"register.csv"_s);
    QVERIFY(WriteFile(path, bytes));
    const std::optional<QStringList> items = NameColumnItems(list);
    // QVERIFY leaves the function when it fails, so the items are only dereferenced below when
    // there are some.
    QVERIFY(items);
    try {
      // One body serves both kinds of row. If a row that expects a message is read after all, this
      // comparison or the check after it fails; if a row that expects names is refused, the catch
      // compares the error with an empty message and fails.
      QCOMPARE(ReadClassList(path, *items).Names, names);
      QVERIFY2(message.isEmpty(), "the columns were found");
    } catch (const TUserError &error) {
      QCOMPARE(error.Message, message.replace(u"{file}"_s, QDir::toNativeSeparators(path)));
    }
  }

  void nameColumnItems_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("items"); // empty: refused
    QTest::newRow("one") << u"Naam"_s << L({"Naam"});
    QTest::newRow("three, spaced") << u" 1, Tussenvoegsel ,3"_s << L({"1", "Tussenvoegsel", "3"});
    QTest::newRow("an empty item") << u"1,,3"_s << QStringList();
    QTest::newRow("a trailing comma") << u"1,"_s << QStringList();
    QTest::newRow("four") << u"1,2,3,4"_s << QStringList();
  }
  void nameColumnItems() {
    QFETCH(QString, list);
    QFETCH(QStringList, items);
    // A refused list comes back without a value, which is turned into an empty list here to match
    // the empty column of the table.
    QCOMPARE(NameColumnItems(list).value_or(QStringList()), items);
  }

  // Each file the user may pick by mistake is refused with a sentence that names it and says
  // why; the same bytes without a file give the same reason without the name.
  void refused_data() {
    // The kind decides what refused() puts at the path: only "file" writes the bytes, and
    // "missing" creates nothing. An empty parseMessage means that the bytes are not parsed by
    // themselves, as in the rows refused for what stands at the path or for its size.
    QTest::addColumn<QString>("kind"); // file, missing, folder, fifo
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message"); // {file} stands for the file's path
    QTest::addColumn<QString>("parseMessage");

    // The placeholder takes either "{file} " with its own trailing space or nothing, so one
    // sentence yields both "The file {file} is not plain text" and "The file is not plain text"
    // without a double space.
    const QString notText =
        u"The file %1is not plain text; save the class list as a text or CSV file."_s;
    const QString noNames = u"The file %1holds no names."_s;
    const QString quotes =
        u"The file %1is not a readable table: a cell with quotes must be enclosed in "
        "quotes, and its own quotes doubled."_s;
    const QString named = u"{file} "_s;

    QTest::newRow("missing") << u"missing"_s << u"klas.txt"_s << QByteArray()
                             << u"The file {file} does not exist."_s << QString();
    QTest::newRow("folder") << u"folder"_s << u"klas.txt"_s << QByteArray()
                            << u"{file} is a folder, not a file."_s << QString();
#ifdef Q_OS_UNIX
    QTest::newRow("pipe") << u"fifo"_s << u"klas.txt"_s << QByteArray()
                          << u"{file} is not a regular file."_s << QString();
#endif
    // The list keeps to the allowed number of names and has 1,048,577 bytes, so size is the only
    // limit it breaks.
    QTest::newRow("one byte over the size")
        << u"file"_s << u"klas.txt"_s << FullClassList() + ' '
        << u"The file {file} is larger than 1 MiB, too large to be a class list."_s << QString();
    // The length is passed because the data contains null bytes: without it the array would end at
    // the first one, after the eight bytes of the signature. The 1 leaves out the null that ends
    // the literal.
    QTest::newRow("PNG picture") << u"file"_s << u"klas.txt"_s
                                 << QByteArray(PngStart, sizeof PngStart - 1) << notText.arg(named)
                                 << notText.arg(QString());
    // A spreadsheet saved in its own format: a ZIP archive, mostly letters at its start.
    QTest::newRow("spreadsheet") << u"file"_s << u"klas.xlsx"_s
                                 << QByteArray(ZipStart, sizeof ZipStart - 1) << notText.arg(named)
                                 << notText.arg(QString());
    // Eleven control characters stand against the four letters of "Anna". A few among many letters
    // are accepted, as the "control characters" row of import_data shows.
    QTest::newRow("mostly control characters")
        << u"file"_s << u"klas.txt"_s
        << QByteArray("\x1B\x01\x02\x03\x04\x05\x06\x0E\x0F\x10\x11"
                      "Anna\r\n")
        << notText.arg(named) << notText.arg(QString());
    QTest::newRow("blank lines only")
        << u"file"_s << u"klas.txt"_s << QByteArray("\r\n  \r\n\t\n\n") << noNames.arg(named)
        << noNames.arg(QString());
    QTest::newRow("heading without names")
        << u"file"_s << u"klas.csv"_s << QByteArray("Naam;Klas\n;3b\n") << noNames.arg(named)
        << noNames.arg(QString());
    // The names take about 110,000 bytes, far below the size limit, so it is their number that
    // gets the file refused.
    const QByteArray tooMany = NumberedNames(MaxClassListNames + 1).join(u'\n').toUtf8();
    QTest::newRow("10001 names")
        << u"file"_s << u"klas.txt"_s << tooMany
        << u"The file {file} holds 10001 names; a class list may hold at most 10000."_s
        << u"The file holds 10001 names; a class list may hold at most 10000."_s;
    // Read leniently, the open quote would take every name after it into one.
    QTest::newRow("quote never closed")
        << u"file"_s << u"klas.csv"_s << QByteArray("Naam,Klas\n\"Anna,3b\nBram,3b\nCees,3b\n")
        << quotes.arg(named) << quotes.arg(QString());
    // The tab makes this text file a table, and so the rule for quotes applies to it.
    QTest::newRow("quote inside a cell without quotes")
        << u"file"_s << u"klas.txt"_s << QByteArray("Jan \"JJ\" Smit\t3b\n") << quotes.arg(named)
        << quotes.arg(QString());
  }
  void refused() {
    QFETCH(QString, kind);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(QString, parseMessage);

    // The rows put a file, a folder, a pipe or nothing at all under the same name klas.txt, so
    // each needs a directory that starts empty.
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    if (kind == u"file")
      QVERIFY(WriteFile(path, bytes));
    else if (kind == u"folder")
      QVERIFY(QDir(dir.path()).mkdir(fileName));
#ifdef Q_OS_UNIX
    else if (kind == u"fifo")
      QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif

    // A pipe without a writer would hold the read here for good.
    try {
      ReadClassList(path);
      QFAIL("the file was read");
    } catch (const TUserError &error) {
      // The placeholder is filled in only now, since the path is not known until the row runs. The
      // message shows the path with the separators of the platform.
      QCOMPARE(error.Message, message.replace(u"{file}"_s, QDir::toNativeSeparators(path)));
    }
    if (parseMessage.isEmpty())
      return;
    try {
      ParseClassList(bytes, fileName);
      QFAIL("the bytes gave names");
    } catch (const TUserError &error) {
      QCOMPARE(error.Message, parseMessage);
    }
  }

#ifdef Q_OS_UNIX
  void unreadableFile() {
    STEMPO_REQUIRE_ORDINARY_USER("root may read any file");
    const QString path = Dir.filePath(u"unreadable.txt"_s);
    QVERIFY(WriteFile(path, "Anna\n"));
    // The permission is taken away after the file has been written. The directory can still be
    // cleaned up, since on Unix removing a file depends on the rights to its directory, not on
    // those to the file.
    QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    try {
      ReadClassList(path);
      QFAIL("the file was read");
    } catch (const TUserError &error) {
      QCOMPARE(error.Message, u"The file %1 cannot be read."_s.arg(path));
    }
  }
#endif

  // Both limits are inclusive: the largest file and the most names still read.
  void fullClassListReads() {
    const QString path = Dir.filePath(u"full.txt"_s);
    QVERIFY(WriteFile(path, FullClassList()));
    // Confirms that the file lies exactly on the limit. If the padding fell short, the names below
    // would still match and the test would no longer say anything about the largest size.
    QCOMPARE(QFileInfo(path).size(), MaxClassListBytes);
    const TClassListImport read = ReadClassList(path);
    QCOMPARE(read.Names, NumberedNames(MaxClassListNames));
  }

  void cleanName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("clean");
    const QString emoji = u"😀"_s;
    QTest::newRow("white space") << u"  Anna \t de\r\nBoer  "_s << u"Anna de Boer"_s;
    QTest::newRow("control characters")
        << u"Eva\u0007Jansen\u007F\u0085Bos\u0000Klaas"_s << u"Eva Jansen Bos Klaas"_s;
    QTest::newRow("line and paragraph separators")
        << u"Eva\u2028Jansen\u2029Bos"_s << u"Eva Jansen Bos"_s;
    // The halves are added as QChar values because C++ does not allow a lone surrogate as an
    // escape in a literal. The first becomes a space between the names, and the second, at the
    // end, disappears.
    QTest::newRow("half a surrogate pair alone")
        << QString(u"Ana"_s + QChar(0xD828) + u"Lee"_s + QChar(0xDC00)) << u"Ana Lee"_s;
    QTest::newRow("nothing but control characters") << u"\u0001\u001F\t\u2028"_s << QString();
    // This row holds only while MaxNameLength is at most 250; a higher limit needs a longer input.
    QTest::newRow("long name cut") << QString(250, u'a') << QString(MaxNameLength, u'a');
    // Length is counted in UTF-16 units, of which the emoji takes two. It would end one unit past
    // the limit, so it is dropped whole rather than cut in half; in the next row it ends exactly
    // on the limit and stays.
    QTest::newRow("surrogate pair across the cut")
        << QString(MaxNameLength - 1, u'a') + emoji + u'b' << QString(MaxNameLength - 1, u'a');
    QTest::newRow("surrogate pair just before the cut")
        << QString(MaxNameLength - 2, u'a') + emoji + u'b'
        << QString(MaxNameLength - 2, u'a') + emoji;
    // Once the ten spaces are one, the name has room for MaxNameLength - 2 letters b. Cutting
    // first would leave only MaxNameLength - 11 of them.
    QTest::newRow("white space collapses before the cut")
        << u'a' + QString(10, u' ') + QString(MaxNameLength, u'b')
        << u'a' + u" "_s + QString(MaxNameLength - 2, u'b');
    // Unlike control characters, format controls vanish without leaving a space: the soft hyphen
    // inside "Boer" must not split the word.
    QTest::newRow("format controls")
        << u"\uFEFF\u202EAnna\u202C \u200Bde\u200F \u2066Bo\u00ADer\u2069\u061C"_s
        << u"Anna de Boer"_s;
    // The two surrogates make up U+E0041, so the pair has to be judged as one character. Taken
    // singly, each half would belong to a valid pair and show nothing of its kind.
    QTest::newRow("a format control outside the first plane")
        << QString(u"Zo"_s + QChar(0xDB40) + QChar(0xDC41) + u'e') << u"Zoe"_s;
    // The cut falls right after the space, which is then removed, so the result is one shorter
    // than the limit.
    QTest::newRow("no space left at the cut")
        << QString(MaxNameLength - 1, u'a') + u" bcd"_s << QString(MaxNameLength - 1, u'a');
  }
  void cleanName() {
    QFETCH(QString, name);
    QFETCH(QString, clean);
    QCOMPARE(CleanName(name), clean);
    // Cleaning a clean name must change nothing, so a name may pass through CleanName more than
    // once. A space left at the cut, for example, would be lost only the second time.
    QCOMPARE(CleanName(clean), clean);
  }
};

// The class with Q_OBJECT is defined in a source file, not a header, so the output of moc has to
// be included after it, as the next line does.
STEMPO_TEST_MAIN(TestClassList)
#include "test_class_list.moc"
