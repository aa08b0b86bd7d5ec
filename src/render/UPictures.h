// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A background picture made ready for the pages and the settings dialog's preview: faded,
// stretched, shrunk. Reading it from its file is render/UPictureReader's. A 32-bit bitmap is
// a QImage in QImage::Format_ARGB32: per pixel, memory order blue, green, red, alpha on
// little-endian machines, with straight (not premultiplied) alpha.
#include <QImage>
#include <QRect>
#include <QSize>

class QPainter;

using TBitmap32 = QImage;

// Both convert the bitmap to QImage::Format_ARGB32 first when it is in another format.
void SetAlpha(TBitmap32 &bitmap, quint8 value);
// The fading level (0..255) of an opacity in percent, the percent brought into 0..100
// first: the settings' background and the settings dialog's preview fade alike.
quint8 OpacityLevel(qint64 percent);
// Fades every pixel toward (254, 254, 254) by its alpha and the opacity; alpha stays.
void ApplyOpacity(TBitmap32 &bitmap, quint8 opacity);
// Nearest-neighbour stretch of source (in bitmap pixels) into destination (in the
// painter's logical units), opaque (alpha plays no part), no smoothing. Source
// pixels are sampled at the centres of the destination pixels; a source rectangle
// that reaches outside the bitmap repeats the bitmap's edge pixels. An empty
// source or destination draws nothing. Throws std::bad_alloc when the stretched
// picture cannot be held.
void DrawBitmapStretched(QPainter &painter, const QRect &destination, const QRect &source,
                         const QImage &bitmap);
void DrawBitmapStretched(QImage &target, const QRect &destination, const QRect &source,
                         const QImage &bitmap);
// The top rows of what DrawBitmapStretched draws when it stretches the whole bitmap to
// size: an opaque QImage::Format_RGB32 image size.width() wide and at most rows high. The
// work and memory follow the rows made, not size. Null for an empty size or bitmap; throws
// std::bad_alloc when the image cannot be held.
QImage StretchedTop(const QImage &bitmap, QSize size, int rows);

// What the settings dialog's preview shows of a loaded picture: fitted into box
// (proportions kept), faded by the opacity level (0..255), opaque.
QImage PreviewImage(TBitmap32 bitmap, quint8 level, QSize box);
// The two halves of it, so that moving the slider fades without shrinking again: the
// picture fitted into box, and that faded and made opaque.
QImage ShrunkForPreview(TBitmap32 bitmap, QSize box);
QImage FadedPreview(QImage preview, quint8 level);
