// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/UCommandLine.h"

#include "i18n/UTranslate.h"
#include "layouts/UCustomLayoutArgument.h"
#include "layouts/UStempoCartInfo.h"
#include "render/TPageDocument.h"
#include "render/UPageRenderers.h"
#include "render/UPaperSource.h"
#include "settings/TSettings.h"
#include "shell/UPrintCommands.h"
#include "shell/UPrinterPaperSource.h"
#include "util/UErrors.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The help text of --dpi repeats these three numbers in words, so they change together. Both
// bounds are themselves accepted.
constexpr int DefaultDpi = 300;
constexpr int MinDpi = 10;
constexpr int MaxDpi = 1200;
// The print dialog's upper bound.
constexpr int MaxCopies = 999;

// The names that make the command line ours; anything else (Qt's own options
// such as -platform, or nothing at all) starts the window.
const QStringList OwnOptionNames = {
    QStringLiteral("export"),   QStringLiteral("layout"),  QStringLiteral("paper"),
    QStringLiteral("settings"), QStringLiteral("dpi"),     QStringLiteral("help"),
    QStringLiteral("help-all"), QStringLiteral("version"), QStringLiteral("h"),
    QStringLiteral("?"),        QStringLiteral("v"),       QStringLiteral("custom"),
    QStringLiteral("print"),    QStringLiteral("printer"), QStringLiteral("copies"),
    QStringLiteral("collate"),
};

// Takes off one or two dashes and everything from the first "=", so "--dpi=600" and "-dpi" both
// give "dpi". Case counts: "--Export" is not ours.
bool NamesOwnOption(const QString &argument) {
  if (!argument.startsWith(u'-'))
    return false;
  QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
  name = name.section(u'=', 0, 0);
  return OwnOptionNames.contains(name);
}

// The text goes out in the local 8-bit encoding and is flushed at once, so lines written to stdout
// and stderr keep the order of the calls.
void PrintLine(FILE *stream, const QString &text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

// Returns the exit status 1, so that a caller can report a failure and leave in one statement.
int Fail(const QString &message) {
  PrintLine(stderr, QStringLiteral("StempoCards: ") + message);
  return 1;
}

// Filled by RunCommandLine after its checks. Layout counts from 1 and is ignored when Custom is
// set; Dpi matters only when Pdf is false.
struct TExportRequest {
  QString Output;
  int Layout = 1;
  std::optional<TStempoCartInfo> Custom; // instead of the preset Layout
  QPageSize::PageSizeId Paper = QPageSize::A4;
  QString SettingsFile;
  int Dpi = DefaultDpi;
  bool Pdf = true;
};

// The list must not be empty: the first page gives the paper size set for the document.
void WritePdf(const QString &fileName, const QList<TPageRecord> &pages) {
  const TPageRecord &first = pages.first();
  // QSaveFile keeps the new contents apart from the target until commit, so a throw before that
  // leaves a file already of this name as it was.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly))
    throw TUserError(FormatText(Translate(QStringLiteral("Unable to write to %s")), {fileName}));
  {
    // The writer lives in a block of its own so that it is gone before commit closes the file it
    // writes to.
    QPdfWriter writer(&file);
    writer.setCreator(QStringLiteral("StempoCards"));
    // Page sizes are in tenths of a millimetre: 2100 × 2970 becomes 210 × 297 mm. ExactMatch keeps
    // a size close to a standard one from being replaced by it. Portrait below takes width and
    // height as they stand, so a landscape page is simply wider than it is high.
    const QPageSize paper(QSizeF(first.Width / 10.0, first.Height / 10.0), QPageSize::Millimeter,
                          QString(), QPageSize::ExactMatch);
    writer.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF()));
    if (!PaintPages(writer, pages))
      throw TUserError(FormatText(Translate(QStringLiteral("Unable to write to %s")), {fileName}));
  }
  if (!file.commit())
    throw TUserError(FormatText(Translate(QStringLiteral("Unable to write to %s")), {fileName}));
}

QImage RenderPng(const TPageRecord &page, int dpi) {
  // Turns page units into pixels: with 254 units per inch, a width of 2100 at 300 dpi is 2100 ×
  // 300 / 254 = 2480.3, so 2480 pixels. The qreal cast keeps the division from dropping the
  // fraction before qRound sees it.
  const int width = qRound(page.Width * qreal(dpi) / page.UnitsPerInch);
  const int height = qRound(page.Height * qreal(dpi) / page.UnitsPerInch);
  QImage image(width, height, QImage::Format_RGB32);
  // QImage reports a failed allocation by being null, not by throwing, and painting on a null
  // image would draw nothing.
  if (image.isNull())
    throw TUserError(Translate(QStringLiteral("Not enough memory for a picture of %1 × %2 pixels."))
                         .arg(width)
                         .arg(height));
  // The picture stores its resolution per metre, and an inch is 0.0254 m: 300 dpi gives 11811.
  // Without it, programs that print the picture could not tell its real size.
  const int dotsPerMeter = qRound(dpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  // A new QImage holds uninitialised memory, so the background has to be painted before the page.
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  // The target rectangle is the whole picture in pixels, so the page is fitted to the rounded size
  // worked out above.
  PaintPage(painter, page, QRectF(0, 0, width, height));
  painter.end();
  return image;
}

// The first page takes fileName and a later one the name from BackPageFileName, so the list may
// hold one front and one back page at most; a third page would claim the back page's name again.
void WritePngs(const QString &fileName, const QList<TPageRecord> &pages, int dpi) {
  // Every file is written in full before any of them takes its name, so a failure
  // leaves none behind.
  std::vector<std::unique_ptr<QSaveFile>> files;
  for (qsizetype i = 0; i < pages.size(); ++i) {
    const QString name = i == 0 ? fileName : BackPageFileName(fileName);
    auto file = std::make_unique<QSaveFile>(name);
    if (!file->open(QIODevice::WriteOnly))
      throw TUserError(FormatText(Translate(QStringLiteral("Unable to write to %s")), {name}));
    // The format is named because a device, unlike a file name, gives save no suffix to choose it
    // by.
    if (!RenderPng(pages[i], dpi).save(file.get(), "PNG"))
      throw TUserError(FormatText(Translate(QStringLiteral("Unable to write to %s")), {name}));
    // The file stays open and uncommitted in the list. If a later page throws, the list is
    // destroyed and its files are discarded.
    files.push_back(std::move(file));
  }
  QStringList committed;
  for (const auto &file : files) {
    // When the back page cannot take its name, the front page already has its own; it is removed
    // again, so that half a card is not left looking like a finished export.
    if (!file->commit()) {
      for (const QString &done : std::as_const(committed))
        QFile::remove(done);
      throw TUserError(
          FormatText(Translate(QStringLiteral("Unable to write to %s")), {file->fileName()}));
    }
    committed.append(file->fileName());
  }
}

// Runs a command-line job with the settings of settingsFile (or the window's file) loaded;
// any error ends it with its message on stderr and exit status 1.
int RunWithSettings(const QString &settingsFile, const QStringList &settingsArguments,
                    const std::function<void(const TSettings &)> &job) {
  try {
    TSettings::Environment environment;
    environment.IniPath = settingsFile;
    environment.Arguments = settingsArguments;
    // The environment has to be in place before GetSettings, which is called on the next line and
    // takes no file name itself.
    SetSettingsEnvironment(environment);
    job(GetSettings());
  } catch (const TUserError &error) {
    // FreeSettings runs before each of the three returns, so the settings do not outlive the job.
    // This handler stands first so that a TUserError is reported by its own Message and not
    // through what().
    FreeSettings();
    return Fail(error.Message);
  } catch (const std::exception &error) {
    FreeSettings();
    return Fail(QString::fromLocal8Bit(error.what()));
  }
  FreeSettings();
  return 0;
}

int Export(const TExportRequest &request, const QStringList &settingsArguments) {
  return RunWithSettings(request.SettingsFile, settingsArguments, [&](const TSettings &settings) {
    // Layout counts from 1 and the table from 0, so layout 1 is entry 0. RunCommandLine has
    // checked the number against the table's size, which at relies on.
    const TStempoCartInfo card =
        request.Custom ? *request.Custom : PresetTable().at(request.Layout - 1);
    // The size can be taken without a test because RunCommandLine turns down a paper for which
    // StandardPaperLoMetric gives none.
    TFixedPaperSource printer(*StandardPaperLoMetric(request.Paper));
    TPageDocument front;
    TPageDocument back;
    front.UsePrinterOptions = true;
    back.UsePrinterOptions = true;
    // Front and back are drawn together from the same card, paper and settings, before any output
    // file is opened.
    RedrawPages(front, back, printer, card, settings);
    // Front pages come first: WritePdf takes its paper size from the first page, and WritePngs
    // gives that page the plain file name.
    const QList<TPageRecord> pages = front.Pages() + back.Pages();
    if (request.Pdf)
      WritePdf(request.Output, pages);
    else
      WritePngs(request.Output, pages, request.Dpi);
  });
}

// Unlike TExportRequest this holds the finished card, whether preset or custom, so Print need not
// look at the preset table.
struct TPrintRequest {
  QString Printer;                            // empty: the default printer
  std::optional<QPageSize::PageSizeId> Paper; // none: the printer's own paper
  int Copies = 1;
  bool Collate = false;
  TStempoCartInfo Card;
  QString SettingsFile;
};

// The print dialog's part on the command line: its answer is given up front.
class TCommandLineAnswer : public TPrintDialogs {
public:
  TCommandLineAnswer(int copies, bool collate)
      : Copies(copies)
      , Collate(collate) {}
  // Accepts at once with the copies and collation given on the command line; the printer and the
  // other two arguments are not looked at.
  TPrintDialogAnswer ExecPrint(QPrinter &, int, bool) override { return {true, Copies, Collate}; }
  // Returns false and leaves the printer alone: its name and paper were set by Print beforehand.
  bool ExecPrinterSetup(QPrinter &) override { return false; }

private:
  int Copies;
  bool Collate;
};

// The window's print-all command without the window: the same jobs in the same
// order, with the same check after each one.
int Print(const TPrintRequest &request, const QStringList &settingsArguments) {
  // The printer is set up first, then its paper, then the pages are drawn to that paper, and only
  // then is anything printed. A throw on the way ends the job through RunWithSettings with status
  // 1.
  return RunWithSettings(request.SettingsFile, settingsArguments, [&](const TSettings &settings) {
    QPrinter printer(QPrinter::HighResolution);
    if (!request.Printer.isEmpty()) {
      // Qt keeps its default printer when given a name it does not know, which would
      // print on another printer than the one asked for.
      if (!QPrinterInfo::availablePrinterNames().contains(request.Printer))
        throw TUserError(
            Translate(QStringLiteral("There is no printer named \"%1\".")).arg(request.Printer));
      printer.setPrinterName(request.Printer);
    }
    // This follows the choice of the printer, so that UseQueuePaper is handed the printer asked
    // for and not the default one. A paper named on the command line goes before the queue's own.
    if (request.Paper)
      printer.setPageSize(QPageSize(*request.Paper));
    else
      UseQueuePaper(printer);
    TPrinterPaperSource paper(printer);
    TPageDocument front;
    TPageDocument back;
    front.UsePrinterOptions = true;
    back.UsePrinterOptions = true;
    RedrawPages(front, back, paper, request.Card, settings);
    // The callbacks refer to printer, paper, front and back, so those must outlive commands; being
    // declared earlier, they are destroyed later. The second callback draws both sides again with
    // the same card and settings. The answer object is handed over and belongs to commands.
    TPrintCommands commands([&printer]() -> QPrinter & { return printer; }, TPrintSide{&front, {}},
                            TPrintSide{&back, {}},
                            [&] { RedrawPages(front, back, paper, request.Card, settings); },
                            std::make_unique<TCommandLineAnswer>(request.Copies, request.Collate));
    commands.PrintAll();
  });
}

} // namespace

// Takes "-portable" and "/PORTABLE" alike, but not "--portable", where "-portable" is left after
// the first character. The size test also keeps front from being called on an empty text.
bool IsPortableSwitch(const QString &argument) {
  return argument.size() > 1 && (argument.front() == u'-' || argument.front() == u'/') &&
         argument.mid(1).compare(QStringLiteral("portable"), Qt::CaseInsensitive) == 0;
}

// Puts "-back" before the last suffix only: "a.b.png" becomes "a.b-back.png", while "cards"
// without a suffix becomes "cards-back".
QString BackPageFileName(const QString &fileName) {
  const QFileInfo info(fileName);
  const QString suffix = info.suffix();
  if (suffix.isEmpty())
    return fileName + QStringLiteral("-back");
  // The dot is found by counting back from the end: "out/cards.png" has 13 characters, so 13 - 3 -
  // 1 = 9 is its dot, and a dot in a folder name does no harm.
  const qsizetype dot = fileName.size() - suffix.size() - 1;
  return fileName.left(dot) + QStringLiteral("-back") + fileName.mid(dot);
}

// Gives no value when the command line is not ours, so that the caller goes on to the window;
// otherwise the job is done or refused here and the value is the exit status. Arguments are
// checked from the general to the particular, and Print or Export starts only after all the checks
// for it have passed.
std::optional<int> RunCommandLine(int &argc, char **argv) {
  bool namesOwnOption = false;
  // The raw arguments are searched before an application object exists, because a program may have
  // only one at a time and the window needs its own.
  for (int i = 1; i < argc && !namesOwnOption; ++i)
    namesOwnOption = NamesOwnOption(QString::fromLocal8Bit(argv[i]));
  if (!namesOwnOption)
    return std::nullopt;

  // No window and no display: the pages are drawn the same on any platform plugin.
  // The application object comes before the parsing all the same, so that messages
  // find their catalogue and the usage names the program.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The constructor picks the platform plugin, so the variable must be set before it. It also
  // takes Qt's own options out of the arguments, and the parser below therefore does not meet
  // them.
  QGuiApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("StempoCards"));
  QCoreApplication::setApplicationVersion(QStringLiteral(STEMPO_VERSION));
  const QStringList arguments = QCoreApplication::arguments().mid(1);
  // The parser would refuse the portable switch as an unknown option, or as a stray argument when
  // written with a slash. It is left out here only; the settings still get the full list in
  // arguments.
  QStringList ours;
  for (const QString &argument : arguments)
    if (!IsPortableSwitch(argument))
      ours.append(argument);

  QCommandLineParser parser;
  // Makes "-export" mean the same as "--export" instead of a row of one-letter options, in step
  // with NamesOwnOption, which accepts one dash as well.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(
      Translate(QStringLiteral("Stamp cards. With --export, writes the pages of a layout to a "
                               "PDF or PNG file without opening a window; with --print, prints "
                               "them without opening a window.")));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption exportOption(
      QStringLiteral("export"),
      Translate(QStringLiteral("Write the pages of the layout to FILE and quit: a .pdf gets the "
                               "front page and the back page as page 2, a .png the front page "
                               "and FILE-back.png the back page.")),
      QStringLiteral("FILE"));
  const QCommandLineOption layoutOption(
      QStringLiteral("layout"), Translate(QStringLiteral("Preset layout N, 1 to 10 (default 1).")),
      QStringLiteral("N"), QStringLiteral("1"));
  const QCommandLineOption paperOption(
      QStringLiteral("paper"),
      Translate(QStringLiteral(
          "Standard paper NAME such as A4, A5, Letter or Legal (default: A4 for --export, the "
          "printer's own paper for --print); the layout decides the orientation.")),
      QStringLiteral("NAME"), QStringLiteral("A4"));
  const QCommandLineOption settingsOption(
      QStringLiteral("settings"),
      Translate(QStringLiteral("Read the settings from FILE instead of the program's settings "
                               "file.")),
      QStringLiteral("FILE"));
  const QCommandLineOption dpiOption(
      QStringLiteral("dpi"),
      Translate(QStringLiteral("Resolution of PNG files in dots per inch, 10 to 1200 "
                               "(default 300).")),
      QStringLiteral("N"), QString::number(DefaultDpi));
  const QCommandLineOption customOption(
      QStringLiteral("custom"),
      // TRANSLATORS: SIDES and the print-sides names such as double-portrait stay as they are.
      Translate(QStringLiteral("A custom layout instead of a preset: SIDES (single-portrait, "
                               "single-landscape, double-portrait or double-landscape), stamps "
                               "per card, header rows and cards per sheet, as the custom layout "
                               "dialog offers them; for example double-landscape,10,2,1.")),
      QStringLiteral("SIDES,STAMPS,HEADER,CARDS"));
  const QCommandLineOption printOption(
      QStringLiteral("print"),
      Translate(QStringLiteral("Print the pages of the layout and quit, as \"Print Fore and "
                               "Backpage\" does: one print job per sheet.")));
  const QCommandLineOption printerOption(
      QStringLiteral("printer"),
      Translate(QStringLiteral("Print on printer NAME (default: the default printer).")),
      QStringLiteral("NAME"));
  const QCommandLineOption copiesOption(
      QStringLiteral("copies"), Translate(QStringLiteral("Print N copies, 1 to 999 (default 1).")),
      QStringLiteral("N"), QStringLiteral("1"));
  const QCommandLineOption collateOption(
      QStringLiteral("collate"),
      Translate(QStringLiteral("Print all front pages first, then all back pages.")));
  parser.addOptions({exportOption, layoutOption, paperOption, settingsOption, dpiOption,
                     customOption, printOption, printerOption, copiesOption, collateOption});

  // parse, unlike process, neither prints nor ends the program, so errors, help and version are
  // dealt with here and return a status. It skips the first entry as the program's name, which is
  // why that is put back in front of ours.
  if (!parser.parse(QStringList{QCoreApplication::arguments().value(0)} + ours))
    return Fail(parser.errorText());
  // Help and version come before the checks of combinations, so "--help --print --export a.pdf"
  // still shows the help. An option the parser does not know has failed already.
  if (parser.isSet(help)) {
    PrintLine(stdout, parser.helpText().trimmed());
    return 0;
  }
  if (parser.isSet(version)) {
    PrintLine(stdout, QStringLiteral("StempoCards ") + QStringLiteral(STEMPO_VERSION));
    return 0;
  }
  if (!parser.positionalArguments().isEmpty())
    return Fail(Translate(QStringLiteral("Unexpected argument: %1"))
                    .arg(parser.positionalArguments().first()));
  const bool printing = parser.isSet(printOption);
  if (printing && parser.isSet(exportOption))
    return Fail(Translate(QStringLiteral("--print and --export cannot be used together.")));
  // Options that would have no effect are refused instead of ignored, here and for --dpi below, so
  // that a forgotten --print does not pass unnoticed.
  if (!printing &&
      (parser.isSet(printerOption) || parser.isSet(copiesOption) || parser.isSet(collateOption)))
    return Fail(Translate(QStringLiteral("--printer, --copies and --collate need --print.")));
  if (printing && parser.isSet(dpiOption))
    return Fail(Translate(QStringLiteral("--dpi needs --export FILE.")));
  // Reached when one of our options is given but no job, as with "--layout 3" alone. From here on,
  // not printing means exporting.
  if (!printing && !parser.isSet(exportOption))
    return Fail(Translate(QStringLiteral("--layout, --paper, --settings and --dpi need --export "
                                         "FILE.")));

  bool ok = false;
  // Without the option this reads its default "1". Text that is not a number clears ok, and the
  // upper bound is the table's size, so layout - 1 is a valid index later.
  const int layout = parser.value(layoutOption).toInt(&ok);
  if (!ok || layout < 1 || layout > PresetTable().size())
    return Fail(Translate(QStringLiteral("--layout takes a number from 1 to %1, not \"%2\"."))
                    .arg(PresetTable().size())
                    .arg(parser.value(layoutOption)));

  std::optional<TStempoCartInfo> customCard;
  if (parser.isSet(customOption)) {
    // isSet is asked because the value of --layout is never missing: its default would look like a
    // conflict with each --custom.
    if (parser.isSet(layoutOption))
      return Fail(Translate(QStringLiteral("--layout and --custom cannot be used together.")));
    const TCustomLayoutArgument custom = ParseCustomLayout(parser.value(customOption));
    // Without a card the parsed argument carries the reason in Error, which is shown as it is.
    if (!custom.Card)
      return Fail(custom.Error);
    customCard = custom.Card;
  }

  QString settingsFile;
  if (parser.isSet(settingsOption)) {
    // The path is made absolute for the job, while the message below shows it as the user typed
    // it. isFile turns down a folder as well as a missing file.
    settingsFile = QFileInfo(parser.value(settingsOption)).absoluteFilePath();
    if (!QFileInfo(settingsFile).isFile())
      return Fail(Translate(QStringLiteral("Settings file not found: %1"))
                      .arg(parser.value(settingsOption)));
  }

  // Checked for both jobs; without --paper the default A4 is what gets checked. A name may be
  // known and still have no fixed size, hence the second test, on which Export relies.
  const std::optional<QPageSize::PageSizeId> paper = StandardPaperByName(parser.value(paperOption));
  if (!paper || !StandardPaperLoMetric(*paper))
    return Fail(Translate(QStringLiteral("Unknown paper \"%1\"; use a standard name such as A4, "
                                         "A5, Letter or Legal."))
                    .arg(parser.value(paperOption)));

  if (printing) {
    TPrintRequest print;
    print.Printer = parser.value(printerOption);
    // The option's default is A4, so only isSet can tell that a paper was asked for. Otherwise
    // Paper stays empty and Print uses the printer's own.
    if (parser.isSet(paperOption))
      print.Paper = *paper;
    // ok is set anew by this call, so the earlier result for --layout does not count. "0", "1000"
    // and "two" all fail the test below.
    print.Copies = parser.value(copiesOption).toInt(&ok);
    if (!ok || print.Copies < 1 || print.Copies > MaxCopies)
      return Fail(Translate(QStringLiteral("--copies takes a number from 1 to %1, not \"%2\"."))
                      .arg(MaxCopies)
                      .arg(parser.value(copiesOption)));
    print.Collate = parser.isSet(collateOption);
    print.Card = customCard ? *customCard : PresetTable().at(layout - 1);
    print.SettingsFile = settingsFile;
    // Passes the full arguments, not ours, so that the settings still see the portable switch.
    return Print(print, arguments);
  }

  TExportRequest request;
  request.Output = parser.value(exportOption);
  // Lower case lets "Cards.PDF" through. Only the last suffix counts, so "cards.pdf.txt" is
  // refused, and so is a name without one.
  const QString suffix = QFileInfo(request.Output).suffix().toLower();
  if (request.Output.isEmpty() || (suffix != u"pdf" && suffix != u"png"))
    return Fail(Translate(QStringLiteral("The output file must end in .pdf or .png: %1"))
                    .arg(request.Output));
  request.Pdf = suffix == u"pdf";
  request.Layout = layout;
  request.Custom = customCard;
  request.SettingsFile = settingsFile;

  request.Paper = *paper;

  // The range is checked for a PDF too, although only WritePngs uses the number. The bounds also
  // limit how large a picture RenderPng has to allocate for a given paper.
  request.Dpi = parser.value(dpiOption).toInt(&ok);
  if (!ok || request.Dpi < MinDpi || request.Dpi > MaxDpi)
    return Fail(Translate(QStringLiteral("--dpi takes a number from %1 to %2, not \"%3\"."))
                    .arg(MinDpi)
                    .arg(MaxDpi)
                    .arg(parser.value(dpiOption)));
  return Export(request, arguments);
}
