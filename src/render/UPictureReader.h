// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A background picture read from its file. Each decoder sees the file only as far as a
// picture of its declared size can reach, and the size is asked before the pixels: neither a
// file that goes on past its picture nor one that declares a huge picture costs more than the
// picture itself.
#include "render/UPictures.h"

#include <QString>
#include <functional>
#include <optional>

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
