// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The front and the back page of a card layout, recorded into a page document.
// Each renderer turns the document's paper source (the current printer) to the
// layout's orientation, begins a one-page document that takes its paper from it,
// and draws with the style's fonts, header lines, shifts and background picture.
#include "layouts/UStempoCartInfo.h"
#include "render/TPageDocument.h"
#include "render/UCardTexts.h"
#include "render/UPageStyle.h"
#include "render/UPictures.h"

#include <QStringList>
#include <limits>
#include <optional>

// printer is the current printer: its orientation is set from the layout and the
// document takes its paper from it (when the document uses printer options).
// Both throw TUserError, before anything is drawn, for a layout that breaks the
// invariants of the layout record or when no printer is installed. Afterwards the
// document holds exactly one page (the back page of a single-sided layout: none,
// and the printer's orientation is left alone).
// With a class list the front page is that of sheet (from 0) of the run, each card's header
// with its name, all at the run's one header size; runSize keeps that size from one sheet to
// the next (none: found for this page alone). Without one, sheet and runSize play no part.
void DrawFrontPage(TPageDocument &preview, TPaperSource &printer, const TStempoCartInfo &card,
                   const TPageStyle &style, int sheet = 0, TRunHeaderSize *runSize = nullptr);
void DrawBackPage(TPageDocument &preview, TPaperSource &printer, const TStempoCartInfo &card,
                  const TPageStyle &style);
// DrawFrontPage on front, then DrawBackPage on back.
void RedrawPages(TPageDocument &front, TPageDocument &back, TPaperSource &printer,
                 const TStempoCartInfo &card, const TPageStyle &style);

// picture scaled to exactly width pixels, nearest neighbour, opaque; none when
// there is no picture, when scaling fails, or when the scaled picture would have
// no rows. Only the rows that an area areaHeight high can show are made, and one
// more, so that a picture taller than the area still tiles as taller: a thin
// picture scaled wide costs no more than the area.
std::optional<TBitmap32> ScaledBackground(const QImage &picture, int width,
                                          int areaHeight = std::numeric_limits<int>::max() - 1);
