// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/UPageRenderers.h"

#include "i18n/UTranslate.h"
#include "render/UPageGeometry.h"
#include "util/UErrors.h"

#include <exception>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

// Ends the recording when the page is complete; any error on the way drops the
// half-drawn page instead of leaving the document recording.
// Full tiles of the picture down the area, then the top rows of the picture for
// what is left.
void TileBackground(TPageCanvas &canvas, const QImage &picture, int left, int top, int width,
                    int height) {
  const int tileHeight = picture.height();
  if (tileHeight <= 0)
    return;
  const int tiles = height / tileHeight;
  for (int j = 0; j < tiles; ++j)
    canvas.Draw(left, top + j * tileHeight, picture);
  const int rest = height - tiles * tileHeight;
  const int y = top + tiles * tileHeight;
  canvas.CopyRect(TPageRect{left, y, left + width, y + rest}, picture,
                  TPageRect{0, 0, picture.width(), rest});
}

void DrawFrame(TPageCanvas &canvas, TPageRect box) {
  for (int i = 0; i < 3; ++i) {
    canvas.Rectangle(box);
    box.Inflate(-1, -1);
  }
}

QString NumberText(int number) {
  return u" "_s + QString::number(number);
}

std::optional<TBitmap32> PictureFor(const TPageStyle &style, int width, int areaHeight) {
  return ScaledBackground(style.BackgroundBitmap, width, areaHeight);
}

} // namespace

std::optional<TBitmap32> ScaledBackground(const QImage &picture, int width, int areaHeight) {
  if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0 || width <= 0)
    return std::nullopt;
  try {
    // The ratio is kept as a double, the product formed with a 64-bit
    // significand and truncated: 300 rows scaled by 100/300 give 99, because the
    // double nearest to one third lies just below it.
    const double ratio = double(width) / double(picture.width());
    const long double product = static_cast<long double>(picture.height()) * ratio;
    if (!(product < static_cast<long double>(1 << 30)))
      return std::nullopt;
    const int height = static_cast<int>(product);
    // A picture squeezed to no rows at all could not tile anything (and its
    // height would divide the column), so it counts as no picture.
    if (height <= 0)
      return std::nullopt;
    QImage scaled = StretchedTop(picture, QSize(width, height), std::max(areaHeight, 0) + 1);
    if (scaled.isNull())
      return std::nullopt;
    return scaled;
  } catch (const std::exception &) {
    // A picture that cannot be scaled leaves the page without picture, silently.
    return std::nullopt;
  }
}

void DrawFrontPage(TPageDocument &preview, TPaperSource &printer, const TStempoCartInfo &card,
                   const TPageStyle &style, int sheet, TRunHeaderSize *runSize) {
  CheckLayout(card);
  TPageRecording recording(preview, printer, card.Orientation);
  TPageCanvas &canvas = recording.Canvas();
  const TPageGeometry g = PageGeometry(preview.PaperWidth(), preview.PaperHeight(), card,
                                       style.FrontMoveX, style.FrontMoveY);
  const int stampsTop = g.RowTop(card.HeaderRows);
  const int stampsHeight = (card.RowCount - card.HeaderRows) * g.RowHeight;
  const std::optional<TBitmap32> picture = PictureFor(style, g.ColumnWidth, stampsHeight);
  const bool classList = !style.ClassList.isEmpty();
  const QString header = HeaderTextOf(CardHeaderLines(style.HeaderText, false, QString()));
  // What the header box can show at the smallest size, 1 point; every column's box has the
  // same size. A text that reaches past the box there is drawn at 1 point whatever its length
  // (a larger size fits still less), so only the lines that show are laid out and drawn.
  canvas.Font = style.HeaderFont;
  canvas.Font.Size = 1;
  TShownText shown;
  if (!classList)
    shown = canvas.ShownText(header, g.HeaderBox(0));
  int runHeaderSize = 0;
  if (classList) {
    TRunHeaderSize pageOnly;
    runHeaderSize =
        (runSize ? *runSize : pageOnly).SizeFor(canvas, g.HeaderBox(0), style, card.CardCount);
  }

  for (int k = 0; k < card.CardCount; ++k) {
    const int x = g.ColumnLefts[k];
    canvas.Pen = TPenValue{TPenStyle::Solid, Qt::black, 5};
    if (picture)
      TileBackground(canvas, *picture, x, stampsTop, g.ColumnWidth, stampsHeight);
    DrawFrame(canvas, g.ColumnBox(k));

    canvas.Font = style.HeaderFont;
    TPageRect box = g.HeaderBox(k);
    if (classList) {
      const QString text = HeaderTextOf(CardHeaderLines(
          style.HeaderText, true, CardName(style.ClassList, sheet, k, card.CardCount)));
      // Above 1 point every header of the run fits its box; at 1 point one may not, and only
      // what shows of it is laid out.
      if (runHeaderSize > 1) {
        canvas.Font.Size = runHeaderSize;
        canvas.TextRect(box, text, TTextFormat::WordBreak);
      } else {
        canvas.Font.Size = 1;
        canvas.TextLines(box, canvas.ShownText(text, box).Lines);
      }
    } else if (shown.Complete) {
      FitHeaderFont(canvas, box, header);
      canvas.TextRect(box, header, TTextFormat::WordBreak);
    } else {
      canvas.Font.Size = 1;
      canvas.TextLines(box, shown.Lines);
    }

    canvas.Font = style.NumberFont;
    FitNumberFont(canvas, g.NumberLimit());
    const int offset = (g.RowHeight - canvas.TextHeight(NumberProbe)) / 2;

    for (int i = card.HeaderRows; i < card.RowCount; ++i) {
      const int y = g.RowTop(i);
      canvas.MoveTo(x, y);
      canvas.LineTo(x + g.ColumnWidth, y);
      canvas.TextOut(x, y + offset, NumberText(i - card.HeaderRows + 1));
    }
  }
  recording.Finish();
}

void DrawBackPage(TPageDocument &preview, TPaperSource &printer, const TStempoCartInfo &card,
                  const TPageStyle &style) {
  CheckLayout(card);
  if (card.DoubleSided == 0) {
    preview.Clear();
    return;
  }
  TPageRecording recording(preview, printer, card.Orientation);
  TPageCanvas &canvas = recording.Canvas();
  const TPageGeometry g = PageGeometry(preview.PaperWidth(), preview.PaperHeight(), card,
                                       style.BackMoveX, style.BackMoveY);
  const std::optional<TBitmap32> picture =
      PictureFor(style, g.ColumnWidth, card.RowCount * g.RowHeight);

  for (int k = 0; k < card.CardCount; ++k) {
    const int x = g.ColumnLefts[k];
    canvas.Pen = TPenValue{TPenStyle::Solid, Qt::black, 3};
    if (picture)
      TileBackground(canvas, *picture, x, g.Top, g.ColumnWidth, card.RowCount * g.RowHeight);
    DrawFrame(canvas, g.ColumnBox(k));

    canvas.Font = style.NumberFont;
    FitNumberFont(canvas, g.NumberLimit());
    const int offset = (g.RowHeight - canvas.TextHeight(NumberProbe)) / 2;

    for (int i = 0; i < card.RowCount; ++i) {
      const int y = g.RowTop(i);
      canvas.MoveTo(x, y);
      canvas.LineTo(x + g.ColumnWidth, y);
      canvas.TextOut(x + 3, y + offset + 3, NumberText(i + 1 + card.RowCount - card.HeaderRows));
    }
  }
  recording.Finish();
}

void RedrawPages(TPageDocument &front, TPageDocument &back, TPaperSource &printer,
                 const TStempoCartInfo &card, const TPageStyle &style) {
  DrawFrontPage(front, printer, card, style);
  DrawBackPage(back, printer, card, style);
}
