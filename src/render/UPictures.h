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

std::optional<TBitmap32> LoadPictureAsBitmap(const QString &fileName, bool showErrors,
                                             const TShowMessage &showMessage = {});
void SetAlpha(TBitmap32 &bitmap, quint8 value);
void ApplyOpacity(TBitmap32 &bitmap, quint8 opacity);
// Nearest-neighbour stretch of source (in bitmap pixels) into destination (in the
// painter's logical units), opaque, no smoothing.
void DrawBitmapStretched(QPainter &painter, const QRect &destination, const QRect &source,
                         const QImage &bitmap);
void DrawBitmapStretched(QImage &target, const QRect &destination, const QRect &source,
                         const QImage &bitmap);
