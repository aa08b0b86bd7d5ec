// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/UExport.h"

#include "i18n/UTranslate.h"
#include "render/TPageDocument.h"
#include "render/UAlignmentSheet.h"
#include "render/UCardRun.h"
#include "render/UCardTexts.h"
#include "render/UPageRenderers.h"
#include "render/UPaperSource.h"
#include "render/UPngSilent.h"
#include "util/UErrors.h"
#include "util/UFileAccess.h"

#include <png.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSysInfo>
#include <algorithm>
#include <csetjmp>
#include <new>

using namespace Qt::Literals::StringLiterals;

namespace {

QSize PngSize(const TPageRecord &page, int dpi) {
  return {qRound(page.Width * qreal(dpi) / page.UnitsPerInch),
          qRound(page.Height * qreal(dpi) / page.UnitsPerInch)};
}

QString NoMemoryText(QSize size) {
  return FormatText(Translate(u"Not enough memory for a picture of %d × %d pixels."_s),
                    {QString::number(size.width()), QString::number(size.height())});
}

// Rows of the page drawn at dpi on white into band, from row start on: the same pixels as
// those rows of the whole page drawn at once, since the band only moves the page up.
void RenderBand(QImage &band, const TPageRecord &page, int dpi, int start) {
  const QSize size = PngSize(page, dpi);
  const int dotsPerMeter = qRound(dpi / 0.0254);
  band.setDotsPerMeterX(dotsPerMeter);
  band.setDotsPerMeterY(dotsPerMeter);
  band.fill(Qt::white);
  QPainter painter(&band);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  if (start != 0)
    painter.translate(0, -start);
  PaintPage(painter, page, QRectF(0, 0, size.width(), size.height()));
  painter.end();
}

// The rows above a band that are drawn with it and not kept. Qt places a glyph from the
// cache at its baseline's position made fixed-point by cutting toward zero, so a glyph whose
// baseline lies above the image (at a negative position) can land a row off where the whole
// page puts it; cached glyphs are at most 64 pixels, and a band drawn from this far above
// keeps only rows such glyphs cannot reach from there.
constexpr int BandMargin = 128;

void PngWrite(png_structp png, png_bytep data, size_t length) {
  auto *device = static_cast<QIODevice *>(png_get_io_ptr(png));
  // A failed write stops the export at once instead of compressing the rest for nothing.
  if (device->write(reinterpret_cast<const char *>(data), qint64(length)) != qint64(length))
    png_error(png, "short write");
}
void PngFlush(png_structp) {}

// One PNG being written. A libpng failure leaves by longjmp, which skips destructors: the
// functions that call libpng hold nothing that needs one, and what does lives here.
struct TPngWriter {
  explicit TPngWriter(QIODevice &device) {
    Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFailed, PngWarned);
    if (!Png)
      throw std::bad_alloc();
    Info = png_create_info_struct(Png);
    if (!Info) {
      png_destroy_write_struct(&Png, nullptr);
      throw std::bad_alloc();
    }
    png_set_write_fn(Png, &device, PngWrite, PngFlush);
  }
  ~TPngWriter() { png_destroy_write_struct(&Png, &Info); }
  TPngWriter(const TPngWriter &) = delete;
  TPngWriter &operator=(const TPngWriter &) = delete;

  png_structp Png = nullptr;
  png_infop Info = nullptr;
};

// The file as Qt's image writer made it: 8-bit RGB without alpha and the resolution in
// pixels per metre; the rows come from QImage::Format_RGB32 memory.
bool WritePngHeader(TPngWriter &writer, QSize size, int dotsPerMeter) {
  if (setjmp(png_jmpbuf(writer.Png)))
    return false;
  png_set_IHDR(writer.Png, writer.Info, png_uint_32(size.width()), png_uint_32(size.height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(writer.Png, writer.Info, png_uint_32(dotsPerMeter), png_uint_32(dotsPerMeter),
               PNG_RESOLUTION_METER);
  // A page repeats its rows: white margins, the columns' vertical lines, a picture stretched
  // taller than its pixels. Each row as its difference from the one above compresses as well
  // as libpng's choice among all five filters (measured on A4 pages with and without a
  // photo) in half the time, which at 1200 dpi is most of the export's time.
  png_set_filter(writer.Png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_write_info(writer.Png, writer.Info);
  const bool little = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
  if (little)
    png_set_bgr(writer.Png);
  png_set_filler(writer.Png, 0, little ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
  return true;
}

bool WritePngRows(TPngWriter &writer, const QImage &band, int first, int rows) {
  if (setjmp(png_jmpbuf(writer.Png)))
    return false;
  for (int y = first; y < first + rows; ++y)
    png_write_row(writer.Png, band.constScanLine(y));
  return true;
}

bool WritePngEnd(TPngWriter &writer) {
  if (setjmp(png_jmpbuf(writer.Png)))
    return false;
  png_write_end(writer.Png, nullptr);
  return true;
}

// The files an export writes must not be the files it reads: the settings file, the
// background picture, or the program itself.
void CheckOutputs(const TExportRequest &request, int sheets) {
  for (const QString &output : ExportOutputs(request, sheets)) {
    RefuseInputAsOutput(output, request.SettingsFile, TReadFile::SettingsFile);
    RefuseInputAsOutput(output, request.BackgroundPicture, TReadFile::BackgroundPicture);
    RefuseInputAsOutput(output, request.ClassListFile, TReadFile::ClassList);
    RefuseInputAsOutput(output, QCoreApplication::applicationFilePath(), TReadFile::Program);
  }
}

} // namespace

void WritePdf(const QString &fileName, const QList<TPageRecord> &pages) {
  WritePdf(fileName, pages.size(), [&pages](qsizetype i) { return pages[i]; });
}

void WritePdf(const QString &fileName, qsizetype count,
              const std::function<TPageRecord(qsizetype)> &page) {
  if (count <= 0)
    return;
  const TPageRecord first = page(0);
  TFileReplacement replacement;
  QIODevice &device = replacement.Add(fileName);
  {
    QPdfWriter writer(&device);
    writer.setCreator(u"StempoCards"_s);
    const QPageSize paper(QSizeF(first.Width / 10.0, first.Height / 10.0), QPageSize::Millimeter,
                          QString(), QPageSize::ExactMatch);
    writer.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF()));
    if (!PaintPages(writer, count, [&](qsizetype i) { return i == 0 ? first : page(i); }))
      replacement.ThrowWriteFailure(fileName);
  }
  replacement.Commit();
}

QImage RenderPng(const TPageRecord &page, int dpi) {
  const QSize size = PngSize(page, dpi);
  QImage image(size, QImage::Format_RGB32);
  if (image.isNull())
    throw TUserError(NoMemoryText(size));
  RenderBand(image, page, dpi, 0);
  return image;
}

bool WritePng(QIODevice &device, const TPageRecord &page, int dpi, qint64 bandBytes) {
  const QSize size = PngSize(page, dpi);
  if (size.isEmpty())
    throw TUserError(NoMemoryText(size));
  const qint64 rowBytes = qint64(size.width()) * 4;
  const int bandRows = int(std::clamp<qint64>(bandBytes / rowBytes, 1, size.height()));
  // A page in one band is drawn exactly as RenderPng draws it.
  const int margin = bandRows < size.height() ? BandMargin : 0;
  QImage band(size.width(), bandRows + margin, QImage::Format_RGB32);
  if (band.isNull())
    throw TUserError(NoMemoryText(size));
  TPngWriter writer(device);
  if (!WritePngHeader(writer, size, qRound(dpi / 0.0254)))
    return false;
  for (int top = 0; top < size.height(); top += bandRows) {
    const int start = std::max(0, top - margin);
    RenderBand(band, page, dpi, start);
    if (!WritePngRows(writer, band, top - start, std::min(bandRows, size.height() - top)))
      return false;
  }
  return WritePngEnd(writer);
}

void WritePngs(const QStringList &fileNames, const std::function<TPageRecord(qsizetype)> &page,
               int dpi) {
  // Every name is checked before a page is drawn.
  TFileReplacement replacement;
  replacement.Check(fileNames);
  for (qsizetype i = 0; i < fileNames.size(); ++i) {
    if (!WritePng(replacement.Add(fileNames[i]), page(i), dpi))
      replacement.ThrowWriteFailure(fileNames[i]);
    // A class list makes a file per page: each is closed once written, or a few hundred
    // sheets would reach the limit of open files.
    replacement.FinishLast();
  }
  replacement.Commit();
}

namespace {

// FILE with tag before its extension.
QString Tagged(const QString &fileName, const QString &tag) {
  const QFileInfo info(fileName);
  const QString suffix = info.suffix();
  if (suffix.isEmpty())
    return fileName + tag;
  const qsizetype dot = fileName.size() - suffix.size() - 1;
  return fileName.left(dot) + tag + fileName.mid(dot);
}

} // namespace

QString BackPageFileName(const QString &fileName) {
  return Tagged(fileName, u"-back"_s);
}

QString SheetFileName(const QString &fileName, int sheet) {
  return sheet == 0 ? fileName : Tagged(fileName, u'-' + QString::number(sheet + 1));
}

std::optional<TExportFormat> ExportFormatOf(const QString &fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix == u"pdf")
    return TExportFormat::Pdf;
  if (suffix == u"png")
    return TExportFormat::Png;
  return std::nullopt;
}

QStringList ExportOutputs(const TExportRequest &request, int sheets) {
  if (request.Format == TExportFormat::Pdf)
    return {request.Output};
  QStringList outputs;
  for (int sheet = 0; sheet < sheets; ++sheet) {
    const QString front = SheetFileName(request.Output, sheet);
    outputs.append(front);
    if (request.Card.DoubleSided != 0)
      outputs.append(BackPageFileName(front));
  }
  return outputs;
}

int ExportSheetCount(const TExportRequest &request, const TPageStyle &style) {
  return request.AlignmentSheet ? 1 : RunSheetCount(style.ClassList.size(), request.Card.CardCount);
}

void ExportPages(const TExportRequest &request, const TPageStyle &style) {
  // An output that is an input is said first, whatever else is wrong with the request.
  CheckOutputs(request, ExportSheetCount(request, style));
  const std::optional<QSize> paper = StandardPaperLoMetric(request.Paper);
  if (!paper)
    throw TUserError(FormatText(Translate(u"Unknown paper \"%s\"; use a standard name "
                                          "such as A4, A5, Letter or Legal."_s),
                                {QPageSize::key(request.Paper)}));
  TFixedPaperSource printer(*paper);
  ExportPages(request, style, printer);
}

void ExportPages(const TExportRequest &request, const TPageStyle &style, TPaperSource &printer) {
  const int sheets = ExportSheetCount(request, style);
  CheckOutputs(request, sheets);
  std::function<TPageRecord(qsizetype)> page;
  qsizetype count = 0;
  QList<TPageRecord> alignment;
  TCardRun run(request.Card, style);
  if (request.AlignmentSheet) {
    TPageDocument front;
    TPageDocument back;
    front.UsePrinterOptions = true;
    back.UsePrinterOptions = true;
    DrawAlignmentSheets(front, back, printer, request.Card, ShiftsOf(style));
    alignment = front.Pages() + back.Pages();
    count = alignment.size();
    page = [&alignment](qsizetype i) { return alignment[i]; };
  } else {
    // The pages of a run are recorded as they are written, one at a time: 1,000 names are
    // 334 sheets.
    const int sides = run.HasBack() ? 2 : 1;
    count = qsizetype(sheets) * sides;
    // The run and the paper outlive the writing; the count of sides ends with this block.
    page = [&run, &printer, sides](qsizetype i) {
      const TSheetSide side = i % sides == 0 ? TSheetSide::Front : TSheetSide::Back;
      return run.Page(printer, TPlanPage{int(i / sides), side});
    };
  }
  if (request.Format == TExportFormat::Pdf)
    WritePdf(request.Output, count, page);
  else
    WritePngs(ExportOutputs(request, sheets).mid(0, count), page, request.Dpi);
}
