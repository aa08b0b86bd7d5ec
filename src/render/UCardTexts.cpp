// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/UCardTexts.h"

#include "util/UUtilsStrings.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

bool IsUnderscoreLine(const QString &line) {
  return !line.isEmpty() &&
         std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c == u'_'; });
}

// Whether text, word-wrapped at the canvas's font, fits box in height and width.
bool Fits(TPageCanvas &canvas, const TPageRect &box, const QString &text) {
  TPageRect measured = box;
  canvas.TextRect(measured, text, TTextFormat::CalcRect | TTextFormat::WordBreak);
  return measured.Bottom <= box.Bottom && measured.Right <= box.Right;
}

bool FitsAt(TPageCanvas &canvas, const TPageRect &box, const QString &text, int size) {
  canvas.Font.Size = size;
  return Fits(canvas, box, text);
}

// Whether text holds a letter or digit of a right-to-left script, or a control that starts
// right-to-left text.
bool HasRightToLeft(const QString &text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t code = text[i].unicode();
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      code = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    switch (QChar::direction(code)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirRLI:
      return true;
    default:
      break;
    }
  }
  return false;
}

// The one size search of both fits: up from 2 points until outgrown says the size
// no longer fits; the canvas font is left at the last size that did (1 when 2
// points does not).
template <typename Outgrown> int LargestFittingSize(TPageCanvas &canvas, Outgrown outgrown) {
  int size = 1;
  bool tooLarge = false;
  while (!tooLarge && size < MaxFontSearchPoints) {
    ++size;
    canvas.Font.Size = size;
    tooLarge = outgrown();
  }
  const int fitting = tooLarge ? size - 1 : size;
  canvas.Font.Size = fitting;
  return fitting;
}

} // namespace

QStringList CardHeaderLines(const QStringList &lines, bool classList, const QString &rawName) {
  const QString name = WithoutFormatControls(rawName);
  const bool isolated =
      !name.isEmpty() &&
      (HasRightToLeft(name) || std::any_of(lines.cbegin(), lines.cend(), HasRightToLeft));
  // Where right-to-left text is on the card, the name is set apart from the rest of its line
  // as a bidi isolate, whose direction its own first letter gives: a Hebrew name keeps
  // "Name:" at the left, and its trailing digits or brackets do not take the header's text
  // after it into its run. Text of one direction alone needs nothing and stays as written.
  const QString shown = name.isEmpty() ? NameBlank
                        : isolated     ? QChar(FirstStrongIsolate) + name + QChar(PopIsolate)
                                       : name;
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
      *underscores = shown;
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

QString HeaderTextOf(const QStringList &lines) {
  QString text = lines.join(u"\r\n"_s);
  qsizetype end = text.size();
  while (end > 0 && text[end - 1].unicode() <= u' ')
    --end;
  text.truncate(end);
  return text;
}

int FitHeaderFont(TPageCanvas &canvas, const TPageRect &box, const QString &text) {
  return LargestFittingSize(canvas, [&] { return !Fits(canvas, box, text); });
}

int FitNumberFont(TPageCanvas &canvas, int limit) {
  return LargestFittingSize(canvas, [&] { return canvas.TextHeight(NumberProbe) > limit; });
}
