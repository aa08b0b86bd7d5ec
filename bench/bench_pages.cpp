// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing both pages of preset 3 (6 cards of 27 rows, double sided) into two page
// documents, without a picture and with a faded 24-megapixel photo as background;
// then replaying the recorded pages onto the devices they go to.
#include "BenchPhoto.h"
#include "layouts/UStempoCartInfo.h"
#include "render/TPageDocument.h"
#include "render/UCardRun.h"
#include "render/UPageRenderers.h"
#include "render/UPictures.h"
#include "settings/TSettings.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TSettings Settings() {
  return TSettings(
      TSettings::TEnvironment{u"/nonexistent/StempoCards.ini"_s, QStringList(), QString()});
}

QImage FadedPhoto() {
  QImage photo = MakePhoto().convertToFormat(QImage::Format_ARGB32);
  ApplyOpacity(photo, 51); // the default 20 %
  return photo;
}

void Redraw(benchmark::State &state, const TSettings &settings) {
  const TStempoCartInfo card = PresetTable()[2];
  TFixedPaperSource printer;
  TPageDocument front;
  TPageDocument back;
  front.UsePrinterOptions = true;
  back.UsePrinterOptions = true;
  for (auto _ : state) {
    RedrawPages(front, back, printer, card, settings);
    benchmark::DoNotOptimize(front.Pages().constData());
    benchmark::DoNotOptimize(back.Pages().constData());
  }
  if (front.PageCount() != 1 || back.PageCount() != 1)
    state.SkipWithError("the pages were not drawn");
}

void BM_RedrawPagesPreset3(benchmark::State &state) {
  Redraw(state, Settings());
}
BENCHMARK(BM_RedrawPagesPreset3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void BM_RedrawPagesPreset3WithPhoto(benchmark::State &state) {
  TSettings settings = Settings();
  settings.BackgroundBitmap = FadedPhoto();
  Redraw(state, settings);
}
BENCHMARK(BM_RedrawPagesPreset3WithPhoto)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

QList<TPageRecord> RecordedPages() {
  TFixedPaperSource printer;
  TPageDocument front;
  TPageDocument back;
  front.UsePrinterOptions = true;
  back.UsePrinterOptions = true;
  RedrawPages(front, back, printer, PresetTable()[2], Settings());
  return front.Pages() + back.Pages();
}

// Both pages into a PDF in memory, as the export writes them.
void BM_PaintPdfPreset3(benchmark::State &state) {
  const QList<TPageRecord> pages = RecordedPages();
  for (auto _ : state) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(297, 210), QPageSize::Millimeter),
                                     QPageLayout::Portrait, QMarginsF()));
    if (!PaintPages(writer, pages))
      state.SkipWithError("the PDF was not written");
    benchmark::DoNotOptimize(buffer.data().constData());
  }
}
BENCHMARK(BM_PaintPdfPreset3)->Unit(benchmark::kMillisecond);

// One sheet of a run of preset 3, recorded and written into a PDF in memory, as the export
// writes each sheet: without a class list, and the sheets of a class of 28 in turn (the
// run's header size is found at its first sheet and kept).
// The default settings, with a class of 28 when named.
TSettings ClassSettings(bool named) {
  TSettings settings = Settings();
  if (named)
    for (int i = 1; i <= 28; ++i)
      settings.ClassList.append(u"Pupil %1 van den Berg"_s.arg(i));
  return settings;
}

// One sheet of preset 3 per iteration, front and back, turning through the run's sheets;
// `write` gets the two pages.
template <typename TWrite> void RunSheets(benchmark::State &state, TWrite write) {
  const TSettings settings = ClassSettings(state.range(0) != 0);
  TCardRun run(PresetTable()[2], settings);
  TFixedPaperSource printer;
  int sheet = 0;
  for (auto _ : state) {
    write(QList<TPageRecord>{run.Page(printer, {sheet, TSheetSide::Front}),
                             run.Page(printer, {sheet, TSheetSide::Back})});
    sheet = (sheet + 1) % run.SheetCount();
  }
}

void BM_SheetPreset3(benchmark::State &state) {
  RunSheets(state, [&state](const QList<TPageRecord> &pages) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(297, 210), QPageSize::Millimeter),
                                     QPageLayout::Portrait, QMarginsF()));
    if (!PaintPages(writer, pages))
      state.SkipWithError("the PDF was not written");
    benchmark::DoNotOptimize(buffer.data().constData());
  });
}
BENCHMARK(BM_SheetPreset3)
    ->ArgName("names")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The same sheets recorded only: what the names cost before the PDF writer.
void BM_SheetRecordOnly(benchmark::State &state) {
  RunSheets(state,
            [](const QList<TPageRecord> &pages) { benchmark::DoNotOptimize(pages.constData()); });
}
BENCHMARK(BM_SheetRecordOnly)->ArgName("names")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The front page into a pane-sized sheet, what the preview pane caches.
void BM_PaintPanePreset3(benchmark::State &state) {
  const TPageRecord page = RecordedPages().first();
  QImage pane(382, 270, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    pane.fill(Qt::white);
    QPainter painter(&pane);
    painter.setRenderHint(QPainter::Antialiasing, true);
    PaintPage(painter, page, QRectF(0, 0, pane.width(), pane.height()));
    painter.end();
    benchmark::DoNotOptimize(pane.constBits());
  }
}
BENCHMARK(BM_PaintPanePreset3)->Unit(benchmark::kMillisecond);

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
