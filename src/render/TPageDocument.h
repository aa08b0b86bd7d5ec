// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A document of recorded pages without any window: the operations the page
// renderers use (units, begin, canvas, end, paper size, unit conversion). The
// preview pane builds on it; the command line and the tests use it directly.
#include "render/UPageCanvas.h"
#include "render/UPageRecord.h"
#include "render/UPaperSource.h"

#include <QList>
#include <QSize>
#include <memory>

enum class TUnits { mmPixel, mmLoMetric, mmHiMetric, mmLoEnglish, mmHiEnglish, mmTWIPS, mmPoints };

enum class TDocumentState { Idle, Recording, Printing };

class TPageDocument {
public:
  TPageDocument();
  virtual ~TPageDocument();
  TPageDocument(const TPageDocument &) = delete;
  TPageDocument &operator=(const TPageDocument &) = delete;

  TUnits Units() const { return UnitsValue; }
  // Takes effect with the next BeginDoc; ignored while recording.
  void SetUnits(TUnits units);
  // When set, BeginDoc takes orientation and paper from the printer it is given.
  bool UsePrinterOptions = false;
  // Pixels per inch that mmPixel stands for (the screen's logical resolution).
  void SetReferenceResolution(int horizontal, int vertical);

  // Ignored unless idle. Discards all pages; when printer options are used and
  // printer (the current printer) is given and installed, takes its orientation and
  // paper (else the paper stays as it was); opens page 1.
  void BeginDoc(const TPaperSource *printer = nullptr);
  // The canvas of the open page; only while recording (std::logic_error otherwise).
  TPageCanvas &PageCanvas();
  // While recording: appends the open page to the pages and returns to idle.
  void EndDoc();
  // While recording: drops the open page and returns to idle.
  void AbortDoc();
  // Discards all pages.
  void Clear();
  int PageCount() const { return int(PagesValue.size()); }
  const QList<TPageRecord> &Pages() const { return PagesValue; }
  TDocumentState State() const { return StateValue; }

  // Paper as oriented, in Units.
  int PaperWidth() const;
  int PaperHeight() const;
  int Orientation() const { return OrientationValue; }

  // value × (units per inch of to) ÷ (units per inch of from), to the nearest
  // integer with halves to even; mmPixel uses the reference resolution.
  int ConvertHorz(int value, TUnits from, TUnits to) const;
  int ConvertVert(int value, TUnits from, TUnits to) const;

protected:
  // Called whenever the pages change (begun, ended, cleared).
  virtual void DocumentChanged() {}
  void SetState(TDocumentState state) { StateValue = state; }

private:
  int UnitsPerInch(TUnits units, int pixelsPerInch) const;

  TUnits UnitsValue = TUnits::mmHiMetric;
  int ReferenceX = 96;
  int ReferenceY = 96;
  QSize PaperLoMetric{2100, 2970};
  int OrientationValue = 0;
  TDocumentState StateValue = TDocumentState::Idle;
  QList<TPageRecord> PagesValue;
  std::unique_ptr<TPageRecord> OpenPage;
  std::unique_ptr<TPageCanvas> Canvas;
};

// The one way a page of ours is recorded: begins it on the printer's paper turned to
// orientation (0 portrait, 1 landscape), in tenths of a millimetre, with a canvas that fills
// nothing; Finish ends it, and a drawing that leaves by an exception drops the open page, so
// the document never stays half recorded. Throws TUserError when there is no printer, and
// std::logic_error when the document is busy.
class TPageRecording {
public:
  TPageRecording(TPageDocument &document, TPaperSource &printer, int orientation);
  ~TPageRecording();
  TPageRecording(const TPageRecording &) = delete;
  TPageRecording &operator=(const TPageRecording &) = delete;
  TPageCanvas &Canvas() { return Document.PageCanvas(); }
  void Finish();

private:
  TPageDocument &Document;
  bool Finished = false;
};

// Integer a × b ÷ c rounded to the nearest integer, halves to even (c > 0).
qint64 MulDivRoundEven(qint64 a, qint64 b, qint64 c);
