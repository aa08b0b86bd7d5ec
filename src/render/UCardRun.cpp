// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/UCardRun.h"

#include "render/UPageRenderers.h"

#include <algorithm>

namespace {

bool IsUnderscoreLine(const QString &line) {
  return !line.isEmpty() &&
         std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c == u'_'; });
}

// Whether text, word-wrapped at the canvas's font, fits box in height and width.
bool FitsAt(TPageCanvas &canvas, const TPageRect &box, const QString &text, int size) {
  canvas.Font.Size = size;
  TPageRect measured = box;
  canvas.TextRect(measured, text, TTextFormat::CalcRect | TTextFormat::WordBreak);
  return measured.Bottom <= box.Bottom && measured.Right <= box.Right;
}

} // namespace

QStringList CardHeaderLines(const QStringList &lines, bool classList, const QString &name) {
  const QString shown = name.isEmpty() ? NameBlank : name;
  const bool hasField = std::any_of(lines.cbegin(), lines.cend(),
                                    [](const QString &line) { return line.contains(NameField); });
  QStringList result = lines;
  if (hasField) {
    for (QString &line : result)
      line.replace(NameField, shown);
    return result;
  }
  if (!classList)
    return result;
  const auto underscores = std::find_if(result.begin(), result.end(), IsUnderscoreLine);
  if (underscores != result.end()) {
    // A spare card keeps the line as the user drew it.
    if (!name.isEmpty())
      *underscores = name;
    return result;
  }
  result.append(shown);
  return result;
}

int RunSheetCount(qsizetype names, int cardCount) {
  if (names <= 0 || cardCount <= 0)
    return 1;
  return int((names + cardCount - 1) / cardCount);
}

QString CardName(const QStringList &classList, int sheet, int card, int cardCount) {
  const qsizetype index = qsizetype(sheet) * cardCount + card;
  return index >= 0 && index < classList.size() ? classList.at(index) : QString();
}

int TRunHeaderSize::SizeFor(TPageCanvas &canvas, const TPageRect &box, const TPageStyle &style,
                            int cardCount) {
  TKey key{QSize(box.Width(), box.Height()), style.HeaderFont, style.HeaderText, style.ClassList,
           cardCount};
  if (Size > 0 && key == Key)
    return Size;
  // Every header the run shows once: a card per name, and a spare card when the last sheet
  // has one. The longest first: it most likely needs the smallest size, so that the others
  // are each measured once, at that size, and mostly fit.
  const bool classList = !style.ClassList.isEmpty();
  QStringList texts;
  texts.reserve(style.ClassList.size() + 1);
  for (const QString &name : style.ClassList)
    texts.append(HeaderTextOf(CardHeaderLines(style.HeaderText, classList, name)));
  if (RunSheetCount(style.ClassList.size(), cardCount) * qsizetype(cardCount) >
      style.ClassList.size())
    texts.append(HeaderTextOf(CardHeaderLines(style.HeaderText, classList, QString())));
  std::stable_sort(texts.begin(), texts.end(),
                   [](const QString &a, const QString &b) { return a.size() > b.size(); });
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  int size = FitHeaderFont(canvas, box, texts.first());
  for (qsizetype i = 1; i < texts.size() && size > 1; ++i)
    while (size > 1 && !FitsAt(canvas, box, texts[i], size))
      --size;
  Key = std::move(key);
  Size = size;
  return Size;
}

TCardRun::TCardRun(const TStempoCartInfo &card, const TPageStyle &style)
    : Card(card)
    , Style(style) {}

int TCardRun::SheetCount() const {
  return RunSheetCount(Style.ClassList.size(), Card.CardCount);
}

void TCardRun::DrawPage(TPageDocument &document, TPaperSource &printer, const TPlanPage &page) {
  if (page.Side == TSheetSide::Front)
    DrawFrontPage(document, printer, Card, Style, page.Sheet, &HeaderSize);
  else
    DrawBackPage(document, printer, Card, Style);
}

TPageRecord TCardRun::Page(TPaperSource &printer, const TPlanPage &page) {
  TPageDocument document;
  document.UsePrinterOptions = true;
  DrawPage(document, printer, page);
  return document.PageCount() > 0 ? document.Pages().first() : TPageRecord();
}
