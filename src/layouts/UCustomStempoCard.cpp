// SPDX-License-Identifier: GPL-3.0-or-later
#include "layouts/UCustomStempoCard.h"

#include "i18n/UTranslate.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <climits>
#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace {

// What a text that is not an integer converts to; a text that reads this value
// therefore also counts as not an integer.
constexpr qint32 NotAnInteger = 2147483647;

// Decimal with an optional sign, within 32 bits; anything else gives NotAnInteger.
qint32 TextToInteger(const QString &text) {
  qsizetype at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == QLatin1Char('+') || text[at] == QLatin1Char('-')))
    negative = text[at++] == QLatin1Char('-');
  // An empty text or a lone sign has no digits, so it is no integer.
  if (at == text.size())
    return NotAnInteger;
  qint64 value = 0;
  for (; at < text.size(); ++at) {
    const char16_t c = text[at].unicode();
    if (c < u'0' || c > u'9')
      return NotAnInteger;
    value = value * 10 + (c - u'0');
    // INT_MAX + 1 is let through because the sign is applied after the loop: "-2147483648" still
    // fits 32 bits. Checking at each digit also keeps a long run of digits from overflowing the
    // 64-bit value.
    if (value > qint64(INT_MAX) + 1)
      return NotAnInteger;
  }
  if (negative)
    value = -value;
  if (value > INT_MAX)
    return NotAnInteger;
  return qint32(value);
}

void AddNumbers(TStringListCompareObjects &list, std::initializer_list<qint32> numbers) {
  for (const qint32 number : numbers)
    list.Add(QString::number(number), number);
}

} // namespace

// Equality here decides what counts as a duplicate: texts that differ only in letter case compare
// equal, so Add refuses the second.
int TSortedStringList::CompareStrings(const QString &s1, const QString &s2) const {
  QCollator collator{QLocale()};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  return collator.compare(s1, s2);
}

// A binary search, so the items must already be in CompareStrings order. For a missing text, Index
// is the place where it belongs: "12" among the numbers 5, 10, 15 is compared with 10, then 15,
// and gets Index 2. An empty list gives 0.
TSortedStringList::TFindResult TSortedStringList::Find(const QString &text) const {
  TFindResult result;
  qsizetype low = 0;
  qsizetype high = Count() - 1;
  while (low <= high) {
    const qsizetype mid = (low + high) / 2;
    const int order = CompareStrings(Text(mid), text);
    if (order < 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
      if (order == 0) {
        result.Found = true;
        low = mid; // duplicates are never accepted
      }
    }
  }
  result.Index = low;
  return result;
}

// Inserting at the place Find returns keeps the list sorted. A refused duplicate leaves the
// earlier entry and its value as they were.
bool TSortedStringList::Add(const QString &text, qint32 value) {
  const TFindResult place = Find(text);
  if (place.Found)
    return false;
  Items.insert(place.Index, TItem{text, value});
  return true;
}

void TSortedStringList::Clear() {
  Items.clear();
}

QStringList TSortedStringList::Texts() const {
  QStringList texts;
  for (const TItem &item : Items)
    texts << item.Text;
  return texts;
}

QList<qint32> TSortedStringList::Values() const {
  QList<qint32> values;
  for (const TItem &item : Items)
    values << item.Value;
  return values;
}

// Two integers compare by value, so "9" comes before "10" and "+5" equals "5".
int TStringListCompareObjects::CompareStrings(const QString &s1, const QString &s2) const {
  const qint32 a = TextToInteger(s1);
  const qint32 b = TextToInteger(s2);
  if (a == NotAnInteger || b == NotAnInteger)
    return TSortedStringList::CompareStrings(s1, s2);
  // In 64 bits: a plain 32-bit difference of far-apart values wraps and sorts wrongly.
  return int(std::clamp<qint64>(qint64(a) - b, INT_MIN, INT_MAX));
}

TCustomStempoCard::TCustomStempoCard() {
  FillPrintSides();
  FillStampsCount();
  FillHeaderSize();
  FillCardsCount();
}

// The entries are sorted by their translated text, so a position in the list is not the
// print-sides code: in English "double landscape" comes first, with the value 3.
void TCustomStempoCard::FillPrintSides() {
  FPrintSidesList.Clear();
  FPrintSidesList.Add(Translate(u"single portrait"_s), 0);
  FPrintSidesList.Add(Translate(u"single landscape"_s), 1);
  FPrintSidesList.Add(Translate(u"double portrait"_s), 2);
  FPrintSidesList.Add(Translate(u"double landscape"_s), 3);
}

void TCustomStempoCard::FillStampsCount() {
  FStampsCountList.Clear();
  const qint32 s = FPrintSides;
  if (s == -1 || s == 0 || s == 1)
    AddNumbers(FStampsCountList, {5, 6, 7, 8, 9, 10, 15, 20, 25, 30, 35});
  // With no sides chosen (-1) both blocks run; the multiples of 5 from 10 to 35 come up twice, and
  // Add drops the repeats.
  if (s == -1 || s == 2 || s == 3)
    for (qint32 stamps = 10; stamps <= 100; stamps += 5)
      AddNumbers(FStampsCountList, {stamps});
}

void TCustomStempoCard::FillHeaderSize() {
  FHeaderSizeList.Clear();
  const qint32 s = FPrintSides;
  const qint32 n = FStampsCount;
  if (s == -1 || s == 0 || s == 1) {
    AddNumbers(FHeaderSizeList, {1, 2, 3});
    if (n > 15)
      AddNumbers(FHeaderSizeList, {4, 5, 6, 7});
  }
  if (s == 2 || s == 3) {
    // Double sided: stamps plus header rows must fill whole rows on both pages.
    if (n == -1 || n % 2 != 0) {
      // Odd counts get odd header sizes and even counts even ones, so that the sum halves exactly:
      // 25 stamps offer 1, 3 and 5. With no count chosen (-1) both groups appear, without the
      // larger sizes.
      AddNumbers(FHeaderSizeList, {1, 3});
      if (n > 15)
        AddNumbers(FHeaderSizeList, {5});
      if (n > 35)
        AddNumbers(FHeaderSizeList, {7, 9});
    }
    if (n == -1 || n % 2 == 0) {
      AddNumbers(FHeaderSizeList, {2});
      if (n > 15)
        AddNumbers(FHeaderSizeList, {4});
      if (n > 35)
        AddNumbers(FHeaderSizeList, {6, 8});
    }
  }
}

void TCustomStempoCard::FillCardsCount() {
  FCardsCountList.Clear();
  AddNumbers(FCardsCountList, {1, 2, 3, 4});
  const qint32 s = FPrintSides;
  if (s == -1 || s == 1 || s == 3)
    AddNumbers(FCardsCountList, {5, 6, 7, 8});
}

// Only the offers are rebuilt; a value chosen earlier stays even if its list no longer has it.
// That is why ParseCustomLayout sets sides, stamps, header and cards in this order, checking each
// against the fresh list.
void TCustomStempoCard::RebuildNumericLists() {
  FillStampsCount();
  FillHeaderSize();
  FillCardsCount();
}

void TCustomStempoCard::SetPrintSides(qint32 value) {
  if (value == FPrintSides)
    return;
  FPrintSides = value;
  RebuildNumericLists();
}

void TCustomStempoCard::SetStampsCount(qint32 value) {
  if (value == FStampsCount)
    return;
  FStampsCount = value;
  FillPrintSides();
  RebuildNumericLists();
}

void TCustomStempoCard::SetHeaderSize(qint32 value) {
  if (value == FHeaderSize)
    return;
  FHeaderSize = value;
  RebuildNumericLists();
}

void TCustomStempoCard::SetCardsCount(qint32 value) {
  if (value == FCardsCount)
    return;
  FCardsCount = value;
  RebuildNumericLists();
}

bool TCustomStempoCard::IsComplete() const {
  return FPrintSides != -1 && FStampsCount != -1 && FHeaderSize != -1 && FCardsCount != -1;
}

// Needs all four choices made: an unset -1 would enter the sums, and unset sides would count as
// double sided.
TStempoCartInfo TCustomStempoCard::GetCartInfo() const {
  const qint32 s = FPrintSides;
  TStempoCartInfo info;
  info.Orientation = (s == 1 || s == 3) ? 1 : 0;
  info.DoubleSided = (s == 0 || s == 1) ? 0 : 1;
  // Double sided, the rows are shared between two pages: 10 stamps and 2 header rows give 6,
  // against 12 single sided.
  info.RowCount = info.DoubleSided ? (FStampsCount + FHeaderSize) / 2 : FStampsCount + FHeaderSize;
  info.CardCount = FCardsCount;
  info.HeaderRows = FHeaderSize;
  return info;
}
