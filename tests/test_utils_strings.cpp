// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"
#include "util/UUtilsStrings.h"

#include <QByteArray>

namespace {

const QString Alphabet =
    QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/");

QString symbolsAt(std::initializer_list<int> positions) {
  QString symbols;
  for (int p : positions)
    symbols += Alphabet[p];
  return symbols;
}

QString allCodes() {
  QString text;
  for (int code = 0; code < 256; ++code)
    text += QChar(code);
  return text;
}

bool onlyAlphabet(const QString &symbols) {
  return std::all_of(symbols.cbegin(), symbols.cend(),
                     [](QChar c) { return Alphabet.contains(c); });
}

} // namespace

class TestUtilsStrings : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void encodeWorkedExamples_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("symbols");
    QTest::newRow("abc") << QStringLiteral("abc") << symbolsAt({24, 22, 9, 35});
    QTest::newRow("ab") << QStringLiteral("ab") << symbolsAt({24, 22, 8});
    QTest::newRow("a") << QStringLiteral("a") << symbolsAt({24, 16});
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("code 255 and 0")
        << QStringLiteral("\u00FF") + QChar(0) << symbolsAt({63, 48, 0});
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
    const QByteArray common =
        text.toLatin1().toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals);
    const QByteArray commonAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QString expected;
    for (char c : common)
      expected += Alphabet[commonAlphabet.indexOf(c)];
    QCOMPARE(EncodeRadix64(text), expected);
    QCOMPARE(EncodeRadix64(text).size(), (256 * 4 + 2) / 3);
    QCOMPARE(DecodeRadix64(expected), text);
  }

  void decodeStopsAtForeignSymbol_data() {
    QTest::addColumn<QString>("symbols");
    QTest::addColumn<QString>("text");
    const QString abc = symbolsAt({24, 22, 9, 35});
    QTest::newRow("equals sign") << abc + QStringLiteral("=") + abc << QStringLiteral("abc");
    QTest::newRow("space") << abc + QStringLiteral(" ") + abc << QStringLiteral("abc");
    QTest::newRow("first symbol") << QStringLiteral("-") + abc << QString();
    QTest::newRow("non-Latin symbol")
        << abc + QStringLiteral("\u00C4") + abc << QStringLiteral("abc");
    QTest::newRow("leftover bits dropped") << symbolsAt({24, 22, 9}) << QStringLiteral("ab");
    QTest::newRow("one symbol") << symbolsAt({24}) << QString();
  }
  void decodeStopsAtForeignSymbol() {
    QFETCH(QString, symbols);
    QFETCH(QString, text);
    QCOMPARE(DecodeRadix64(symbols), text);
  }

  void unicodeRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("Russian") << QStringLiteral("Карточка для штампов");
    QTest::newRow("Greek") << QStringLiteral("Κάρτα σφραγίδων");
    QTest::newRow("Chinese") << QStringLiteral("印章卡 学校");
    QTest::newRow("outside the BMP") << QStringLiteral("Stamp \U0001F600 card");
    QTest::newRow("own byte-order mark") << QStringLiteral("\uFEFFtext");
    QTest::newRow("one wide character") << QStringLiteral("\u0100");
    // Codes 0..255 whose bytes would read as the Unicode form.
    QTest::newRow("looks marked") << QStringLiteral("\u00EF\u00BB\u00BFabc");
    QTest::newRow("looks marked, empty rest") << QStringLiteral("\u00EF\u00BB\u00BF");
  }
  void unicodeRoundTrip() {
    QFETCH(QString, text);
    const QString symbols = EncodeRadix64(text);
    QVERIFY(onlyAlphabet(symbols));
    QCOMPARE(DecodeRadix64(symbols), text);
  }

  // Bytes behind the mark that are not valid UTF-8 stay one character per byte.
  void markWithoutValidUtf8_data() {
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
    QCOMPARE(symbols.size(), (bytes.size() * 4 + 2) / 3);
  }

  void unicodeHeaderLines() {
    const QStringList lines = {QStringLiteral("Карточка"), QStringLiteral("Σχολείο \"Άλφα\""),
                               QString(), QStringLiteral("姓名:"), QStringLiteral("____________")};
    const QString value = EncodeHeaderText(lines);
    QVERIFY(onlyAlphabet(value));
    QCOMPARE(DecodeHeaderText(value), lines);
  }

  void splitText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("pieces");
    const QString comma = QStringLiteral(",");
    QTest::newRow("empty piece") << QStringLiteral("a,,b") << comma
                                 << QStringList{QStringLiteral("a"), QString(),
                                                QStringLiteral("b")};
    QTest::newRow("only spaces") << QStringLiteral("   ") << comma << QStringList();
    QTest::newRow("control characters") << QStringLiteral("\t\r\n ") << comma << QStringList();
    QTest::newRow("empty text") << QString() << comma << QStringList();
    QTest::newRow("no separator") << QStringLiteral(" a b ") << comma
                                  << QStringList{QStringLiteral(" a b ")};
    QTest::newRow("untrimmed pieces") << QStringLiteral(" a , b ") << comma
                                      << QStringList{QStringLiteral(" a "), QStringLiteral(" b ")};
    QTest::newRow("trailing separator")
        << QStringLiteral("a,") << comma << QStringList{QStringLiteral("a"), QString()};
    QTest::newRow("only separators")
        << QStringLiteral(",,") << comma << QStringList{QString(), QString(), QString()};
    QTest::newRow("spaces and a separator")
        << QStringLiteral(" , ") << comma << QStringList{QStringLiteral(" "), QStringLiteral(" ")};
    QTest::newRow("empty separator")
        << QStringLiteral("a,b") << QString() << QStringList{QStringLiteral("a,b")};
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
    QTest::newRow("A, empty, B") << QStringList{QStringLiteral("A"), QString(), QStringLiteral("B")}
                                 << QStringLiteral("A\t\tB");
    QTest::newRow("double quote") << QStringList{QStringLiteral("say \"hi\""), QStringLiteral("x")}
                                  << QStringLiteral("\"say \"\"hi\"\"\"\tx");
    QTest::newRow("TAB inside") << QStringList{QStringLiteral("a\tb")}
                                << QStringLiteral("\"a\tb\"");
    QTest::newRow("one empty line") << QStringList{QString()} << QStringLiteral("\"\"");
    QTest::newRow("no lines") << QStringList() << QString();
    QTest::newRow("empty last line")
        << QStringList{QStringLiteral("A"), QString()} << QStringLiteral("A\t");
    QTest::newRow("two empty lines") << QStringList{QString(), QString()} << QStringLiteral("\t");
    QTest::newRow("blanks kept") << QStringList{QStringLiteral(" x "), QStringLiteral("  ")}
                                 << QStringLiteral(" x \t  ");
    QTest::newRow("defaults") << QStringList{QStringLiteral("Stempo Card"),
                                             QStringLiteral("Schoolname"),
                                             QString(),
                                             QStringLiteral("Name:"),
                                             QString(),
                                             QStringLiteral("____________")}
                              << QStringLiteral("Stempo Card\tSchoolname\t\tName:\t\t____________");
  }
  void delimitedText() {
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    QCOMPARE(LinesToDelimitedText(lines), text);
    QCOMPARE(DelimitedTextToLines(text), lines);
    QCOMPARE(DecodeHeaderText(EncodeHeaderText(lines)), lines);
  }

  // Texts the writer never makes, read as the reading rule says.
  void delimitedTextReadOnly_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("unclosed quote")
        << QStringLiteral("\"abc\td") << QStringList{QStringLiteral("abc\td")};
    QTest::newRow("text after closing quote")
        << QStringLiteral("\"a\"b") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("quote inside a plain field")
        << QStringLiteral("a\"b\tc") << QStringList{QStringLiteral("a\"b"), QStringLiteral("c")};
    QTest::newRow("lone TAB then field")
        << QStringLiteral("\tx") << QStringList{QString(), QStringLiteral("x")};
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
    QTest::newRow("plain") << QStringLiteral("14") << true << 14;
    QTest::newRow("negative") << QStringLiteral("-7") << true << -7;
    QTest::newRow("plus") << QStringLiteral("+7") << true << 7;
    QTest::newRow("lowest") << QStringLiteral("-2147483648") << true << INT_MIN;
    QTest::newRow("highest") << QStringLiteral("2147483647") << true << INT_MAX;
    QTest::newRow("too high") << QStringLiteral("2147483648") << false << 0;
    QTest::newRow("far too high") << QStringLiteral("99999999999999999999") << false << 0;
    QTest::newRow("leading space") << QStringLiteral(" 1") << false << 0;
    QTest::newRow("trailing space") << QStringLiteral("1 ") << false << 0;
    QTest::newRow("empty") << QString() << false << 0;
    QTest::newRow("sign only") << QStringLiteral("-") << false << 0;
    QTest::newRow("letters") << QStringLiteral("x") << false << 0;
    QTest::newRow("Arabic-Indic digit") << QStringLiteral("\u0661") << false << 0;
  }
  void parseInteger() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const std::optional<qint32> parsed = ParseInteger(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
      QCOMPARE(*parsed, value);
  }
};

STEMPO_TEST_MAIN(TestUtilsStrings)
#include "test_utils_strings.moc"
