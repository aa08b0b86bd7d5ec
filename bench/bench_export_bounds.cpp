// SPDX-License-Identifier: GPL-3.0-or-later
// An export of preset 3 (both pages drawn, then written as a PDF in memory) whose cost the
// page bounds, not the input: with a 1 × 4000 or 4000 × 1 background picture, and with a
// 3 MB header text, each against the export with the default settings. Goals: each at most
// 1.5 times the default export; the picture exports at most 60 MiB at their peak. The peak
// counter is the process's, so run one benchmark per process for it, for example
//   bench_export_bounds --benchmark_filter=ThinPicture/1/4000
#include "layouts/UStempoCartInfo.h"
#include "render/TPageDocument.h"
#include "render/UPageRenderers.h"
#include "render/UPictures.h"
#include "settings/TSettings.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TSettings Settings() {
  return TSettings(
      TSettings::TEnvironment{u"/nonexistent/StempoCards.ini"_s, QStringList(), QString()});
}

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

void Export(benchmark::State &state, const TSettings &settings) {
  const TStempoCartInfo card = PresetTable()[2];
  for (auto _ : state) {
    TFixedPaperSource printer;
    TPageDocument front;
    TPageDocument back;
    front.UsePrinterOptions = true;
    back.UsePrinterOptions = true;
    RedrawPages(front, back, printer, card, settings);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(297, 210), QPageSize::Millimeter),
                                     QPageLayout::Portrait, QMarginsF()));
    if (!PaintPages(writer, front.Pages() + back.Pages()))
      state.SkipWithError("the PDF was not written");
    benchmark::DoNotOptimize(buffer.data().constData());
  }
  state.counters["peak_MiB"] = PeakMiB();
}

void BM_ExportDefault(benchmark::State &state) {
  Export(state, Settings());
}
BENCHMARK(BM_ExportDefault)->Unit(benchmark::kMillisecond);

// A picture as the settings keep it: loaded and faded at 20 %.
void BM_ExportThinPicture(benchmark::State &state) {
  QImage picture(int(state.range(0)), int(state.range(1)), QImage::Format_ARGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      picture.setPixel(x, y, qRgb(x % 256, y % 256, 128));
  ApplyOpacity(picture, 51);
  TSettings settings = Settings();
  settings.BackgroundBitmap = picture;
  Export(state, settings);
}
BENCHMARK(BM_ExportThinPicture)->Args({1, 4000})->Args({4000, 1})->Unit(benchmark::kMillisecond);

void BM_ExportHugeHeader(benchmark::State &state) {
  TSettings settings = Settings();
  const QString line = u"Stempo Card of the school year, name and class "_s;
  QString text;
  while (text.size() < (3 << 20))
    text += line;
  settings.HeaderText = {text};
  Export(state, settings);
}
BENCHMARK(BM_ExportHugeHeader)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
