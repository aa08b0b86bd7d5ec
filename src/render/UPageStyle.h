// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the page renderers draw with: the fonts, the header lines, the class list, the shifts
// of both pages and the prepared background. The settings store is one such value; the
// renderers need nothing else of it, so they do not depend on where it is kept.
#include "util/UUtils.h"

#include <QImage>
#include <QStringList>

struct TPageStyle {
  TFontValue HeaderFont;
  TFontValue NumberFont;
  QStringList HeaderText;
  // The class list: a name for each card of the run, in order; empty without one.
  QStringList ClassList;
  qint32 FrontMoveX = 0;
  qint32 FrontMoveY = 0;
  qint32 BackMoveX = 0;
  qint32 BackMoveY = 0;
  // The picture with the opacity applied (QImage::Format_ARGB32); null when there is none.
  QImage BackgroundBitmap;

  bool operator==(const TPageStyle &) const = default;
};
