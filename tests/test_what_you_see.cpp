// SPDX-License-Identifier: GPL-3.0-or-later
// What the pane shows is what prints: the pane's own rendering of a page against the
// PDF of the same page rasterised by poppler at the same size, for every preset, with
// a photo of fine detail as the background.
#include "TestMain.h"
#include "TestSettings.h"
#include "TestTools.h"

#include "layouts/UStempoCartInfo.h"
#include "render/UPageRecord.h"
#include "render/UPageRenderers.h"
#include "render/UPaperSource.h"
#include "settings/TSettings.h"
#include "windows/TPrintPreview.h"

#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// A "photo" whose detail is finer than the pane's pixels: thin dark rows every third
// line under a soft gradient, and the word READ in strokes one pixel high. Dropping
// rows on the way down shows as bands and broken letters; averaging shows grey.
QImage FineDetailPhoto() {
  QImage photo(1200, 900, QImage::Format_RGB32);
  for (int y = 0; y < photo.height(); ++y)
    for (int x = 0; x < photo.width(); ++x) {
      const int base = 150 + (x * 80) / photo.width();
      const int value = y % 3 == 0 ? base / 4 : base;
      photo.setPixel(x, y, qRgb(value, value, std::min(255, value + 30)));
    }
  QPainter painter(&photo);
  QFont font(u"DejaVu Sans"_s);
  font.setPixelSize(400);
  painter.setFont(font);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawText(photo.rect(), Qt::AlignCenter, u"READ"_s);
  return photo;
}

// Mean of the absolute differences of the grey levels of 4 × 4 blocks: a block is
// what the eye sees of fine detail, and within it two rasterisers may place the ink
// of an antialiased edge or a hairline differently.
double BlockDifference(const QImage &a, const QImage &b) {
  constexpr int block = 4;
  const auto grey = [](const QImage &image, int left, int top) {
    int sum = 0;
    for (int y = top; y < top + block; ++y)
      for (int x = left; x < left + block; ++x)
        sum += qGray(image.pixel(x, y));
    return sum / double(block * block);
  };
  double total = 0;
  int blocks = 0;
  for (int y = 0; y + block <= a.height(); y += block)
    for (int x = 0; x + block <= a.width(); x += block, ++blocks)
      total += std::abs(grey(a, x, y) - grey(b, x, y));
  return blocks > 0 ? total / blocks : 0;
}

} // namespace

class TestWhatYouSee : public QObject {
  Q_OBJECT
  TSettingsFolder Work;
  std::unique_ptr<TSettings> Settings;

private Q_SLOTS:
  void initTestCase() {
    if (QStandardPaths::findExecutable(u"pdftoppm"_s).isEmpty())
      QSKIP("pdftoppm not installed (Debian package poppler-utils)");
    QVERIFY(Work.IsValid());
    const QString photo = Work.FilePath(u"photo.png"_s);
    QVERIFY(FineDetailPhoto().save(photo));
    Settings = std::make_unique<TSettings>(Work.Environment());
    Settings->Load();
    Settings->ImageName = photo;
    Settings->Opacity = 100;
    Settings->ReloadBackground();
    QVERIFY(!Settings->BackgroundBitmap.isNull());
  }

  void paneMatchesPdf_data() {
    QTest::addColumn<int>("preset");
    QTest::addColumn<QSize>("pane");
    for (int i = 0; i < PresetTable().size(); ++i)
      QTest::addRow("preset %d", i + 1) << i << QSize(393, 540);
    QTest::newRow("preset 1, larger pane") << 0 << QSize(700, 980);
  }
  void paneMatchesPdf() {
    QFETCH(int, preset);
    QFETCH(QSize, pane);
    TFixedPaperSource paper;
    TPrintPreview preview;
    preview.UsePrinterOptions = true;
    preview.resize(pane);
    DrawFrontPage(preview.Document(), paper, PresetTable().at(preset), *Settings);
    const QRect sheet = preview.SheetRect();
    QVERIFY(!sheet.isEmpty());
    const QImage shown = preview.grab().toImage().copy(sheet).convertToFormat(QImage::Format_RGB32);

    const QString pdf = Work.FilePath(u"page.pdf"_s);
    {
      QPdfWriter writer(pdf);
      const TPageRecord &page = preview.Pages().first();
      writer.setPageLayout(
          QPageLayout(QPageSize(QSizeF(page.Width / 10.0, page.Height / 10.0),
                                QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                      QPageLayout::Portrait, QMarginsF()));
      QVERIFY(PaintPages(writer, preview.Pages()));
    }
    QCOMPARE(
        RunTool(u"pdftoppm"_s,
                {u"-png"_s, u"-singlefile"_s, u"-scale-to-x"_s, QString::number(sheet.width()),
                 u"-scale-to-y"_s, QString::number(sheet.height()), pdf, Work.FilePath(u"page"_s)})
            .Status,
        0);
    const QImage printed =
        QImage(Work.FilePath(u"page.png"_s)).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(printed.size(), shown.size());
    const double difference = BlockDifference(shown, printed);
    // Measured: at most 9 grey levels, mostly the frames' hairlines, which poppler
    // widens to a whole pixel; a pane that drops picture rows is 15 to 29 off.
    QVERIFY2(difference < 11, qPrintable(u"mean difference %1"_s.arg(difference)));
  }
};

STEMPO_TEST_MAIN(TestWhatYouSee)
#include "test_what_you_see.moc"
