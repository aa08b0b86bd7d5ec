// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/TPageDocument.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

// Records pages through a small state machine: BeginDoc settles orientation and paper and opens
// one page with its canvas, EndDoc moves that page to the finished list, and AbortDoc drops it.
// Paper size stays in tenths of a millimetre and is converted to the current units on request, by
// way of the rounding division here. TPageRecording runs that sequence for one page and aborts it
// on destruction unless Finish was reached.
qint64 MulDivRoundEven(qint64 a, qint64 b, qint64 c) {
  const qint64 product = a * b;
  qint64 quotient = product / c;
  qint64 remainder = product % c;
  if (remainder < 0) {
    // Division truncates toward zero; turn it into floor division.
    quotient -= 1;
    remainder += c;
  }
  // Product -7 with c 2 arrives here as quotient -4 and remainder 1: an exact half, and -4 is
  // even, so it stays; 5 with 2 gives 2 the same way.
  const qint64 twice = 2 * remainder;
  if (twice > c || (twice == c && (quotient % 2) != 0))
    quotient += 1;
  return quotient;
}

TPageDocument::TPageDocument() = default;
TPageDocument::~TPageDocument() = default;

void TPageDocument::SetUnits(TUnits units) {
  if (StateValue != TDocumentState::Recording)
    UnitsValue = units;
}

void TPageDocument::SetReferenceResolution(int horizontal, int vertical) {
  // Zero or a negative value falls back to 96, which also keeps the divisor positive when
  // converting from mmPixel.
  ReferenceX = horizontal > 0 ? horizontal : 96;
  ReferenceY = vertical > 0 ? vertical : 96;
}

int TPageDocument::UnitsPerInch(TUnits units, int pixelsPerInch) const {
  switch (units) {
  case TUnits::mmPixel:
    return pixelsPerInch;
  case TUnits::mmLoMetric:
    return 254;
  case TUnits::mmHiMetric:
    return 2540;
  case TUnits::mmLoEnglish:
    return 100;
  case TUnits::mmHiEnglish:
    return 1000;
  case TUnits::mmTWIPS:
    return 1440;
  case TUnits::mmPoints:
    return 72;
  }
  return 254;
}

namespace {
// Scaling can outgrow int: 2000000000 from mmLoMetric to mmHiMetric is ten times that, and is held
// at the largest int instead of wrapping.
int ClampToInt(qint64 value) {
  return int(
      std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

int TPageDocument::ConvertHorz(int value, TUnits from, TUnits to) const {
  return ClampToInt(
      MulDivRoundEven(value, UnitsPerInch(to, ReferenceX), UnitsPerInch(from, ReferenceX)));
}

int TPageDocument::ConvertVert(int value, TUnits from, TUnits to) const {
  return ClampToInt(
      MulDivRoundEven(value, UnitsPerInch(to, ReferenceY), UnitsPerInch(from, ReferenceY)));
}

int TPageDocument::PaperWidth() const {
  return ConvertHorz(PaperLoMetric.width(), TUnits::mmLoMetric, UnitsValue);
}

int TPageDocument::PaperHeight() const {
  return ConvertVert(PaperLoMetric.height(), TUnits::mmLoMetric, UnitsValue);
}

void TPageDocument::BeginDoc(const TPaperSource *printer) {
  if (StateValue != TDocumentState::Idle)
    return;
  PagesValue.clear();
  StateValue = TDocumentState::Recording;
  if (UsePrinterOptions && printer && printer->IsInstalled()) {
    OrientationValue = printer->Orientation() == 1 ? 1 : 0;
    // An empty size keeps the previous paper, although the orientation has already been taken.
    const QSize paper = printer->PaperSizeLoMetric();
    if (paper.width() > 0 && paper.height() > 0)
      PaperLoMetric = paper;
  }
  OpenPage = std::make_unique<TPageRecord>();
  OpenPage->Width = PaperWidth();
  OpenPage->Height = PaperHeight();
  // The canvas unit is one step of Units; mmPixel pages are recorded at the
  // reference resolution.
  OpenPage->UnitsPerInch = UnitsPerInch(UnitsValue, ReferenceY);
  Canvas = std::make_unique<TPageCanvas>(*OpenPage);
  DocumentChanged();
}

TPageCanvas &TPageDocument::PageCanvas() {
  if (StateValue != TDocumentState::Recording || !Canvas)
    throw std::logic_error("PageCanvas: no document is being recorded");
  return *Canvas;
}

void TPageDocument::EndDoc() {
  if (StateValue != TDocumentState::Recording)
    return;
  // The canvas goes first, before the record it was built on is moved away and freed.
  Canvas.reset();
  PagesValue.append(std::move(*OpenPage));
  OpenPage.reset();
  StateValue = TDocumentState::Idle;
  DocumentChanged();
}

void TPageDocument::AbortDoc() {
  if (StateValue != TDocumentState::Recording)
    return;
  Canvas.reset();
  OpenPage.reset();
  StateValue = TDocumentState::Idle;
  DocumentChanged();
}

void TPageDocument::Clear() {
  // AbortDoc reports a change itself, so clearing while recording calls DocumentChanged twice.
  if (StateValue == TDocumentState::Recording)
    AbortDoc();
  PagesValue.clear();
  DocumentChanged();
}

TPageRecording::TPageRecording(TPageDocument &document, TPaperSource &printer, int orientation)
    : Document(document) {
  // Checked first, so that a missing printer leaves both printer and document untouched.
  RequireInstalled(printer);
  // The document takes the paper as the printer states it when it begins, so the printer is
  // turned first.
  printer.SetOrientation(orientation);
  Document.SetUnits(TUnits::mmLoMetric);
  Document.BeginDoc(&printer);
  if (Document.State() != TDocumentState::Recording)
    throw std::logic_error("a page cannot begin while the document is busy");
  Document.PageCanvas().Brush.Style = TBrushStyle::Clear;
}

TPageRecording::~TPageRecording() {
  if (!Finished)
    Document.AbortDoc();
}

void TPageRecording::Finish() {
  Document.EndDoc();
  // Set only after EndDoc returns: if that throws, the destructor still aborts.
  Finished = true;
}
