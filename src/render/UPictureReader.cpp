// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/UPictureReader.h"

#include "i18n/UTranslate.h"
#include "render/UPngSilent.h"
#include "util/UErrors.h"
#include "util/UFileAccess.h"
#include "util/UUtils.h"

#include <png.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSysInfo>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <csetjmp>
#include <exception>
#include <new>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

enum class TPictureKind { Bmp, Png, Jpeg, Ignored, Unknown };

TPictureKind KindFromExtension(const QString &extension) {
  const auto is = [&extension](const char *name) {
    return extension.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
  };
  if (is("bmp"))
    return TPictureKind::Bmp;
  if (is("png"))
    return TPictureKind::Png;
  if (is("jpg") || is("jpeg"))
    return TPictureKind::Jpeg;
  // Kinds a user may have picked in older versions; they never give a background.
  for (const char *name : {"ico", "wmf", "emf", "tif", "tiff"})
    if (is(name))
      return TPictureKind::Ignored;
  return TPictureKind::Unknown;
}

// QImageReader's allocation limit is process-wide; ours holds only while we read.
class TAllocationLimitGuard {
public:
  explicit TAllocationLimitGuard(int megabytes)
      : Saved(QImageReader::allocationLimit()) {
    QImageReader::setAllocationLimit(megabytes);
  }
  ~TAllocationLimitGuard() { QImageReader::setAllocationLimit(Saved); }
  TAllocationLimitGuard(const TAllocationLimitGuard &) = delete;
  TAllocationLimitGuard &operator=(const TAllocationLimitGuard &) = delete;

private:
  int Saved;
};

// What the decoder may allocate for this picture: the 32-bit bitmap we keep, or
// more when the reader decodes into a deeper format first.
int ReaderLimitMegabytes(QImageReader &reader, QSize size) {
  if (!size.isValid())
    return int((PicturePixelLimit * 4 + (1 << 20) - 1) >> 20);
  qint64 bytes = qint64(size.width()) * 4 * size.height();
  const QImage::Format format = reader.imageFormat();
  if (format != QImage::Format_Invalid) {
    const qint64 bits = QImage::toPixelFormat(format).bitsPerPixel();
    bytes = std::max(bytes, (qint64(size.width()) * bits + 31) / 32 * 4 * size.height());
  }
  return int(std::max<qint64>(1, (bytes + (1 << 20) - 1) >> 20));
}

// A picture file may go on past its picture with anything, gigabytes of it, and neither
// our checks nor a decoder should go through that: a file is read only as far as a picture
// of its declared size can reach. Before the size is known that is its metadata (ICC
// profile, EXIF with its thumbnail, text), which this allows for.
constexpr qint64 MetadataAllowance = qint64(16) << 20;

// The most that the pixels of a JPEG or PNG of the given size take in the file. A JPEG at
// quality 100 without colour subsampling stores random noise in 3 bytes a pixel, progressive
// or not, and in 4 as CMYK; twice that leaves room for any encoder. A PNG's worst is 16-bit
// RGBA, 8 bytes a pixel that deflate cannot shrink and adds little to, with a filter byte at
// the start of each row of up to seven interlace passes.
qint64 PixelDataLimit(TPictureKind kind, QSize size) {
  const qint64 pixels = qint64(size.width()) * size.height();
  if (kind == TPictureKind::Png)
    return pixels * 9 + qint64(size.height()) * 8;
  return pixels * 8;
}

// A file seen only up to a limit: past it the file reads as ended. Unbuffered, so that
// every read and seek goes straight to the file at the position asked for.
class TPictureDevice final : public QIODevice {
public:
  TPictureDevice(QFile &file, qint64 limit)
      : File(file)
      , Limit(limit) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }
  void SetLimit(qint64 limit) { Limit = limit; }
  bool isSequential() const override { return false; }
  qint64 size() const override { return std::min(File.size(), Limit); }
  bool seek(qint64 position) override { return QIODevice::seek(position) && File.seek(position); }

protected:
  qint64 readData(char *data, qint64 maxSize) override {
    const qint64 left = Limit - File.pos();
    return left <= 0 ? 0 : File.read(data, std::min(maxSize, left));
  }
  qint64 writeData(const char *, qint64) override { return -1; }

private:
  QFile &File;
  qint64 Limit;
};

// The bytes of a device one at a time, read in large pieces.
class TByteStream {
public:
  explicit TByteStream(QIODevice &device)
      : Device(device)
      , Buffer(1 << 16) {}
  bool Next(uchar &byte) {
    if (At == Filled) {
      At = 0;
      Filled = std::max<qint64>(0, Device.read(Buffer.data(), qint64(Buffer.size())));
      if (Filled == 0)
        return false;
    }
    byte = uchar(Buffer[size_t(At++)]);
    return true;
  }
  // Passes over count bytes; those not yet read are sought past, not read.
  bool Skip(qint64 count) {
    if (count <= Filled - At) {
      At += count;
      return true;
    }
    const qint64 target = Device.pos() + count - (Filled - At);
    At = Filled = 0;
    return target <= Device.size() && Device.seek(target);
  }

private:
  QIODevice &Device;
  std::vector<char> Buffer;
  qint64 At = 0;
  qint64 Filled = 0;
};

// The parts of a BMP header that the completeness check and the alpha bytes need.
struct TBmpLayout {
  qint32 Width = 0;
  qint32 Height = 0; // negative: rows stored top down
  quint16 BitCount = 0;
  quint32 Compression = 0;
  qint64 DataStart = 0;
};

enum : quint32 { BmpRgb = 0, BmpRle8 = 1, BmpRle4 = 2, BmpBitFields = 3 };

// None when the header is one the image reader judges alone (it reports those).
std::optional<TBmpLayout> ReadBmpLayout(QIODevice &file) {
  std::array<uchar, 54> header{};
  if (!file.seek(0) || file.read(reinterpret_cast<char *>(header.data()), 54) < 26)
    return std::nullopt;
  if (header[0] != 'B' || header[1] != 'M')
    return std::nullopt;
  const auto u16 = [&header](int at) { return qFromLittleEndian<quint16>(header.data() + at); };
  const auto u32 = [&header](int at) { return qFromLittleEndian<quint32>(header.data() + at); };
  const quint32 offBits = u32(10);
  const quint32 infoSize = u32(14);
  TBmpLayout layout;
  quint32 colorsUsed = 0;
  qint64 paletteEntry = 4;
  if (infoSize == 12) {
    layout.Width = qint16(u16(18));
    layout.Height = qint16(u16(20));
    layout.BitCount = u16(24);
    paletteEntry = 3;
  } else if (infoSize >= 40 && infoSize <= 124) {
    layout.Width = qint32(u32(18));
    layout.Height = qint32(u32(22));
    layout.BitCount = u16(28);
    layout.Compression = u32(30);
    colorsUsed = u32(46);
  } else {
    return std::nullopt;
  }
  if (layout.Width <= 0 || layout.Height == 0 || layout.Height == INT32_MIN || colorsUsed > 256 ||
      layout.Compression > BmpBitFields)
    return std::nullopt;
  // Where the reader starts reading pixels when the stored offset is too small.
  qint64 minimum = 14 + qint64(infoSize);
  if (infoSize == 40 && layout.Compression == BmpBitFields)
    minimum += 12;
  if (layout.BitCount <= 8)
    minimum += (colorsUsed ? colorsUsed : (1u << layout.BitCount)) * paletteEntry;
  layout.DataStart = std::max<qint64>(offBits, minimum);
  return layout;
}

// Where a BMP's pixels end at the latest: uncompressed rows are all one length; run-length
// coded ones take at most two bytes a pixel (runs of one) and an end-of-line code each.
qint64 BmpEnd(const TBmpLayout &layout) {
  const qint64 rows = std::abs(qint64(layout.Height));
  if (layout.Compression == BmpRle8 || layout.Compression == BmpRle4)
    return layout.DataStart + rows * (qint64(layout.Width) * 2 + 4) + 2;
  return layout.DataStart + (qint64(layout.Width) * layout.BitCount + 31) / 32 * 4 * rows;
}

// True when the run-length coded rows reach their end marker or the last row
// before the file ends.
bool RleComplete(QIODevice &file, const TBmpLayout &layout) {
  if (!file.seek(layout.DataStart))
    return false;
  const qint64 rows = std::abs(qint64(layout.Height));
  TByteStream in(file);
  qint64 y = 0;
  uchar count = 0, code = 0;
  while (y < rows) {
    if (!in.Next(count) || !in.Next(code))
      return false;
    if (count != 0)
      continue; // a run: count pixels of one value
    if (code == 1)
      return true; // end of bitmap
    if (code == 0) {
      ++y; // end of line
    } else if (code == 2) {
      uchar dx = 0, dy = 0;
      if (!in.Next(dx) || !in.Next(dy))
        return false;
      y = std::min(y + dy, rows - 1);
    } else {
      // Absolute mode: code pixels stored as they are, padded to whole words.
      qint64 bytes = layout.Compression == BmpRle8 ? code : (code + 1) / 2;
      if (!in.Skip(bytes + (bytes & 1)))
        return false;
    }
  }
  return true;
}

// The image reader accepts a BMP cut short and hands back rows it never filled.
bool BmpComplete(QIODevice &file, const TBmpLayout &layout) {
  switch (layout.Compression) {
  case BmpRle8:
  case BmpRle4:
    return RleComplete(file, layout);
  default:
    return file.size() >= BmpEnd(layout);
  }
}

// A 32-bit BMP keeps the fourth byte of every stored pixel as its alpha, also
// where the image reader treats that byte as unused and reports opaque pixels.
bool CopyBmpAlpha(QIODevice &file, const TBmpLayout &layout, TBitmap32 &bitmap) {
  const qint64 rows = std::abs(qint64(layout.Height));
  const qsizetype rowBytes = qsizetype(layout.Width) * 4;
  if (bitmap.width() != layout.Width || bitmap.height() != rows || !file.seek(layout.DataStart))
    return false;
  std::vector<char> row(static_cast<size_t>(rowBytes), 0);
  for (qint64 stored = 0; stored < rows; ++stored) {
    if (file.read(row.data(), rowBytes) != rowBytes)
      return false;
    const int y = int(layout.Height > 0 ? rows - 1 - stored : stored);
    auto *pixels = reinterpret_cast<quint32 *>(bitmap.scanLine(y));
    for (qsizetype x = 0; x < layout.Width; ++x)
      pixels[x] = (pixels[x] & 0x00FFFFFFu) | (quint32(uchar(row[size_t(x * 4 + 3)])) << 24);
  }
  return true;
}

// A JPEG whose data stops early still decodes (the rest comes out grey); a complete one
// reaches its end-of-image marker after a scan. The file is followed from its start,
// segment by segment, so that what lies past the end of the picture is never read; stray
// bytes between segments are passed over as the decoder passes over them.
bool JpegComplete(QIODevice &file) {
  if (!file.seek(0))
    return false;
  TByteStream in(file);
  uchar byte = 0;
  if (!in.Next(byte) || byte != 0xFF || !in.Next(byte) || byte != 0xD8)
    return false;
  bool scanned = false;
  bool inScan = false;
  for (;;) {
    if (!in.Next(byte))
      return false;
    if (byte != 0xFF)
      continue;
    do {
      if (!in.Next(byte))
        return false;
    } while (byte == 0xFF);
    // Within a scan, 0xFF 0x00 is a data byte and the restart markers belong to the scan.
    const bool restart = byte >= 0xD0 && byte <= 0xD7;
    if (byte == 0x00 || (inScan && restart))
      continue;
    inScan = false;
    if (byte == 0xD9)
      return scanned;
    if (restart || byte == 0x01 || byte == 0xD8)
      continue; // markers without a length
    uchar high = 0, low = 0;
    if (!in.Next(high) || !in.Next(low))
      return false;
    const int length = high << 8 | low;
    if (length < 2 || !in.Skip(length - 2))
      return false;
    if (byte == 0xDA)
      scanned = inScan = true;
  }
}

void PngRead(png_structp png, png_bytep data, size_t length) {
  auto *device = static_cast<QIODevice *>(png_get_io_ptr(png));
  if (device->read(reinterpret_cast<char *>(data), qint64(length)) != qint64(length))
    png_error(png, "short read");
}

// One PNG being decoded. A libpng failure leaves by longjmp, which skips destructors: the
// functions that call libpng hold nothing that needs one, and what does lives here.
struct TPngReader {
  explicit TPngReader(QIODevice &device) {
    Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFailed, PngWarned);
    if (!Png)
      throw std::bad_alloc();
    Info = png_create_info_struct(Png);
    if (!Info) {
      png_destroy_read_struct(&Png, nullptr, nullptr);
      throw std::bad_alloc();
    }
    png_set_read_fn(Png, &device, PngRead);
  }
  ~TPngReader() { png_destroy_read_struct(&Png, &Info, nullptr); }
  TPngReader(const TPngReader &) = delete;
  TPngReader &operator=(const TPngReader &) = delete;

  png_structp Png = nullptr;
  png_infop Info = nullptr;
};

// Reads up to the pixels and sets libpng to deliver every kind of PNG as the image reader
// did: 8-bit pixels in QImage::Format_ARGB32's memory order, straight alpha, no gamma or
// colour conversion, 16-bit channels rounded to 8 bits. False for a file that is no PNG.
bool ReadPngHeader(TPngReader &reader, QSize &size) {
  if (setjmp(png_jmpbuf(reader.Png)))
    return false;
  // Our pixel limit decides, with its own message; libpng's own stops at a million columns.
  png_set_user_limits(reader.Png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_read_info(reader.Png, reader.Info);
  const bool alpha = (png_get_color_type(reader.Png, reader.Info) & PNG_COLOR_MASK_ALPHA) ||
                     png_get_valid(reader.Png, reader.Info, PNG_INFO_tRNS);
  const bool little = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
  png_set_expand(reader.Png);
  png_set_scale_16(reader.Png);
  png_set_gray_to_rgb(reader.Png);
  if (little)
    png_set_bgr(reader.Png);
  if (!alpha)
    png_set_filler(reader.Png, 0xFF, little ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
  else if (!little)
    png_set_swap_alpha(reader.Png);
  png_set_interlace_handling(reader.Png);
  png_read_update_info(reader.Png, reader.Info);
  size = QSize(int(png_get_image_width(reader.Png, reader.Info)),
               int(png_get_image_height(reader.Png, reader.Info)));
  return png_get_rowbytes(reader.Png, reader.Info) == size_t(size.width()) * 4;
}

// The pixels into rows, then the rest of the file up to its end chunk, checked.
bool ReadPngRows(TPngReader &reader, png_bytepp rows) {
  if (setjmp(png_jmpbuf(reader.Png)))
    return false;
  png_read_image(reader.Png, rows);
  png_read_end(reader.Png, nullptr);
  return true;
}

// Opaque pictures. Qt's conversion from RGB32 already sets every alpha byte to
// 255, which saves the second pass of SetAlpha for most pictures.
TBitmap32 OpaqueBitmap(QImage image) {
  if (image.format() == QImage::Format_RGB32)
    return std::move(image).convertToFormat(QImage::Format_ARGB32);
  SetAlpha(image, 255);
  return image;
}

QString TooLargeText(QSize size) {
  return FormatText(
      Translate(
          u"The picture is too large (%d × %d pixels); use a picture of at most 24 megapixels."_s),
      {QString::number(size.width()), QString::number(size.height())});
}

bool OverPixelLimit(QSize size) {
  return size.isValid() && qint64(size.width()) * size.height() > PicturePixelLimit;
}

QString UnreadableText(const QString &fileName) {
  return FormatText(Translate(u"The picture file %s is damaged or is not "
                              "the kind of picture its extension names."_s),
                    {QDir::toNativeSeparators(fileName)});
}

// PNG goes to libpng directly, which reports to us alone, never on the terminal.
std::optional<TBitmap32> LoadPng(TPictureDevice &device, const QString &fileName,
                                 const TShowMessage &report) {
  TPngReader reader(device);
  QSize size;
  if (!ReadPngHeader(reader, size)) {
    report(UnreadableText(fileName));
    return std::nullopt;
  }
  if (OverPixelLimit(size)) {
    report(TooLargeText(size));
    return std::nullopt;
  }
  device.SetLimit(MetadataAllowance + PixelDataLimit(TPictureKind::Png, size));
  TBitmap32 bitmap(size, QImage::Format_ARGB32);
  if (bitmap.isNull()) {
    report(Translate(u"There is not enough memory for the picture."_s));
    return std::nullopt;
  }
  std::vector<png_bytep> rows(static_cast<size_t>(size.height()));
  for (int y = 0; y < size.height(); ++y)
    rows[size_t(y)] = bitmap.scanLine(y);
  if (!ReadPngRows(reader, rows.data())) {
    report(UnreadableText(fileName));
    return std::nullopt;
  }
  return bitmap;
}

std::optional<TBitmap32> LoadPicture(const QString &fileName, TPictureKind kind,
                                     const TShowMessage &report) {
  const auto fail = [&report](const QString &message) -> std::optional<TBitmap32> {
    report(message);
    return std::nullopt;
  };
  const QString incomplete = Translate(u"The picture file is damaged or incomplete."_s);
  // The reader and the checks below each have their own handle on the file, so that
  // neither moves the other's position.
  QFile readerFile;
  QFile file;
  if (!OpenRegularFile(readerFile, fileName) || !OpenRegularFile(file, fileName))
    return fail(Translate(u"The picture file cannot be read."_s));
  TPictureDevice readerDevice(readerFile, MetadataAllowance);
  TPictureDevice device(file, MetadataAllowance);
  if (kind == TPictureKind::Png)
    return LoadPng(readerDevice, fileName, report);

  QImageReader reader(&readerDevice, kind == TPictureKind::Bmp ? "bmp" : "jpeg");
  reader.setDecideFormatFromContent(false);
  reader.setAutoDetectImageFormat(false);
  // As a photo viewer shows it: a camera stores a portrait photo as it was taken and says
  // in its EXIF data how to turn it.
  reader.setAutoTransform(true);

  // Ask for the size first: past the reader's allocation limit read() fails with
  // the same message as for a damaged file, and we must never get near a
  // multi-gigabyte allocation for a small file that declares a huge picture. The
  // BMP reader reports a negative height for rows stored top down and no size
  // at all for some large pictures, so a BMP's size comes from its header.
  std::optional<TBmpLayout> bmp;
  if (kind == TPictureKind::Bmp)
    bmp = ReadBmpLayout(device);
  QSize size = bmp ? QSize(bmp->Width, int(std::abs(qint64(bmp->Height)))) : reader.size();
  if (OverPixelLimit(size)) {
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
      size.transpose();
    return fail(TooLargeText(size));
  }
  if (size.isValid()) {
    const qint64 limit = bmp ? BmpEnd(*bmp) : MetadataAllowance + PixelDataLimit(kind, size);
    readerDevice.SetLimit(limit);
    device.SetLimit(limit);
  }
  if (bmp && !BmpComplete(device, *bmp))
    return fail(incomplete);
  if (kind == TPictureKind::Jpeg && size.isValid() && !JpegComplete(device))
    return fail(incomplete);

  QImage image;
  {
    const TAllocationLimitGuard limit(ReaderLimitMegabytes(reader, size));
    image = reader.read();
  }
  if (image.isNull())
    return fail(UnreadableText(fileName));

  TBitmap32 bitmap;
  if (bmp && bmp->BitCount == 32) {
    bitmap = std::move(image).convertToFormat(QImage::Format_ARGB32);
    if (!bitmap.isNull() && !CopyBmpAlpha(device, *bmp, bitmap))
      return fail(incomplete);
  } else {
    bitmap = OpaqueBitmap(std::move(image));
  }
  if (bitmap.isNull())
    return fail(Translate(u"There is not enough memory for the picture."_s));
  return bitmap;
}

} // namespace

std::optional<TBitmap32> LoadPictureAsBitmap(const QString &fileName, bool showErrors,
                                             const TShowMessage &showMessage) {
  if (!IsExistingFile(fileName))
    return std::nullopt;
  const auto report = [&](const QString &message) {
    if (showErrors && showMessage)
      showMessage(message);
  };
  try {
    const QString extension = QFileInfo(fileName).suffix();
    const TPictureKind kind = KindFromExtension(extension);
    if (kind == TPictureKind::Ignored)
      return std::nullopt;
    if (kind == TPictureKind::Unknown) {
      report(FormatText(Translate(u"Unknown picture file extension (.%s)"_s), {extension}));
      return std::nullopt;
    }
    return LoadPicture(fileName, kind, report);
  } catch (const std::bad_alloc &) {
    report(Translate(u"There is not enough memory for the picture."_s));
  } catch (const std::exception &error) {
    report(ExceptionText(error));
  }
  return std::nullopt;
}
