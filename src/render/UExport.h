// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing recorded pages to files: a PDF of all the pages, or a PNG per page. Every file
// goes through the durable replacement of util/UFileAccess, so a failure leaves the old
// files as they were and throws TUserError "Unable to write to %s". ExportPages draws the
// pages of a layout and writes them: the one export of the command line and the tests.
#include "layouts/UStempoCartInfo.h"
#include "render/UPageRecord.h"
#include "render/UPageStyle.h"

#include <QIODevice>
#include <QImage>
#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

inline constexpr int DefaultExportDpi = 300;
inline constexpr int MinExportDpi = 10;
inline constexpr int MaxExportDpi = 1200;

enum class TExportFormat { Pdf, Png };

// The format a file name asks for by its extension, in any case; none for another one.
std::optional<TExportFormat> ExportFormatOf(const QString &fileName);

// One export: the pages of a layout on a standard paper, to a file.
struct TExportRequest {
  QString Output;
  TExportFormat Format = TExportFormat::Pdf;
  TStempoCartInfo Card;
  QPageSize::PageSizeId Paper = QPageSize::A4;
  // PNG only: from MinExportDpi to MaxExportDpi.
  int Dpi = DefaultExportDpi;
  // The alignment sheet of the layout, with the style's shifts, instead of its cards.
  bool AlignmentSheet = false;
  // The files the pages are drawn from, never written over: the settings file in use and
  // the background picture it names (either may be empty).
  QString SettingsFile;
  QString BackgroundPicture;
  // The class list file the names were read from, if any: never written over either.
  QString ClassListFile;
};

// The files an export of a run of sheets writes: the output; for a PNG, a file per page in
// the run's order (sheet 1's front and back, then sheet 2's, …; see SheetFileName).
QStringList ExportOutputs(const TExportRequest &request, int sheets = 1);

// The sheets an export writes: those of the run the style's class list makes, or the one
// alignment sheet.
int ExportSheetCount(const TExportRequest &request, const TPageStyle &style);

// Draws the pages of the run (or both sides of the alignment sheet) on the request's paper
// with style, one sheet at a time, and writes them: a PDF of all pages (front 1, back 1,
// front 2, …), or a PNG per page. Throws TUserError, with nothing written, when an output is
// one of the request's own files or the program itself, or when the paper is not a standard
// one; and as WritePdf and WritePngs do.
void ExportPages(const TExportRequest &request, const TPageStyle &style);
// The same on the paper of printer instead of the request's: what the window's panes show.
class TPaperSource;
void ExportPages(const TExportRequest &request, const TPageStyle &style, TPaperSource &printer);

// One PDF document, a page per record, each on paper of the record's own size.
void WritePdf(const QString &fileName, const QList<TPageRecord> &pages);
// The same for count pages that page(i) records when it is written, one held at a time.
void WritePdf(const QString &fileName, qsizetype count,
              const std::function<TPageRecord(qsizetype)> &page);

// The page drawn at dpi on white, as the PNG export writes it, in one image.
QImage RenderPng(const TPageRecord &page, int dpi);

// What the PNG export holds of a page at once: a band of rows of about this many bytes. A
// page that fits is drawn whole; a larger one (A0 at 1200 dpi would take 9 GB) is drawn band
// by band, each band's rows compressed into the file before the next is drawn.
inline constexpr qint64 PngBandBytes = qint64(128) << 20;

// The page as RenderPng draws it, written to device as a PNG file in bands of at most
// bandBytes. False when a write failed; throws TUserError when the band cannot be held.
bool WritePng(QIODevice &device, const TPageRecord &page, int dpi, qint64 bandBytes = PngBandBytes);

// Page i, recorded when it is written, to fileNames[i]; all files are written in full before
// any takes its name.
void WritePngs(const QStringList &fileNames, const std::function<TPageRecord(qsizetype)> &page,
               int dpi);

// FILE with "-back" before its extension: "cards.png" gives "cards-back.png".
QString BackPageFileName(const QString &fileName);
// The file of a sheet's front page: FILE for the first sheet (from 0), FILE with the sheet's
// number from 1 before its extension for the others: sheet 1 of "cards.png" is "cards-2.png".
QString SheetFileName(const QString &fileName, int sheet);
