// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog's picture preview for a 24-megapixel photo: every move of the
// opacity track bar reloads, converts and fades the picture. Measured whole, and in
// its parts: the load, and the two ways to fade for a preview-sized view.
#include "BenchPhoto.h"
#include "render/UPictureReader.h"
#include "render/UPictures.h"
#include "settings/TSettings.h"
#include "windows/UfrmSettings.h"

#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QSize PreviewBox(350, 313);

QString JpegPath;

TBitmap32 LoadedPhoto() {
  auto bitmap = LoadPictureAsBitmap(JpegPath, false);
  return bitmap ? *bitmap : TBitmap32();
}

// What one change of the track bar costs in the dialog.
void BM_UpdatePreview(benchmark::State &state) {
  TfrmSettings dialog(GetSettings, nullptr, {});
  const auto *image = dialog.findChild<QLabel *>(u"Image1"_s);
  int opacity = 0;
  for (auto _ : state) {
    opacity = (opacity + 7) % 101;
    dialog.UpdatePreview(JpegPath, opacity);
    if (!image || image->pixmap().isNull()) {
      state.SkipWithError("no preview");
      break;
    }
  }
}
BENCHMARK(BM_UpdatePreview)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_Load(benchmark::State &state) {
  for (auto _ : state) {
    TBitmap32 bitmap = LoadedPhoto();
    benchmark::DoNotOptimize(bitmap.constBits());
  }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->MinTime(3);

// The preview's way: shrink the loaded picture to the preview, then fade that.
void BM_ShrinkThenFade(benchmark::State &state) {
  const TBitmap32 loaded = LoadedPhoto();
  for (auto _ : state) {
    QImage preview = PreviewImage(loaded, 127, PreviewBox);
    benchmark::DoNotOptimize(preview.constBits());
  }
}
BENCHMARK(BM_ShrinkThenFade)->Unit(benchmark::kMillisecond);

// The literal way: fade the whole picture, then shrink it for the view.
void BM_FadeThenShrink(benchmark::State &state) {
  const TBitmap32 loaded = LoadedPhoto();
  for (auto _ : state) {
    TBitmap32 whole = loaded.copy();
    ApplyOpacity(whole, 127);
    QImage preview = whole.scaled(PreviewBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(preview.constBits());
  }
}
BENCHMARK(BM_FadeThenShrink)->Unit(benchmark::kMillisecond);

// For comparison: decoding the JPEG straight at the preview's size, which the picture
// loader does not do.
void BM_ScaledJpegDecode(benchmark::State &state) {
  for (auto _ : state) {
    QImageReader reader(JpegPath);
    reader.setScaledSize(QSize(PhotoWidth, PhotoHeight).scaled(PreviewBox, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_ScaledJpegDecode)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  QTemporaryDir dir;
  if (!dir.isValid())
    return 1;
  JpegPath = dir.filePath(u"photo.jpg"_s);
  if (!MakePhoto().save(JpegPath, "jpeg", 90))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
