// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/UExport.h"

#include "i18n/UTranslate.h"
#include "render/TPageDocument.h"
#include "render/UAlignmentSheet.h"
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

namespace {

QSize PngSize(const TPageRecord &page, int dpi) {
  return {qRound(page.Width * qreal(dpi) / page.UnitsPerInch),
          qRound(page.Height * qreal(dpi) / page.UnitsPerInch)};
}

QString NoMemoryText(QSize size) {
  return FormatText(Translate(QStringLiteral("Not enough memory for a picture of %d × %d pixels.")),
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
void CheckOutputs(const TExportRequest &request) {
  for (const QString &output : ExportOutputs(request)) {
    const QString shown = QDir::toNativeSeparators(output);
    if (IsSameFile(output, request.SettingsFile))
      throw TUserError(
          FormatText(Translate(QStringLiteral(
                         "The output file %s is the settings file in use; nothing was written.")),
                     {shown}));
    if (IsSameFile(output, request.BackgroundPicture))
      throw TUserError(FormatText(
          Translate(QStringLiteral(
              "The output file %s is the background picture of the settings; nothing was "
              "written.")),
          {shown}));
    if (IsSameFile(output, QCoreApplication::applicationFilePath()))
      throw TUserError(
          FormatText(Translate(QStringLiteral(
                         "The output file %s is the program itself; nothing was written.")),
                     {shown}));
  }
}

} // namespace

void WritePdf(const QString &fileName, const QList<TPageRecord> &pages) {
  const TPageRecord &first = pages.first();
  TFileReplacement replacement;
  QIODevice &device = replacement.Add(fileName);
  {
    QPdfWriter writer(&device);
    writer.setCreator(QStringLiteral("StempoCards"));
    const QPageSize paper(QSizeF(first.Width / 10.0, first.Height / 10.0), QPageSize::Millimeter,
                          QString(), QPageSize::ExactMatch);
    writer.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF()));
    if (!PaintPages(writer, pages))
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

void WritePngs(const QString &fileName, const QList<TPageRecord> &pages, int dpi) {
  // Both names are checked before a page is drawn, and both files are written in full
  // before either takes its name.
  TFileReplacement replacement;
  QStringList names{fileName};
  if (pages.size() > 1)
    names += BackPageFileName(fileName);
  replacement.Check(names);
  for (qsizetype i = 0; i < pages.size(); ++i) {
    const QString name = i == 0 ? fileName : BackPageFileName(fileName);
    if (!WritePng(replacement.Add(name), pages[i], dpi))
      replacement.ThrowWriteFailure(name);
  }
  replacement.Commit();
}

QString BackPageFileName(const QString &fileName) {
  const QFileInfo info(fileName);
  const QString suffix = info.suffix();
  if (suffix.isEmpty())
    return fileName + QStringLiteral("-back");
  const qsizetype dot = fileName.size() - suffix.size() - 1;
  return fileName.left(dot) + QStringLiteral("-back") + fileName.mid(dot);
}

std::optional<TExportFormat> ExportFormatOf(const QString &fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix == u"pdf")
    return TExportFormat::Pdf;
  if (suffix == u"png")
    return TExportFormat::Png;
  return std::nullopt;
}

QStringList ExportOutputs(const TExportRequest &request) {
  if (request.Format == TExportFormat::Pdf || request.Card.DoubleSided == 0)
    return {request.Output};
  return {request.Output, BackPageFileName(request.Output)};
}

void ExportPages(const TExportRequest &request, const TPageStyle &style) {
  CheckOutputs(request);
  const std::optional<QSize> paper = StandardPaperLoMetric(request.Paper);
  if (!paper)
    throw TUserError(
        FormatText(Translate(QStringLiteral("Unknown paper \"%s\"; use a standard name "
                                            "such as A4, A5, Letter or Legal.")),
                   {QPageSize::key(request.Paper)}));
  TFixedPaperSource printer(*paper);
  TPageDocument front;
  TPageDocument back;
  front.UsePrinterOptions = true;
  back.UsePrinterOptions = true;
  if (request.AlignmentSheet)
    DrawAlignmentSheets(front, back, printer, request.Card, ShiftsOf(style));
  else
    RedrawPages(front, back, printer, request.Card, style);
  const QList<TPageRecord> pages = front.Pages() + back.Pages();
  if (request.Format == TExportFormat::Pdf)
    WritePdf(request.Output, pages);
  else
    WritePngs(request.Output, pages, request.Dpi);
}
