// SPDX-License-Identifier: GPL-3.0-or-later
// Fading and loading a 24-megapixel photo, the largest picture the program accepts.
// The loads are measured against a bare QImageReader::read() of the same file, and the
// photo followed by 10 GB of zeros (a sparse file) against the photo alone: the goal is the
// same time, since nothing past the picture is read.
#include "BenchPhoto.h"
#include "render/UPictureReader.h"
#include "render/UPictures.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Measures how fast a picture is faded, has its alpha set and is loaded, all at the same 24
// megapixels so the MP/s figures compare directly. main writes the photo into a temporary folder
// and fills these three paths before the benchmarks run, and the load benchmarks only read them.
// The two fade benchmarks need no file and make their input in memory.
QString JpegPath;
QString PngPath;
QString LongJpegPath;

// Fills all four channels with a scattered pattern, so alpha varies from pixel to pixel as well as
// colour. The unsigned factors make the products wrap modulo 2^32: x = 1, y = 0 gives 0x9E3779B1,
// a pixel with alpha 0x9E (158).
QImage MakeFadeInput() {
  QImage bitmap(PhotoWidth, PhotoHeight, QImage::Format_ARGB32);
  for (int y = 0; y < PhotoHeight; ++y) {
    auto *row = reinterpret_cast<quint32 *>(bitmap.scanLine(y));
    for (int x = 0; x < PhotoWidth; ++x)
      row[x] = quint32(x * 2654435761u) ^ quint32(y * 40503u);
  }
  return bitmap;
}

void SetMegapixelRate(benchmark::State &state) {
  // Each iteration counts as 6000 * 4000 / 1e6 = 24 megapixels, and kIsRate divides the total by
  // the measured time. Call it after the loop, when the iteration count is final.
  state.counters["MP/s"] = benchmark::Counter(
      double(state.iterations()) * PhotoWidth * PhotoHeight / 1e6, benchmark::Counter::kIsRate);
}

void BM_ApplyOpacity(benchmark::State &state) {
  // Made outside the loop so that building the input is not timed. The same bitmap goes through
  // every iteration, so each pass after the first works on the output of the one before.
  TBitmap32 bitmap = MakeFadeInput();
  for (auto _ : state) {
    ApplyOpacity(bitmap, 127);
    benchmark::DoNotOptimize(bitmap.constBits());
    benchmark::ClobberMemory();
  }
  SetMegapixelRate(state);
}
BENCHMARK(BM_ApplyOpacity)->Unit(benchmark::kMillisecond);

void BM_SetAlpha(benchmark::State &state) {
  TBitmap32 bitmap = MakeFadeInput();
  for (auto _ : state) {
    SetAlpha(bitmap, 255);
    benchmark::DoNotOptimize(bitmap.constBits());
    benchmark::ClobberMemory();
  }
  SetMegapixelRate(state);
}
BENCHMARK(BM_SetAlpha)->Unit(benchmark::kMillisecond);

void Load(benchmark::State &state, const QString &path) {
  for (auto _ : state) {
    auto bitmap = LoadPictureAsBitmap(
        path, true, [&state](const QString &message) { state.SkipWithError(qPrintable(message)); });
    if (!bitmap) {
      // SkipWithError does not leave the loop by itself, hence the break. The first message given
      // is the one kept, so a reason reported by the loader wins over this general one.
      state.SkipWithError("the picture did not load");
      break;
    }
    benchmark::DoNotOptimize(bitmap->constBits());
  }
  SetMegapixelRate(state);
}

void BareRead(benchmark::State &state, const QString &path, const char *format) {
  for (auto _ : state) {
    // A new reader per iteration, so opening the file is timed as it is in Load.
    QImageReader reader(path, format);
    const QImage image = reader.read();
    if (image.isNull()) {
      state.SkipWithError(qPrintable(reader.errorString()));
      break;
    }
    benchmark::DoNotOptimize(image.constBits());
  }
  SetMegapixelRate(state);
}

void BM_LoadJpeg(benchmark::State &state) {
  Load(state, JpegPath);
}
void BM_BareReadJpeg(benchmark::State &state) {
  BareRead(state, JpegPath, "jpeg");
}
void BM_LoadPng(benchmark::State &state) {
  Load(state, PngPath);
}
void BM_BareReadPng(benchmark::State &state) {
  BareRead(state, PngPath, "png");
}
void BM_LoadJpegFollowedByZeros(benchmark::State &state) {
  Load(state, LongJpegPath);
}
BENCHMARK(BM_LoadJpeg)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_BareReadJpeg)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_LoadPng)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_BareReadPng)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_LoadJpegFollowedByZeros)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  QTemporaryDir dir;
  if (!dir.isValid())
    return 1;
  JpegPath = dir.filePath(u"photo.jpg"_s);
  PngPath = dir.filePath(u"photo.png"_s);
  {
    // The block frees the photo, about 96 MB of pixels, before anything is measured.
    const QImage photo = MakePhoto();
    if (!photo.save(JpegPath, "jpeg", 90) || !photo.save(PngPath, "png"))
      return 1;
  }
  LongJpegPath = dir.filePath(u"long.jpg"_s);
  if (!QFile::copy(JpegPath, LongJpegPath))
    return 1;
  {
    QFile file(LongJpegPath);
    // The shift needs 64 bits, as 10 << 30 does not fit an int. Closing the file at the end of the
    // block comes before the first load.
    if (!file.resize(file.size() + (qint64(10) << 30)))
      return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
