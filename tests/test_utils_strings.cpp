// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"
#include "util/UUtilsStrings.h"

#include <QByteArray>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks the text helpers of UUtilsStrings with table-driven Qt tests: the radix-64 coding of
// text, the header coding built from lists of lines, splitting, TAB-delimited text and integer
// parsing. A slot ending in _data fills a table, and Qt Test runs the slot of the same name once
// per row, so a case is usually added as a row. The coding tests spell their expected symbols
// through the Alphabet constant, independently of the encoder, and mostly check both directions.
// The rows hold no state that one test leaves for another.
const QString Alphabet = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/"_s;

// Positions are 6-bit values: digits are 0 to 9, capitals 10 to 35, small letters 36 to 61, then +
// is 62 and / is 63. So {24, 22, 9, 35} gives "OM9Z". A position outside 0 to 63 would index past
// the alphabet.
QString symbolsAt(std::initializer_list<int> positions) {
  QString symbols;
  for (int p : positions)
    symbols += Alphabet[p];
  return symbols;
}

// Code 0 is included, so the result has 256 characters and starts with a zero character that must
// not be taken for the end of the text.
QString allCodes() {
  QString text;
  for (int code = 0; code < 256; ++code)
    text += QChar(code);
  return text;
}

// True for empty symbols as well, so a caller that needs output has to check that separately.
bool onlyAlphabet(const QString &symbols) {
  return std::all_of(symbols.cbegin(), symbols.cend(),
                     [](QChar c) { return Alphabet.contains(c); });
}

} // namespace

// QFETCH finds a column by its name and type, so both must match the addColumn call, and the
// values of a row must follow the column order.
class TestUtilsStrings : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void encodeWorkedExamples_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("symbols");
    // The bytes 61 62 63 (hex) are the bits 011000 010110 001001 100011, which read as 24, 22, 9,
    // 35.
    QTest::newRow("abc") << u"abc"_s << symbolsAt({24, 22, 9, 35});
    // Two bytes are 16 bits: the last four, 0010, are filled with zeros on the right to 001000,
    // which is 8. No padding symbol follows.
    QTest::newRow("ab") << u"ab"_s << symbolsAt({24, 22, 8});
    QTest::newRow("a") << u"a"_s << symbolsAt({24, 16});
    QTest::newRow("empty") << QString() << QString();
    // FF 00 splits into 111111, 110000 and 0000 plus two fill bits. The zero character must
    // survive decoding at the end of the text.
    QTest::newRow("code 255 and 0") << u"\u00FF"_s + QChar(0) << symbolsAt({63, 48, 0});
  }
  void encodeWorkedExamples() {
    QFETCH(QString, text);
    QFETCH(QString, symbols);
    QCOMPARE(EncodeRadix64(text), symbols);
    QCOMPARE(DecodeRadix64(symbols), text);
  }

  // Every code 0..255 keeps its one-unit form: the symbols equal those of the common
  // base64 of the same bytes, with our alphabet put in place of the common one.
  void allCodesEncodeToTheirBytes() {
    const QString text = allCodes();
    // Codes up to 255 map one to one to Latin-1 bytes. Trailing equals signs must be left out,
    // because indexOf would return -1 for them and the lookup in Alphabet would go out of range.
    const QByteArray common =
        text.toLatin1().toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals);
    const QByteArray commonAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QString expected;
    for (char c : common)
      expected += Alphabet[commonAlphabet.indexOf(c)];
    QCOMPARE(EncodeRadix64(text), expected);
    // The length is 8 bits per byte over 6 bits per symbol, rounded up: 85 groups of three bytes
    // give 340 symbols and the last byte two more, 342 in all.
    QCOMPARE(EncodeRadix64(text).size(), (256 * 4 + 2) / 3);
    QCOMPARE(DecodeRadix64(expected), text);
  }

  // Decoding keeps what came before the foreign symbol and ignores valid symbols after it, hence
  // the second abc in the rows.
  void decodeStopsAtForeignSymbol_data() {
    QTest::addColumn<QString>("symbols");
    QTest::addColumn<QString>("text");
    const QString abc = symbolsAt({24, 22, 9, 35});
    QTest::newRow("equals sign") << abc + u"="_s + abc << u"abc"_s;
    QTest::newRow("space") << abc + u" "_s + abc << u"abc"_s;
    QTest::newRow("first symbol") << u"-"_s + abc << QString();
    QTest::newRow("non-Latin symbol") << abc + u"\u00C4"_s + abc << u"abc"_s;
    // Three symbols carry 18 bits: two whole bytes and the bits 01, which are dropped although
    // they are not zero.
    QTest::newRow("leftover bits dropped") << symbolsAt({24, 22, 9}) << u"ab"_s;
    // Six bits do not fill a byte, so nothing comes out.
    QTest::newRow("one symbol") << symbolsAt({24}) << QString();
  }
  void decodeStopsAtForeignSymbol() {
    QFETCH(QString, symbols);
    QFETCH(QString, text);
    QCOMPARE(DecodeRadix64(symbols), text);
  }

  void unicodeRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("Russian") << u"Карточка для штампов"_s;
    QTest::newRow("Greek") << u"Κάρτα σφραγίδων"_s;
    QTest::newRow("Chinese") << u"印章卡 学校"_s;
    QTest::newRow("outside the BMP") << u"Stamp \U0001F600 card"_s;
    // U+FEFF is EF BB BF in UTF-8, the same bytes as the mark, so the decoder may remove only the
    // mark and not the character that belongs to the text.
    QTest::newRow("own byte-order mark") << u"\uFEFFtext"_s;
    // U+0100 is the first code that does not fit in one byte.
    QTest::newRow("one wide character") << u"\u0100"_s;
    // Codes 0..255 whose bytes would read as the Unicode form.
    QTest::newRow("looks marked") << u"\u00EF\u00BB\u00BFabc"_s;
    // Taken as bare bytes, these three characters would decode to an empty text instead of
    // themselves.
    QTest::newRow("looks marked, empty rest") << u"\u00EF\u00BB\u00BF"_s;
  }
  void unicodeRoundTrip() {
    QFETCH(QString, text);
    const QString symbols = EncodeRadix64(text);
    QVERIFY(onlyAlphabet(symbols));
    QCOMPARE(DecodeRadix64(symbols), text);
  }

  // Bytes behind the mark that are not valid UTF-8 stay one character per byte.
  void markWithoutValidUtf8_data() {
    // The rows start with the mark's bytes, then break UTF-8 in different ways: an impossible
    // byte, a three-byte sequence cut after two, a needlessly long form and a surrogate.
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("byte FF") << QByteArray("\xEF\xBB\xBF\xFF");
    QTest::newRow("unfinished sequence") << QByteArray("\xEF\xBB\xBF\xE4\xB8");
    QTest::newRow("overlong slash") << QByteArray("\xEF\xBB\xBF\xC0\xAF");
    QTest::newRow("encoded surrogate") << QByteArray("\xEF\xBB\xBF\xED\xA0\x80");
  }
  void markWithoutValidUtf8() {
    QFETCH(QByteArray, bytes);
    const QString latin1 = QString::fromLatin1(bytes);
    const QString symbols = EncodeRadix64(latin1);
    QCOMPARE(DecodeRadix64(symbols), latin1);
    // The length proves the one-byte form, which the round trip alone would not: four bytes give
    // (16 + 2) / 3 = 6 symbols, while a mark plus UTF-8 would need more.
    QCOMPARE(symbols.size(), (bytes.size() * 4 + 2) / 3);
  }

  void unicodeHeaderLines() {
    const QStringList lines = {u"Карточка"_s, u"Σχολείο \"Άλφα\""_s, QString(), u"姓名:"_s,
                               u"____________"_s};
    const QString value = EncodeHeaderText(lines);
    QVERIFY(onlyAlphabet(value));
    QCOMPARE(DecodeHeaderText(value), lines);
  }

  // Text of nothing but whitespace gives no pieces; otherwise n separators give n + 1 pieces, with
  // empty ones and blanks kept. An empty separator leaves the text whole.
  void splitText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("pieces");
    const QString comma = u","_s;
    QTest::newRow("empty piece") << u"a,,b"_s << comma << QStringList{u"a"_s, QString(), u"b"_s};
    QTest::newRow("only spaces") << u"   "_s << comma << QStringList();
    QTest::newRow("control characters") << u"\t\r\n "_s << comma << QStringList();
    QTest::newRow("empty text") << QString() << comma << QStringList();
    QTest::newRow("no separator") << u" a b "_s << comma << QStringList{u" a b "_s};
    QTest::newRow("untrimmed pieces") << u" a , b "_s << comma << QStringList{u" a "_s, u" b "_s};
    QTest::newRow("trailing separator") << u"a,"_s << comma << QStringList{u"a"_s, QString()};
    QTest::newRow("only separators")
        << u",,"_s << comma << QStringList{QString(), QString(), QString()};
    QTest::newRow("spaces and a separator") << u" , "_s << comma << QStringList{u" "_s, u" "_s};
    QTest::newRow("empty separator") << u"a,b"_s << QString() << QStringList{u"a,b"_s};
  }
  void splitText() {
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QStringList, pieces);
    QCOMPARE(SplitText(text, separator), pieces);
  }

  // Lines and their TAB-delimited text, both ways.
  void delimitedText_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    QTest::newRow("A, empty, B") << QStringList{u"A"_s, QString(), u"B"_s} << u"A\t\tB"_s;
    QTest::newRow("double quote") << QStringList{u"say \"hi\""_s, u"x"_s}
                                  << u"\"say \"\"hi\"\"\"\tx"_s;
    QTest::newRow("TAB inside") << QStringList{u"a\tb"_s} << u"\"a\tb\""_s;
    // A single empty line is written as two quotes, since empty text already stands for no lines
    // at all.
    QTest::newRow("one empty line") << QStringList{QString()} << u"\"\""_s;
    QTest::newRow("no lines") << QStringList() << QString();
    QTest::newRow("empty last line") << QStringList{u"A"_s, QString()} << u"A\t"_s;
    QTest::newRow("two empty lines") << QStringList{QString(), QString()} << u"\t"_s;
    QTest::newRow("blanks kept") << QStringList{u" x "_s, u"  "_s} << u" x \t  "_s;
    QTest::newRow("defaults") << QStringList{u"Stempo Card"_s, u"Schoolname"_s, QString(),
                                             u"Name:"_s,       QString(),       u"____________"_s}
                              << u"Stempo Card\tSchoolname\t\tName:\t\t____________"_s;
  }
  void delimitedText() {
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    QCOMPARE(LinesToDelimitedText(lines), text);
    QCOMPARE(DelimitedTextToLines(text), lines);
    // The header coding must also keep apart the cases that look alike, such as no lines and one
    // empty line.
    QCOMPARE(DecodeHeaderText(EncodeHeaderText(lines)), lines);
  }

  // Texts the writer never makes, read as the reading rule says.
  void delimitedTextReadOnly_data() {
    // An unclosed quote runs to the end of the text, taking TABs with it. A closing quote ends its
    // field even without a TAB, so "a"b reads as two lines. A quote counts as plain text once a
    // field has begun without one.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("unclosed quote") << u"\"abc\td"_s << QStringList{u"abc\td"_s};
    QTest::newRow("text after closing quote") << u"\"a\"b"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("quote inside a plain field") << u"a\"b\tc"_s << QStringList{u"a\"b"_s, u"c"_s};
    QTest::newRow("lone TAB then field") << u"\tx"_s << QStringList{QString(), u"x"_s};
  }
  void delimitedTextReadOnly() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(DelimitedTextToLines(text), lines);
  }

  void parseInteger_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << u"14"_s << true << 14;
    QTest::newRow("negative") << u"-7"_s << true << -7;
    QTest::newRow("plus") << u"+7"_s << true << 7;
    QTest::newRow("lowest") << u"-2147483648"_s << true << INT_MIN;
    QTest::newRow("highest") << u"2147483647"_s << true << INT_MAX;
    QTest::newRow("too high") << u"2147483648"_s << false << 0;
    // Twenty digits exceed even 64 bits, so a parser that checks the range only after adding up
    // the digits could wrap round and miss this.
    QTest::newRow("far too high") << u"99999999999999999999"_s << false << 0;
    QTest::newRow("leading space") << u" 1"_s << false << 0;
    QTest::newRow("trailing space") << u"1 "_s << false << 0;
    QTest::newRow("empty") << QString() << false << 0;
    QTest::newRow("sign only") << u"-"_s << false << 0;
    QTest::newRow("letters") << u"x"_s << false << 0;
    // Unicode classes U+0661 as a digit, yet only the ASCII digits are accepted.
    QTest::newRow("Arabic-Indic digit") << u"\u0661"_s << false << 0;
  }
  void parseInteger() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const std::optional<qint32> parsed = ParseInteger(text);
    QCOMPARE(parsed.has_value(), valid);
    // An empty optional must not be dereferenced, so the 0 in the invalid rows is only a filler.
    if (valid)
      QCOMPARE(*parsed, value);
  }
};

STEMPO_TEST_MAIN(TestUtilsStrings)
#include "test_utils_strings.moc"
