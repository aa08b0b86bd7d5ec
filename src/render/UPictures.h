// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Background picture routines. A 32-bit bitmap is a QImage in
// QImage::Format_ARGB32: per pixel, memory order blue, green, red, alpha on
// little-endian machines, with straight (not premultiplied) alpha.
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QPainter;

using TBitmap32 = QImage;
// Shows a loader message to the user; the settings dialog supplies a message box.
using TShowMessage = std::function<void(const QString &)>;

// The largest picture that loads: 24 megapixels (a 6000 × 4000 photo), as the message
// that refuses a larger one says. As a 32-bit bitmap that is 91.6 MiB.
inline constexpr qint64 PicturePixelLimit = 24'000'000;

// A new 32-bit bitmap from a BMP, PNG or JPEG file (the kind comes from the
// extension), or none. A missing file and the extensions ico, wmf, emf, tif and
// tiff give none silently; every other failure gives none and, when showErrors
// is set, one call of showMessage with a text for the user. Only a regular file
// is read, and the open never waits: a pipe, a device or a file of /proc is a
// file that cannot be read. Never throws.
std::optional<TBitmap32> LoadPictureAsBitmap(const QString &fileName, bool showErrors,
                                             const TShowMessage &showMessage = {});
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
