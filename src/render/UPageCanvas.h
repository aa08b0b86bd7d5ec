// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recording canvas of a page: pen, brush and font state and the drawing calls
// the page renderers make. Every call appends operations to a page record; text is
// measured and laid out here, at recording time, against a fixed reference
// resolution (one reference pixel per page unit) with hinting off, so a
// measurement depends on neither the screen nor the printer.
#include "render/UPageRecord.h"
#include "util/UUtils.h"

#include <QFlags>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <memory>
#include <vector>

enum class TBrushStyle { Solid, Clear };

struct TBrushValue {
  TBrushStyle Style = TBrushStyle::Solid;
  QColor Color = Qt::white;
};

enum class TTextFormat : unsigned {
  WordBreak = 1, // break lines between words to keep them inside the box
  CalcRect = 2,  // measure only: the box becomes the extent of the laid-out text
  NoClip = 4,    // let the text show outside the box
};
Q_DECLARE_FLAGS(TTextFormats, TTextFormat)
Q_DECLARE_OPERATORS_FOR_FLAGS(TTextFormats)

// Text laid out for a box: the lines, each line's width, the extent of the block.
struct TTextLayout {
  QStringList Lines;
  QList<int> LineWidths;
  int Width = 0;  // widest line
  int Height = 0; // lines times line height
};

// What of a text shows in a box: the lines it wraps into that reach into the box.
struct TShownText {
  QStringList Lines;
  bool Complete = true; // the lines are the whole text, no line cut
};

class TPageCanvas {
public:
  // Records into page, whose UnitsPerInch sets the page unit.
  explicit TPageCanvas(TPageRecord &page);
  ~TPageCanvas();
  TPageCanvas(const TPageCanvas &) = delete;
  TPageCanvas &operator=(const TPageCanvas &) = delete;

  // The state every following call uses. Font.Size is points on paper; Font.Color
  // is the text colour.
  TPenValue Pen;
  TBrushValue Brush;
  TFontValue Font;

  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const TPageRect &rect);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  QPoint PenPos() const { return Position; }
  // One line of text with its top-left corner at (x, y); the pen position moves
  // to the end of the text.
  void TextOut(int x, int y, const QString &text);
  // Lays text out in rect: lines break at the text's own line breaks (CR LF, CR or
  // LF) and, with WordBreak, between words so that a line fits the box's width; a
  // word is never broken, so a word wider than the box overflows it. With CalcRect
  // nothing is drawn and rect keeps its left and top edge while its right and
  // bottom edge become those of the laid-out text. Otherwise the text is drawn
  // left- and top-aligned, clipped to rect unless NoClip is given.
  void TextRect(TPageRect &rect, const QString &text, TTextFormats formats);
  int TextHeight(const QString &text) const;
  int TextWidth(const QString &text) const;
  // A bitmap at its natural size, one bitmap pixel per page unit, opaque.
  void Draw(int x, int y, const QImage &bitmap);
  // The source rectangle of bitmap copied opaquely into destination.
  void CopyRect(const TPageRect &destination, const QImage &bitmap, const TPageRect &source);

  // Lines already broken for rect (as ShownText gives them), drawn as TextRect draws its
  // lines, clipped to rect.
  void TextLines(const TPageRect &rect, const QStringList &lines);
  TTextLayout LayoutText(const QString &text, int boxWidth, bool wordBreak) const;
  // At the current font, the lines text word-wraps into (as TextRect breaks them) that reach
  // into rect, and the one below them; a word wider than the box is cut just past the box's
  // right edge. The work is bounded by the box, not by the text.
  TShownText ShownText(const QString &text, const TPageRect &rect) const;

private:
  // A face as measured once at the reference size. Without hinting, outlines and
  // advances scale linearly with the size, so every size is this measurement
  // scaled; that also keeps a size search from loading a font at every step.
  struct TMeasuredFace {
    QFont Font;
    std::unique_ptr<QFontMetricsF> Metrics;
    qreal Height = 0; // at the reference size, page units
    qreal Ascent = 0;
    QHash<QString, qreal> Advances;
  };
  // Family and style of Font, hinting off.
  QFont RecordedFont() const;
  TMeasuredFace &Measured() const;
  qreal Scale() const;
  qreal Advance(const QString &text) const;
  // The advance of a line in page units at the current size, TABs expanded to stops
  // eight average characters apart; starts, when given, gets where each piece after
  // a TAB begins.
  qreal LineAdvance(const QString &line, QList<qreal> *starts = nullptr) const;
  TTextLayout BreakText(const QString &text, int boxWidth, bool wordBreak) const;
  TTextOp TextOp(int x, int y, const QStringList &lines) const;

  TPageRecord &Page;
  QPoint Position;
  QImage Reference;
  // Every column of a page repeats the same measurements; they are made once per
  // page (the canvas lives for one page).
  mutable QHash<QString, std::shared_ptr<TMeasuredFace>> Faces;
  mutable TMeasuredFace *Current = nullptr;
  mutable TFontValue CurrentFont;
  mutable QString CurrentKey;
  mutable QHash<QString, TTextLayout> Layouts;
  // Parts of pictures copied onto the page, one image per part, so that the columns of a
  // page share it and a PDF holds it once.
  struct TCrop {
    qint64 Key = 0;
    QRect Source;
    QImage Image;
  };
  std::vector<TCrop> Crops;
};
