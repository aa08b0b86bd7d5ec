// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The model behind the custom layout dialog: four choices that together make a
// layout, each offered only with values that give a valid layout with the others.
#include "layouts/UStempoCartInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

// A sorted list of texts, each carrying an integer value; adding a text that
// compares equal to one already present leaves the list unchanged. Texts compare
// locale-aware and case-insensitive, in the language set as QLocale's default.
class TSortedStringList {
public:
  struct TFindResult {
    bool Found = false;
    qsizetype Index = 0; // of the equal item, or where the text would be inserted
    bool operator==(const TFindResult &) const = default;
  };

  virtual ~TSortedStringList() = default;

  // Negative, zero or positive as s1 sorts before, with or after s2.
  virtual int CompareStrings(const QString &s1, const QString &s2) const;
  // Binary search over the sorted items with CompareStrings.
  TFindResult Find(const QString &text) const;
  // False (and no change) when an equal text is present.
  bool Add(const QString &text, qint32 value);
  void Clear();

  qsizetype Count() const { return Items.size(); }
  const QString &Text(qsizetype index) const { return Items.at(index).Text; }
  qint32 Value(qsizetype index) const { return Items.at(index).Value; }
  QStringList Texts() const;
  QList<qint32> Values() const;

private:
  struct TItem {
    QString Text;
    qint32 Value = 0;
  };
  QList<TItem> Items;
};

// Orders texts that are integers by their value (so 9 comes before 10); any other
// text, and "2147483647", compares as text.
class TStringListCompareObjects : public TSortedStringList {
public:
  int CompareStrings(const QString &s1, const QString &s2) const override;
};

// Print-sides codes: 0 single portrait, 1 single landscape, 2 double portrait,
// 3 double landscape. Every choice is -1 while none is made.
class TCustomStempoCard {
public:
  TCustomStempoCard();

  qint32 PrintSides() const { return FPrintSides; }
  qint32 StampsCount() const { return FStampsCount; }
  qint32 HeaderSize() const { return FHeaderSize; }
  qint32 CardsCount() const { return FCardsCount; }

  // The values on offer for each choice; an item's value is the choice's value.
  const TSortedStringList &PrintSidesList() const { return FPrintSidesList; }
  const TStringListCompareObjects &StampsCountList() const { return FStampsCountList; }
  const TStringListCompareObjects &HeaderSizeList() const { return FHeaderSizeList; }
  const TStringListCompareObjects &CardsCountList() const { return FCardsCountList; }

  // Rebuilds the print-sides texts in the current language.
  void FillPrintSides();

  // A setter takes any value (or -1) and never checks it against the offers; a
  // choice that a rebuild no longer offers stays stored. An equal value changes nothing.
  void SetPrintSides(qint32 value);
  void SetStampsCount(qint32 value);
  void SetHeaderSize(qint32 value);
  void SetCardsCount(qint32 value);

  bool IsComplete() const;
  // Meaningful only when IsComplete.
  TStempoCartInfo GetCartInfo() const;

private:
  void FillStampsCount();
  void FillHeaderSize();
  void FillCardsCount();
  void RebuildNumericLists();

  qint32 FPrintSides = -1;
  TSortedStringList FPrintSidesList;
  qint32 FStampsCount = -1;
  TStringListCompareObjects FStampsCountList;
  qint32 FHeaderSize = -1;
  TStringListCompareObjects FHeaderSizeList;
  qint32 FCardsCount = -1;
  TStringListCompareObjects FCardsCountList;
};
