// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/UPageCanvas.h"

#include <QtMath>
#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Widths and heights are whole page units, rounded up so that drawn text never
// reaches past its measured box; the small allowance keeps an exact sum of
// advances from being pushed up by rounding noise.
int CeilUnits(qreal value) {
  return int(std::ceil(value - 1e-6));
}

QImage ReferenceDevice(int unitsPerInch) {
  // A one-pixel image is enough: only its resolution is read, and a QImage
  // resolves fonts at exactly the resolution it is given, without the screen.
  QImage image(1, 1, QImage::Format_RGB32);
  const int dotsPerMeter = qRound(unitsPerInch / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  return image;
}

// Sizes are measured at this size and scaled.
constexpr qreal ReferencePoints = 100;

bool SameFace(const TFontValue &a, const TFontValue &b) {
  return a.Name == b.Name && a.Style == b.Style && a.Charset == b.Charset;
}

QString FaceKey(const TFontValue &font) {
  return u"%1\x1f%2\x1f%3"_s.arg(font.Name).arg(font.Style).arg(font.Charset);
}

QImage Opaque(const QImage &bitmap) {
  switch (bitmap.format()) {
  case QImage::Format_RGB32:
    return bitmap;
  case QImage::Format_ARGB32: {
    // An opaque copy shows the colour bytes as they are, whatever the alpha bytes say.
    QImage copy = bitmap;
    copy.reinterpretAsFormat(QImage::Format_RGB32);
    return copy;
  }
  default:
    return bitmap.convertToFormat(QImage::Format_RGB32);
  }
}

bool IsIsolateInitiator(QChar c) {
  return c == u'\u2066' || c == u'\u2067' || c == u'\u2068';
}

// The painter lays each line out as a paragraph of its own, where a bidi isolate ends with
// the line: one opened on a line of a paragraph and not closed there is opened again at the
// start of the paragraph's next line, so that a name broken over two lines is set apart on
// both. The controls take no room, so the measured widths stay as they are.
void ContinueIsolates(QStringList &lines, qsizetype first) {
  QString open;
  for (qsizetype i = first; i < lines.size(); ++i) {
    const QString carried = open;
    for (const QChar c : std::as_const(lines[i])) {
      if (IsIsolateInitiator(c))
        open += c;
      else if (c == u'\u2069' && !open.isEmpty())
        open.chop(1);
    }
    if (!carried.isEmpty())
      lines[i].prepend(carried);
  }
}

} // namespace

TPageCanvas::TPageCanvas(TPageRecord &page)
    : Page(page)
    , Reference(ReferenceDevice(page.UnitsPerInch > 0 ? page.UnitsPerInch : 254)) {
  Font.Name = u"Arial"_s;
  Font.Size = 8;
}

TPageCanvas::~TPageCanvas() = default;

QFont TPageCanvas::RecordedFont() const {
  QFont font = Font.ToQFont();
  font.setPointSizeF(Font.Size > 0 ? Font.Size : 1);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferOutline);
  // No ligatures: a PDF's text would hold the "ff" of "Hoffmann" as one sign, which a search
  // for the name as typed does not find. Qt shapes without them when a letter spacing is
  // set, and a spacing of 100 % adds nothing to any advance, so text without such pairs is
  // measured and drawn as before. Kerning stays, and so do the joins a script cannot be
  // written without (Arabic's lam-alef, the Indic conjuncts), which are no optional
  // ligatures. The record carries the font to every device that replays it.
  font.setLetterSpacing(QFont::PercentageSpacing, 100);
  return font;
}

TPageCanvas::TMeasuredFace &TPageCanvas::Measured() const {
  if (Current && SameFace(CurrentFont, Font))
    return *Current;
  CurrentFont = Font;
  CurrentKey = FaceKey(Font);
  std::shared_ptr<TMeasuredFace> &entry = Faces[CurrentKey];
  if (!entry) {
    entry = std::make_shared<TMeasuredFace>();
    entry->Font = RecordedFont();
    entry->Font.setPointSizeF(ReferencePoints);
    entry->Metrics = std::make_unique<QFontMetricsF>(entry->Font, &Reference);
    entry->Height = entry->Metrics->height();
    entry->Ascent = entry->Metrics->ascent();
  }
  Current = entry.get();
  return *Current;
}

qreal TPageCanvas::Scale() const {
  return (Font.Size > 0 ? Font.Size : 1) / ReferencePoints;
}

qreal TPageCanvas::Advance(const QString &text) const {
  TMeasuredFace &face = Measured();
  const auto known = face.Advances.constFind(text);
  if (known != face.Advances.cend())
    return *known;
  const qreal advance = face.Metrics->horizontalAdvance(text);
  face.Advances.insert(text, advance);
  return advance;
}

qreal TPageCanvas::LineAdvance(const QString &line, QList<qreal> *starts) const {
  if (!line.contains(u'\t'))
    return Advance(line) * Scale();
  const qreal stop = Measured().Metrics->averageCharWidth() * 8 * Scale();
  qreal x = 0;
  const QStringList pieces = line.split(u'\t');
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    if (i > 0) {
      x = stop > 0 ? (std::floor(x / stop + 1e-9) + 1) * stop : x;
      if (starts)
        starts->append(x);
    }
    x += Advance(pieces[i]) * Scale();
  }
  return x;
}

TTextOp TPageCanvas::TextOp(int x, int y, const QStringList &lines) const {
  const TMeasuredFace &face = Measured();
  TTextOp op;
  op.Font = face.Font;
  op.PointSize = Font.Size > 0 ? Font.Size : 1;
  op.Font.setPointSizeF(op.PointSize);
  op.Color = Font.ToQColor();
  op.Position = QPoint(x, y);
  op.Lines = lines;
  op.LineHeight = TextHeight(QString());
  op.Ascent = face.Ascent * Scale();
  bool tabbed = false;
  for (const QString &line : lines) {
    op.LineWidths.append(TextWidth(line));
    QList<qreal> starts;
    LineAdvance(line, &starts);
    tabbed = tabbed || !starts.isEmpty();
    op.TabbedStarts.append(starts);
  }
  if (!tabbed)
    op.TabbedStarts.clear();
  if (Brush.Style == TBrushStyle::Solid)
    op.Background = Brush.Color;
  return op;
}

void TPageCanvas::Rectangle(int left, int top, int right, int bottom) {
  Rectangle(TPageRect{left, top, right, bottom});
}

void TPageCanvas::Rectangle(const TPageRect &rect) {
  TRectangleOp op{rect, Pen, std::nullopt};
  if (Brush.Style == TBrushStyle::Solid)
    op.Fill = Brush.Color;
  Page.Ops.append(op);
}

void TPageCanvas::MoveTo(int x, int y) {
  Position = QPoint(x, y);
}

void TPageCanvas::LineTo(int x, int y) {
  Page.Ops.append(TLineOp{Position, QPoint(x, y), Pen});
  Position = QPoint(x, y);
}

int TPageCanvas::TextHeight(const QString &) const {
  return qRound(Measured().Height * Scale());
}

int TPageCanvas::TextWidth(const QString &text) const {
  return CeilUnits(LineAdvance(text));
}

void TPageCanvas::TextOut(int x, int y, const QString &text) {
  const TTextOp op = TextOp(x, y, QStringList{text});
  Page.Ops.append(op);
  Position = QPoint(x + op.LineWidths.first(), y);
}

TTextLayout TPageCanvas::LayoutText(const QString &text, int boxWidth, bool wordBreak) const {
  Measured();
  const QString key =
      CurrentKey + u"\x1f%1\x1f%2\x1f%3\x1f"_s.arg(Font.Size).arg(boxWidth).arg(wordBreak) + text;
  const auto known = Layouts.constFind(key);
  if (known != Layouts.cend())
    return *known;
  const TTextLayout layout = BreakText(text, boxWidth, wordBreak);
  Layouts.insert(key, layout);
  return layout;
}

TTextLayout TPageCanvas::BreakText(const QString &text, int boxWidth, bool wordBreak) const {
  TTextLayout layout;
  if (text.isEmpty())
    return layout;
  const auto emitLine = [&](const QString &line) {
    const int width = TextWidth(line);
    layout.Lines.append(line);
    layout.LineWidths.append(width);
    layout.Width = std::max(layout.Width, width);
  };
  const auto breakParagraph = [&](const QString &paragraph) {
    const QChar space(u' ');
    QString line;
    bool lineHasWord = false;
    qsizetype i = 0;
    const qsizetype n = paragraph.size();
    while (i < n) {
      const qsizetype separatorStart = i;
      while (i < n && paragraph[i] == space)
        ++i;
      const QString separator = paragraph.mid(separatorStart, i - separatorStart);
      const qsizetype wordStart = i;
      while (i < n && paragraph[i] != space)
        ++i;
      const QString word = paragraph.mid(wordStart, i - wordStart);
      if (word.isEmpty()) {
        // Spaces at the end of a paragraph take no room; a paragraph of spaces
        // only keeps them.
        if (!lineHasWord)
          line += separator;
        break;
      }
      if (!lineHasWord) {
        // Spaces that open a paragraph stay; the spaces at a wrap go.
        line += separator + word;
        lineHasWord = true;
        continue;
      }
      const QString candidate = line + separator + word;
      if (TextWidth(candidate) <= boxWidth) {
        line = candidate;
      } else {
        emitLine(line);
        line = word;
      }
    }
    emitLine(line);
  };

  qsizetype start = 0;
  const qsizetype size = text.size();
  while (start < size) {
    qsizetype end = start;
    while (end < size && text[end] != u'\r' && text[end] != u'\n')
      ++end;
    const QString paragraph = text.mid(start, end - start);
    const qsizetype firstLine = layout.Lines.size();
    if (wordBreak)
      breakParagraph(paragraph);
    else
      emitLine(paragraph);
    ContinueIsolates(layout.Lines, firstLine);
    if (end >= size)
      break;
    end += (text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n') ? 2 : 1;
    start = end;
  }
  layout.Height = int(layout.Lines.size()) * TextHeight(text);
  return layout;
}

TShownText TPageCanvas::ShownText(const QString &text, const TPageRect &rect) const {
  TShownText shown;
  const int boxWidth = rect.Width();
  const qsizetype lineHeight = std::max(1, TextHeight(text));
  // Enough lines to reach past the box's bottom edge.
  const qsizetype wanted = std::max(0, rect.Height()) / lineHeight + 1;
  // A word measured in growing pieces: none when it fits the box, else its first
  // characters that already reach past the box's right edge.
  const auto cutWhenWide = [&](QStringView word) -> std::optional<QString> {
    for (qsizetype length = 64;; length *= 2) {
      if (length >= word.size())
        return TextWidth(word.toString()) > boxWidth ? std::optional(word.toString())
                                                     : std::nullopt;
      const QString piece = word.first(length).toString();
      if (TextWidth(piece) > boxWidth)
        return piece;
    }
  };
  const QStringView all(text);
  const qsizetype size = all.size();
  const QChar space(u' ');
  qsizetype i = 0;
  qsizetype paragraphStart = 0;
  while (i < size) {
    ContinueIsolates(shown.Lines, paragraphStart);
    paragraphStart = shown.Lines.size();
    if (qsizetype(shown.Lines.size()) >= wanted) {
      shown.Complete = false;
      break;
    }
    // One paragraph, broken as TextRect breaks it with word breaks on.
    QString line;
    bool lineHasWord = false;
    while (i < size && all[i] != u'\r' && all[i] != u'\n') {
      const qsizetype separatorStart = i;
      while (i < size && all[i] == space)
        ++i;
      const QStringView separator = all.sliced(separatorStart, i - separatorStart);
      const qsizetype wordStart = i;
      while (i < size && all[i] != space && all[i] != u'\r' && all[i] != u'\n')
        ++i;
      const QStringView word = all.sliced(wordStart, i - wordStart);
      // What opens a line keeps the spaces before it; they may make it wide, too.
      const QString opening = lineHasWord ? word.toString() : separator.toString().append(word);
      if (!lineHasWord && word.isEmpty()) {
        // A paragraph of spaces only keeps them.
        const std::optional<QString> cut = cutWhenWide(opening);
        if (cut && cut->size() < opening.size())
          shown.Complete = false;
        line = cut.value_or(opening);
        break;
      }
      if (word.isEmpty())
        break;
      const std::optional<QString> cut = cutWhenWide(lineHasWord ? word : QStringView(opening));
      if (cut && cut->size() < (lineHasWord ? word.size() : opening.size()))
        shown.Complete = false;
      if (!lineHasWord) {
        line = cut.value_or(opening);
        lineHasWord = true;
        continue;
      }
      const QString shownWord = cut.value_or(opening);
      const QString candidate = QString(line).append(separator).append(shownWord);
      if (!cut && TextWidth(candidate) <= boxWidth) {
        line = candidate;
        continue;
      }
      shown.Lines.append(line);
      line = shownWord;
      if (qsizetype(shown.Lines.size()) >= wanted) {
        shown.Complete = false;
        ContinueIsolates(shown.Lines, paragraphStart);
        return shown;
      }
    }
    shown.Lines.append(line);
    if (i < size)
      i += (all[i] == u'\r' && i + 1 < size && all[i + 1] == u'\n') ? 2 : 1;
  }
  ContinueIsolates(shown.Lines, paragraphStart);
  return shown;
}

void TPageCanvas::TextLines(const TPageRect &rect, const QStringList &lines) {
  if (lines.isEmpty())
    return;
  TTextOp op = TextOp(rect.Left, rect.Top, lines);
  op.Clip = rect;
  Page.Ops.append(op);
}

void TPageCanvas::TextRect(TPageRect &rect, const QString &text, TTextFormats formats) {
  const TTextLayout layout =
      LayoutText(text, rect.Width(), formats.testFlag(TTextFormat::WordBreak));
  if (formats.testFlag(TTextFormat::CalcRect)) {
    rect.Right = rect.Left + layout.Width;
    rect.Bottom = rect.Top + layout.Height;
    return;
  }
  if (layout.Lines.isEmpty())
    return;
  TTextOp op = TextOp(rect.Left, rect.Top, layout.Lines);
  if (!formats.testFlag(TTextFormat::NoClip))
    op.Clip = rect;
  Page.Ops.append(op);
}

void TPageCanvas::Draw(int x, int y, const QImage &bitmap) {
  if (bitmap.isNull())
    return;
  Page.Ops.append(TImageOp{Opaque(bitmap), bitmap.rect(),
                           TPageRect{x, y, x + bitmap.width(), y + bitmap.height()}});
}

void TPageCanvas::CopyRect(const TPageRect &destination, const QImage &bitmap,
                           const TPageRect &source) {
  // An empty copy leaves the page as it is, so it leaves no trace in the record.
  if (bitmap.isNull() || destination.IsEmpty() || source.IsEmpty())
    return;
  const QRect part(QPoint(source.Left, source.Top), QSize(source.Width(), source.Height()));
  if (!bitmap.rect().contains(part)) {
    Page.Ops.append(TImageOp{Opaque(bitmap), part, destination});
    return;
  }
  auto crop = std::find_if(Crops.begin(), Crops.end(), [&](const TCrop &c) {
    return c.Key == bitmap.cacheKey() && c.Source == part;
  });
  if (crop == Crops.end())
    crop = Crops.insert(Crops.end(), TCrop{bitmap.cacheKey(), part, Opaque(bitmap.copy(part))});
  Page.Ops.append(TImageOp{crop->Image, QRect(QPoint(0, 0), part.size()), destination});
}
