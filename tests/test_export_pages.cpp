// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "TestMain.h"
#include "TestSettings.h"
#include "TestTools.h"
#include "layouts/UCustomLayoutArgument.h"
#include "layouts/UStempoCartInfo.h"
#include "render/TPageDocument.h"
#include "render/UAlignmentSheet.h"
#include "render/UExport.h"
#include "render/UPageRenderers.h"
#include "render/UPaperSource.h"
#include "util/UErrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// Both numbers index PresetTable(), and the tests lean on what stands there: this one must be
// landscape with a back page, the next portrait without one. If the table is reordered, the
// expected sizes and file counts below no longer hold.
constexpr int DoubleSidedPreset = 2; // landscape
constexpr int SingleSidedPreset = 4; // portrait

// Settings that do not depend on the machine's fonts or files.
TSettings TestSettings() {
  TSettings settings = MachineFreeSettings();
  settings.FrontMoveX = 30;
  settings.BackMoveY = -20;
  return settings;
}

// Gives the optional format as a word that the data rows can hold and a failed comparison can
// print. Whatever is not PDF reads as png, so a third format would need a branch of its own here.
QString FormatName(std::optional<TExportFormat> format) {
  if (!format)
    return u"none"_s;
  return *format == TExportFormat::Pdf ? u"pdf"_s : u"png"_s;
}

// The pages of the request drawn here, on their own, for what the files must show.
QList<TPageRecord> ExpectedPages(const TExportRequest &request, const TPageStyle &style) {
  TFixedPaperSource paper(*StandardPaperLoMetric(request.Paper));
  TPageDocument front;
  TPageDocument back;
  front.UsePrinterOptions = true;
  back.UsePrinterOptions = true;
  // An alignment sheet takes only the shifts from the style, while the cards are drawn from the
  // whole of it.
  if (request.AlignmentSheet)
    DrawAlignmentSheets(front, back, paper, request.Card, ShiftsOf(style));
  else
    RedrawPages(front, back, paper, request.Card, style);
  return front.Pages() + back.Pages();
}

} // namespace

// Checks what an export names, writes and refuses. The tests that write build a TExportRequest for
// a temporary folder of their own, call ExportPages and look at the files it left; pngFiles also
// compares them with pages drawn separately by ExpectedPages. Style is shared by all tests, so one
// that needs other settings changes a copy.
class TestExportPages : public QObject {
  Q_OBJECT

  TSettings Style = TestSettings();

private Q_SLOTS:
#ifdef Q_OS_UNIX
  // A class list of hundreds of one-card sheets goes to as many PNG files under a limit of
  // open files well below the usual 1,024 and below the count of files: each file is closed
  // once written, and all still take their names together at the end.
  void manyPngsStayUnderTheOpenFileLimit() {
    // Must stay well above the limit of 256 set below, or an export that kept each file open would
    // pass too.
    constexpr int Sheets = 600;
    rlimit before{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit lowered = before;
    // Only the soft limit goes down: a process without privileges could not raise a lowered hard
    // limit again. The minimum leaves a stricter limit alone: 1,024 becomes 256, but 100 stays
    // 100.
    lowered.rlim_cur = std::min<rlim_t>(before.rlim_cur, 256);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    // The limit holds for the whole process, and a failed check returns from the function early.
    // The guard puts the old limit back on that path too, so later tests do not run under the
    // lowered one.
    const auto restore = qScopeGuard([&before] { ::setrlimit(RLIMIT_NOFILE, &before); });
    QTemporaryDir dir;
    TSettings style = Style;
    for (int i = 1; i <= Sheets; ++i)
      style.ClassList.append(u"Pupil %1"_s.arg(i));
    TExportRequest request;
    request.Output = dir.filePath(u"cards.png"_s);
    request.Format = TExportFormat::Png;
    // One card to a sheet is what turns 600 names into 600 sheets. The optional is checked before
    // it is dereferenced.
    const std::optional<TStempoCartInfo> card = LayoutOfArgument(u"single-portrait,10,1,1"_s);
    QVERIFY(card);
    request.Card = *card;
    request.Dpi = MinExportDpi;
    // Checked before the export, so that a layout giving another number of sheets fails here and
    // not as a puzzling count of files.
    QCOMPARE(ExportSheetCount(request, style), Sheets);
    ExportPages(request, style);
    // Hidden files count as well: 600 pages and one forgotten temporary file with a leading dot
    // would make 601.
    const QStringList files =
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(files.size(), Sheets);
    for (const QString &name : ExportOutputs(request, Sheets))
      QVERIFY2(files.contains(QFileInfo(name).fileName()), qPrintable(name));
    // A name in the listing says nothing about the contents, so the last page is also decoded; a
    // damaged or empty file would give a null image.
    QVERIFY(!QImage(dir.filePath(u"cards-600.png"_s)).isNull());
  }
#endif

  // The word none stands for an empty optional, that is, a name from which no format can be told.
  void formatOf_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("format");
    QTest::newRow("pdf") << "cards.pdf"
                         << "pdf";
    QTest::newRow("png in capitals") << "/tmp/CARDS.PNG"
                                     << "png";
    QTest::newRow("the last extension counts") << "cards.png.pdf"
                                               << "pdf";
    QTest::newRow("another picture format") << "cards.jpg"
                                            << "none";
    QTest::newRow("no extension, only the word") << "pdf"
                                                 << "none";
    QTest::newRow("a folder named like a file") << "cards.pdf/"
                                                << "none";
  }
  void formatOf() {
    QFETCH(QString, name);
    QFETCH(QString, format);
    QCOMPARE(FormatName(ExportFormatOf(name)), format);
  }

  void outputs_data() {
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<int>("preset");
    QTest::addColumn<QStringList>("outputs");
    QTest::newRow("pdf, double-sided: one file")
        << true << DoubleSidedPreset << QStringList{u"/x/cards.pdf"_s};
    QTest::newRow("png, single-sided: no back file")
        << false << SingleSidedPreset << QStringList{u"/x/cards.png"_s};
    QTest::newRow("png, double-sided: the back page's file")
        << false << DoubleSidedPreset << QStringList{u"/x/cards.png"_s, u"/x/cards-back.png"_s};
  }
  // Only names are compared and ExportPages is not called, so the folder /x need not exist.
  void outputs() {
    QFETCH(bool, pdf);
    QFETCH(int, preset);
    QFETCH(QStringList, outputs);
    TExportRequest request;
    request.Format = pdf ? TExportFormat::Pdf : TExportFormat::Png;
    request.Output = pdf ? u"/x/cards.pdf"_s : u"/x/cards.png"_s;
    request.Card = PresetTable().at(preset);
    QCOMPARE(ExportOutputs(request), outputs);
  }

  // Each page in its file at the paper, orientation and resolution asked for, as the
  // renderers draw it.
  void pngFiles_data() {
    QTest::addColumn<int>("preset");
    QTest::addColumn<bool>("alignmentSheet");
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("back");
    // The sizes are the paper in inches times the resolution, rounded: A5 is 148 × 210 mm, so at
    // 40 dpi 148 / 25.4 × 40 = 233.07 gives 233 and 210 / 25.4 × 40 = 330.7 gives 331. A landscape
    // card swaps the two.
    QTest::newRow("single-sided cards, A5 portrait")
        << SingleSidedPreset << false << QPageSize::A5 << 40 << QSize(233, 331) << false;
    QTest::newRow("double-sided cards, A5 landscape")
        << DoubleSidedPreset << false << QPageSize::A5 << 40 << QSize(331, 233) << true;
    // Letter is 8.5 × 11 inches, so 30 dpi gives exactly 255 × 330, turned here to landscape.
    QTest::newRow("double-sided cards, Letter at 30 dpi")
        << DoubleSidedPreset << false << QPageSize::Letter << 30 << QSize(330, 255) << true;
    QTest::newRow("alignment sheet, double-sided")
        << DoubleSidedPreset << true << QPageSize::A5 << 40 << QSize(331, 233) << true;
    QTest::newRow("alignment sheet, single-sided")
        << SingleSidedPreset << true << QPageSize::A5 << 40 << QSize(233, 331) << false;
  }
  void pngFiles() {
    QFETCH(int, preset);
    QFETCH(bool, alignmentSheet);
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(int, dpi);
    QFETCH(QSize, size);
    QFETCH(bool, back);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TExportRequest request;
    request.Output = dir.filePath(u"cards.png"_s);
    request.Format = TExportFormat::Png;
    request.Card = PresetTable().at(preset);
    request.Paper = paper;
    request.Dpi = dpi;
    request.AlignmentSheet = alignmentSheet;
    ExportPages(request, Style);
    const QList<TPageRecord> expected = ExpectedPages(request, Style);
    // Settles the count before first() and last() are used: with a single page both would be the
    // front, and the comparison of the back would mean nothing.
    QCOMPARE(expected.size(), back ? 2 : 1);
    const QImage front(request.Output);
    QCOMPARE(front.size(), size);
    // Images in different pixel formats do not compare equal, and the PNG reader chooses its
    // format by the file, so the loaded picture is brought to RGB32 first.
    QCOMPARE(front.convertToFormat(QImage::Format_RGB32), RenderPng(expected.first(), dpi));
    const QString backName = dir.filePath(u"cards-back.png"_s);
    // Works both ways: the back page's file must exist for a double-sided card and must be absent
    // for a single-sided one.
    QCOMPARE(QFile::exists(backName), back);
    if (back) {
      const QImage backImage(backName);
      QCOMPARE(backImage.size(), size);
      QCOMPARE(backImage.convertToFormat(QImage::Format_RGB32), RenderPng(expected.last(), dpi));
      // The sides differ: the back is not the front written twice.
      QVERIFY(backImage != front);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), back ? 2 : 1);
  }

  void pdfFile_data() {
    QTest::addColumn<int>("preset");
    QTest::addColumn<bool>("alignmentSheet");
    QTest::addColumn<int>("pages");
    QTest::newRow("double-sided cards") << DoubleSidedPreset << false << 2;
    QTest::newRow("single-sided cards") << SingleSidedPreset << false << 1;
    QTest::newRow("alignment sheet, double-sided") << DoubleSidedPreset << true << 2;
    QTest::newRow("alignment sheet, single-sided") << SingleSidedPreset << true << 1;
  }
  void pdfFile() {
    QFETCH(int, preset);
    QFETCH(bool, alignmentSheet);
    QFETCH(int, pages);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Format, paper and resolution are left at the request's defaults, so this test also holds the
    // default format to PDF.
    TExportRequest request;
    request.Output = dir.filePath(u"cards.pdf"_s);
    request.Card = PresetTable().at(preset);
    request.AlignmentSheet = alignmentSheet;
    ExportPages(request, Style);
    const QByteArray pdf = ReadFile(request.Output);
    QVERIFY(pdf.startsWith("%PDF-"));
    QCOMPARE(PdfPageCount(pdf), pages);
    // Nothing else is written, not even a back page's file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"cards.pdf"_s});
  }

  // An output that is a file the pages are drawn from, or the program, is refused before
  // anything is written, also under another name of the same file and when only the back
  // page's file would be it.
  void refusedOutputs_data() {
    // The column kept names the file that must survive, linked reaches it through a hard link, and
    // backOnly lets just the back page's name collide with it. The message is what follows the
    // path in the error.
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("backOnly");
    QTest::addColumn<QString>("message");
    QTest::newRow("the settings file")
        << "settings" << false << false << "is the settings file in use; nothing was written.";
    QTest::newRow("the settings file by another name")
        << "settings" << true << false << "is the settings file in use; nothing was written.";
    QTest::newRow("the settings file as the back page's file")
        << "settings" << false << true << "is the settings file in use; nothing was written.";
    QTest::newRow("the background picture")
        << "picture" << false << false
        << "is the background picture of the settings; nothing was written.";
    QTest::newRow("the background picture as the back page's file")
        << "picture" << false << true
        << "is the background picture of the settings; nothing was written.";
    QTest::newRow("the program by another name")
        << "program" << true << false << "is the program itself; nothing was written.";
  }
  void refusedOutputs() {
    QFETCH(QString, kept);
    QFETCH(bool, linked);
    QFETCH(bool, backOnly);
    QFETCH(QString, message);
    // Beside the program, so that a link to it is on the same file system; the export
    // writes over the link, never over the program, should the check fail.
    QTemporaryDir dir(QCoreApplication::applicationDirPath() + u"/export-XXXXXX"_s);
    QVERIFY(dir.isValid());
    const QString settings = dir.filePath(u"StempoCards.ini"_s);
    const QString picture = dir.filePath(u"picture.png"_s);
    QVERIFY(WriteFile(settings, "[Settings]\nFrontMoveX=0\n"));
    QVERIFY(WriteFile(picture, "not really a picture"));
    QString target = kept == u"settings"  ? settings
                     : kept == u"picture" ? picture
                                          : QCoreApplication::applicationFilePath();
    // Read before any link or rename, as the reference for the check at the end. It must not be
    // empty, or a file emptied by the export would still compare equal.
    const QByteArray before = ReadFile(target);
    QVERIFY(!before.isEmpty());
    TExportRequest request;
    request.Format = TExportFormat::Png;
    // Only a double-sided card has a back page's file, which the backOnly rows need for their
    // collision.
    request.Card = PresetTable().at(DoubleSidedPreset);
    request.Dpi = MinExportDpi;
    request.SettingsFile = settings;
    request.BackgroundPicture = picture;
    // From here on, name is the path handed to the export and target the file that must survive;
    // in the linked rows they are two names of one file.
    QString name = target;
    if (linked) {
      name = dir.filePath(u"linked.png"_s);
      // A hard link has no target path to resolve, so comparing paths, even resolved ones, would
      // not find the match; the files themselves have to be compared.
      QVERIFY2(MakeHardLink(target, name), qPrintable(name));
    }
    request.Output = name;
    if (backOnly) {
      // The front's file is new: only the back page's name is the kept file.
      request.Output = dir.filePath(u"cards.png"_s);
      // The kept file moves to the back page's name, here cards-back.png, and the request has to
      // follow it, or it would point at a file that is gone. Rows with backOnly must keep to the
      // settings or the picture: with the program, this would rename the running test.
      QVERIFY(QFile::rename(target, BackPageFileName(request.Output)));
      target = BackPageFileName(request.Output);
      if (kept == u"settings")
        request.SettingsFile = target;
      else
        request.BackgroundPicture = target;
    }
    // Stays empty when nothing is thrown, so an export that goes through fails the comparison of
    // the message below.
    QString error;
    try {
      ExportPages(request, Style);
    } catch (const TUserError &e) {
      error = e.Message;
    }
    // The message names the output that collides, as the export knows it: the link's own name in
    // the linked rows, the back page's file in the backOnly rows.
    const QString shown = QDir::toNativeSeparators(backOnly ? target : name);
    QCOMPARE(error, u"The output file %1 %2"_s.arg(shown, message));
    QCOMPARE(ReadFile(target), before);
    // The front's file was free to write, so its absence shows that every output is checked before
    // the first page is written.
    if (backOnly)
      QVERIFY(!QFile::exists(request.Output));
    QVERIFY(!QFile::exists(BackPageFileName(name)));
  }

  void unknownPaperWritesNothing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TExportRequest request;
    request.Output = dir.filePath(u"cards.pdf"_s);
    request.Card = PresetTable().at(SingleSidedPreset);
    // Custom is a valid page size id without dimensions of its own, so it reaches the export as a
    // paper it cannot size.
    request.Paper = QPageSize::Custom;
    QString error;
    try {
      ExportPages(request, Style);
    } catch (const TUserError &e) {
      error = e.Message;
    }
    QVERIFY2(error.startsWith(u"Unknown paper \"Custom\""_s), qPrintable(error));
    QVERIFY(QDir(dir.path()).isEmpty());
  }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included after it; without that the program would not link.
STEMPO_TEST_MAIN(TestExportPages)
#include "test_export_pages.moc"
