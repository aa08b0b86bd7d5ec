// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing recorded pages to files: a PDF of all the pages, or a PNG per page. Every file
// goes through the durable replacement of util/UFileAccess, so a failure leaves the old
// files as they were and throws TUserError "Unable to write to %s".
#include "render/UPageRecord.h"

#include <QImage>
#include <QList>
#include <QString>

// One PDF document, a page per record, each on paper of the record's own size.
void WritePdf(const QString &fileName, const QList<TPageRecord> &pages);

// The page drawn at dpi on white, as the PNG export writes it.
QImage RenderPng(const TPageRecord &page, int dpi);

// The first page to fileName, the second to BackPageFileName(fileName); both files are
// written in full before either takes its name.
void WritePngs(const QString &fileName, const QList<TPageRecord> &pages, int dpi);

// FILE with "-back" before its extension: "cards.png" gives "cards-back.png".
QString BackPageFileName(const QString &fileName);
