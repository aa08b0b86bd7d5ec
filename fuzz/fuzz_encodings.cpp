// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes through the settings value encodings, checking that what is read
// writes back to the same thing.
#include "util/UUtils.h"
#include "util/UUtilsStrings.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

// Aborts rather than asserts, so the checks also hold in builds with NDEBUG; libFuzzer reports the
// abort as a crash.
void require(bool condition) {
  if (!condition)
    std::abort();
}

bool onlyAlphabet(const QString &symbols) {
  for (const QChar c : symbols) {
    const char16_t u = c.unicode();
    const bool in = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') ||
                    (u >= u'a' && u <= u'z') || u == u'+' || u == u'/';
    if (!in)
      return false;
  }
  return true;
}

void checkText(const QString &text) {
  const QString decoded = DecodeRadix64(text);
  // The input need not be a valid encoding, so it is the decoded value, not the text, that must
  // survive the second trip.
  const QString encoded = EncodeRadix64(decoded);
  require(onlyAlphabet(encoded));
  require(DecodeRadix64(encoded) == decoded);

  const QStringList lines = DelimitedTextToLines(text);
  require(DelimitedTextToLines(LinesToDelimitedText(lines)) == lines);
  require(DecodeHeaderText(EncodeHeaderText(lines)) == lines);

  const TArrayOfString pieces = SplitText(text, u","_s);
  // An empty list passes for any text; otherwise no piece may be trimmed or dropped, or the join
  // would differ.
  require(pieces.isEmpty() || pieces.join(QLatin1Char(',')) == text);

  TFontValue font;
  TextToFont(text, font);
  TFontValue again;
  TextToFont(FontToText(font), again);
  require(again == font);

  // The optionals are compared, so a second parse that yields nothing fails too.
  if (const auto value = ParseInteger(text))
    require(ParseInteger(QString::number(*value)) == value);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  // Must come before the application object, which picks its platform when constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static, so that it outlives this call and serves every input.
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  checkText(QString::fromUtf8(bytes));
  // Every text of codes 0..255 comes back from its encoding, at the expected length
  // unless it took the Unicode form.
  const QString latin1 = QString::fromLatin1(bytes);
  checkText(latin1);
  const QString symbols = EncodeRadix64(latin1);
  require(DecodeRadix64(symbols) == latin1);
  // Unpadded length, rounded up: 1 character gives 6 / 3 = 2 symbols, 2 give 3, 3 give 4.
  require(symbols.size() == (latin1.size() * 4 + 2) / 3 || bytes.startsWith("\xEF\xBB\xBF"));
  return 0;
}
