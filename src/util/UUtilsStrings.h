// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text forms of the settings values that are not plain numbers: splitting at a
// separator, the radix-64 text encoding, and the TAB-delimited form of the header lines.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

using TArrayOfString = QStringList;

// The untrimmed pieces between separators (n separators give n + 1 pieces); a text
// made only of characters 0..32 gives no pieces. An empty separator gives the whole text.
TArrayOfString SplitText(const QString &text, const QString &separator);

// Eight bits per character, cut into six-bit symbols of the alphabet 0-9 A-Z a-z + /,
// no filler. A text holding a character above 255 travels as its UTF-8 bytes behind
// EF BB BF; DecodeRadix64 turns such bytes back into the text.
QString EncodeRadix64(const QString &text);
// Stops at the first symbol outside the alphabet and returns what came before it.
QString DecodeRadix64(const QString &text);

// The header lines as one TAB-delimited text and back.
QString LinesToDelimitedText(const QStringList &lines);
QStringList DelimitedTextToLines(const QString &text);

// The stored value of the header lines: their TAB-delimited text, radix-64 encoded.
QString EncodeHeaderText(const QStringList &lines);
QStringList DecodeHeaderText(const QString &value);

// The text without its format controls (general category Cf: bidi embeddings, overrides,
// isolates and marks, zero-width characters, the byte-order mark), which show nothing
// themselves but change how the text around them is ordered or joined.
QString WithoutFormatControls(const QString &text);

// A signed decimal 32-bit integer and nothing else: no blanks, no other base.
std::optional<qint32> ParseInteger(QStringView text);
