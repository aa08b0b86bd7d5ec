// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing recorded pages to files: a PDF of all the pages, or a PNG per page. Every file
// goes through the durable replacement of util/UFileAccess, so a failure leaves the old
// files as they were and throws TUserError "Unable to write to %s".
#include "render/UPageRecord.h"

#include <QIODevice>
#include <QImage>
#include <QList>
#include <QString>

// One PDF document, a page per record, each on paper of the record's own size.
void WritePdf(const QString &fileName, const QList<TPageRecord> &pages);

// The page drawn at dpi on white, as the PNG export writes it, in one image.
QImage RenderPng(const TPageRecord &page, int dpi);

// What the PNG export holds of a page at once: a band of rows of about this many bytes. A
// page that fits is drawn whole; a larger one (A0 at 1200 dpi would take 9 GB) is drawn band
// by band, each band's rows compressed into the file before the next is drawn.
inline constexpr qint64 PngBandBytes = qint64(128) << 20;

// The page as RenderPng draws it, written to device as a PNG file in bands of at most
// bandBytes. False when a write failed; throws TUserError when the band cannot be held.
bool WritePng(QIODevice &device, const TPageRecord &page, int dpi, qint64 bandBytes = PngBandBytes);

// The first page to fileName, the second to BackPageFileName(fileName); both files are
// written in full before either takes its name.
void WritePngs(const QString &fileName, const QList<TPageRecord> &pages, int dpi);

// FILE with "-back" before its extension: "cards.png" gives "cards-back.png".
QString BackPageFileName(const QString &fileName);
