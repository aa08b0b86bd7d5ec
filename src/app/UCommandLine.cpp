// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UCommandLine.h"
#include "UVersion.h"

#include "i18n/UTranslate.h"
#include "layouts/UCustomLayoutArgument.h"
#include "layouts/UStempoCartInfo.h"
#include "print/UPrintCommands.h"
#include "print/UPrintQueue.h"
#include "print/UPrinterPaperSource.h"
#include "render/TPageDocument.h"
#include "render/UAlignmentSheet.h"
#include "render/UExport.h"
#include "render/UPageRenderers.h"
#include "render/UPaperSource.h"
#include "render/UPictures.h"
#include "settings/TSettings.h"
#include "util/UErrors.h"
#include "util/UFileAccess.h"
#include "util/UPlatform.h"
#include "util/UUtils.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace {

// The print dialog's upper bound.
constexpr int MaxCopies = 999;

// Every option of ours, in the order --help lists them. The command line takes these
// and the "-portable" switch, nothing else; Qt's own options (-platform, -style, ...)
// are taken out by the application object of the window before this list is asked.
QList<QCommandLineOption> OwnOptions() {
  return {
      {{QStringLiteral("h"), QStringLiteral("?"), QStringLiteral("help")},
       Translate(QStringLiteral("Show this help and quit."))},
      {QStringLiteral("help-all"), Translate(QStringLiteral("Show this help and quit."))},
      {{QStringLiteral("v"), QStringLiteral("version")},
       Translate(QStringLiteral("Show the version and quit."))},
      {QStringLiteral("export"),
       Translate(QStringLiteral("Write the pages of the layout to FILE and quit: a .pdf gets the "
                                "front page and the back page as page 2, a .png the front page "
                                "and FILE-back.png the back page.")),
       QStringLiteral("FILE")},
      {QStringLiteral("layout"), Translate(QStringLiteral("Preset layout N, 1 to 10 (default 1).")),
       QStringLiteral("N"), QStringLiteral("1")},
      {QStringLiteral("paper"),
       Translate(QStringLiteral(
           "Standard paper NAME such as A4, A5, Letter or Legal (default: A4 for --export, the "
           "printer's own paper for --print); the layout decides the orientation.")),
       QStringLiteral("NAME"), QStringLiteral("A4")},
      {QStringLiteral("settings"),
       Translate(QStringLiteral("Use the settings file FILE instead of the program's own; the "
                                "window's settings dialog saves to it as well.")),
       QStringLiteral("FILE")},
      {QStringLiteral("dpi"),
       Translate(QStringLiteral("Resolution of PNG files in dots per inch, 10 to 1200 "
                                "(default 300).")),
       QStringLiteral("N"), QString::number(DefaultExportDpi)},
      {QStringLiteral("custom"),
       // TRANSLATORS: SIDES and the print-sides names such as double-portrait stay as they are.
       Translate(QStringLiteral("A custom layout instead of a preset: SIDES (single-portrait, "
                                "single-landscape, double-portrait or double-landscape), stamps "
                                "per card, header rows and cards per sheet, as the custom layout "
                                "dialog offers them; for example double-landscape,10,2,1.")),
       QStringLiteral("SIDES,STAMPS,HEADER,CARDS")},
      {QStringLiteral("print"),
       Translate(QStringLiteral("Print the pages of the layout and quit, as \"Print Fore and "
                                "Backpage\" does: one print job per sheet."))},
      {QStringLiteral("printer"),
       Translate(QStringLiteral("Print on printer NAME (default: the default printer).")),
       QStringLiteral("NAME")},
      {QStringLiteral("copies"), Translate(QStringLiteral("Print N copies, 1 to 999 (default 1).")),
       QStringLiteral("N"), QStringLiteral("1")},
      {QStringLiteral("collate"),
       Translate(QStringLiteral("Print all front pages first, then all back pages."))},
      {QStringLiteral("alignment-sheet"),
       Translate(QStringLiteral("With --export or --print: the alignment sheet of the layout "
                                "instead of its cards, with the shifts of the settings."))},
      {QStringLiteral("duplex"),
       Translate(QStringLiteral("With --print and a double-sided layout: each sheet as one "
                                "two-sided job, on a printer that prints both sides."))},
  };
}

// The options whose work needs no window: with one of them the program never asks
// for a display.
const QStringList WindowlessOptionNames = {
    QStringLiteral("export"),  QStringLiteral("print"), QStringLiteral("help"),
    QStringLiteral("h"),       QStringLiteral("?"),     QStringLiteral("help-all"),
    QStringLiteral("version"), QStringLiteral("v"),
};

bool NamesWindowlessOption(const QString &argument) {
  if (!argument.startsWith(u'-'))
    return false;
  QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
  name = name.section(u'=', 0, 0);
  return WindowlessOptionNames.contains(name);
}

// Whether the window could find a screen; Qt itself aborts without one. The platform
// is the one named by -platform or QT_QPA_PLATFORM, else X11 or Wayland; a platform
// that needs no screen (offscreen, vnc, ...) is trusted.
bool HasDisplay(int argc, char **argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  for (int i = 1; i + 1 < argc; ++i)
    if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
      platform = argv[i + 1];
  // A display that is named but does not answer (an X server that is gone, a session's
  // variables in another terminal) is no display.
  const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY") && platform::X11DisplayAnswers();
  const bool wayland =
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && platform::WaylandDisplayAnswers();
  if (platform.isEmpty())
    return x11 || wayland;
  // "xcb:option" and "wayland;xcb" name the platforms the same way Qt reads them.
  for (const QByteArray &name : platform.split(';')) {
    const qsizetype colon = name.indexOf(':');
    const QByteArray plugin = (colon < 0 ? name : name.left(colon)).trimmed();
    if (plugin == "xcb" ? x11 : plugin.startsWith("wayland") ? wayland : true)
      return true;
  }
  return false;
#else
  Q_UNUSED(argc);
  Q_UNUSED(argv);
  return true;
#endif
}

void PrintLine(FILE *stream, const QString &text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

void Warn(const QString &message) {
  PrintLine(stderr, QStringLiteral("StempoCards: ") + message);
}

int Fail(const QString &message) {
  Warn(message);
  return 1;
}

// A command line that could not be read: the reason and where to look.
int FailWithUsage(const QString &message) {
  Fail(message);
  PrintLine(stderr, FormatText(Translate(QStringLiteral("Try '%s --help' for more information.")),
                               {QStringLiteral("StempoCards")}));
  return 1;
}

// What is wrong with a command line that Qt's parser refused for a reason other than an
// unknown option: an option without the value it needs, or with one it does not take. Qt's
// own text for it is left unsaid, since it is not ours to translate.
QString ReadingProblem(const QStringList &arguments) {
  const QList<QCommandLineOption> options = OwnOptions();
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString &argument = arguments[i];
    if (argument == u"--")
      break;
    if (argument.size() < 2 || !argument.startsWith(u'-'))
      continue;
    const QString written = argument.section(u'=', 0, 0);
    const QString name = written.mid(written.startsWith(QStringLiteral("--")) ? 2 : 1);
    const auto option =
        std::find_if(options.cbegin(), options.cend(),
                     [&name](const QCommandLineOption &o) { return o.names().contains(name); });
    if (option == options.cend())
      continue;
    const bool takesValue = !option->valueName().isEmpty();
    const bool hasValue = argument.contains(u'=');
    if (takesValue && !hasValue) {
      if (i + 1 == arguments.size())
        return FormatText(Translate(QStringLiteral("The option '%s' needs a value.")), {written});
      ++i; // the next argument is its value, whatever it looks like
    } else if (!takesValue && hasValue) {
      return FormatText(Translate(QStringLiteral("The option '%s' takes no value.")), {written});
    }
  }
  return Translate(QStringLiteral("The command line cannot be read."));
}

// Reads the arguments after the program name into the parser, leaving out the portable
// switch; returns the exit status when they are not all ours.
std::optional<int> Parse(QCommandLineParser &parser, const QStringList &arguments) {
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(
      Translate(QStringLiteral("Stamp cards. Without options, opens the window. With --export, "
                               "writes the pages of a layout to a PDF or PNG file without "
                               "opening a window; with --print, prints them without opening a "
                               "window. The switch -portable (also /portable, in any case) keeps "
                               "the settings file beside the program and the background "
                               "picture under a fixed key.")));
  parser.addOptions(OwnOptions());
  QStringList ours{QStringLiteral("StempoCards")};
  for (const QString &argument : arguments)
    if (!IsPortableSwitch(argument))
      ours.append(argument);
  if (!parser.parse(ours)) {
    if (!parser.unknownOptionNames().isEmpty())
      return FailWithUsage(FormatText(Translate(QStringLiteral("Unknown option '%s'.")),
                                      {parser.unknownOptionNames().first()}));
    return FailWithUsage(ReadingProblem(ours.mid(1)));
  }
  if (!parser.positionalArguments().isEmpty())
    return FailWithUsage(FormatText(Translate(QStringLiteral("Unexpected argument: %s")),
                                    {parser.positionalArguments().first()}));
  // An empty value names no file or printer: it must not quietly mean the default one.
  for (const QCommandLineOption &option : OwnOptions()) {
    const QString &name = option.names().constLast();
    if (!option.valueName().isEmpty() && parser.isSet(name) && parser.value(name).isEmpty())
      return FailWithUsage(FormatText(Translate(QStringLiteral("The option '%s' needs a value.")),
                                      {QStringLiteral("--") + name}));
  }
  // Qt reads the arguments as UTF-8 and turns bytes that are not into U+FFFD: a file name
  // of such bytes would be written, or read, under another name than the one given.
  for (const QString &argument : arguments)
    if (argument.contains(QChar::ReplacementCharacter))
      return Fail(FormatText(
          Translate(QStringLiteral(
              "The argument %s is not valid text in the system's encoding; nothing was done.")),
          {argument}));
  return std::nullopt;
}

// Checks the options that only some commands take; returns the exit status for a
// combination that has no meaning.
std::optional<int> CheckCombinations(const QCommandLineParser &parser) {
  const bool printing = parser.isSet(QStringLiteral("print"));
  const bool exporting = parser.isSet(QStringLiteral("export"));
  if (printing && exporting)
    return Fail(Translate(QStringLiteral("--print and --export cannot be used together.")));
  if (!printing &&
      (parser.isSet(QStringLiteral("printer")) || parser.isSet(QStringLiteral("copies")) ||
       parser.isSet(QStringLiteral("collate"))))
    return Fail(Translate(QStringLiteral("--printer, --copies and --collate need --print.")));
  if (!exporting && parser.isSet(QStringLiteral("dpi")))
    return Fail(Translate(QStringLiteral("--dpi needs --export FILE.")));
  if (!printing && !exporting && parser.isSet(QStringLiteral("paper")))
    return Fail(Translate(QStringLiteral("--paper needs --export FILE or --print.")));
  if (!printing && !exporting &&
      (parser.isSet(QStringLiteral("layout")) || parser.isSet(QStringLiteral("custom"))))
    return Fail(Translate(QStringLiteral("--layout and --custom need --export FILE or --print.")));
  if (!printing && parser.isSet(QStringLiteral("duplex")))
    return Fail(Translate(QStringLiteral("--duplex needs --print.")));
  if (parser.isSet(QStringLiteral("duplex")) && parser.isSet(QStringLiteral("alignment-sheet")))
    return Fail(Translate(
        QStringLiteral("--duplex and --alignment-sheet cannot be used together: the alignment "
                       "sheet prints one job per side.")));
  if (!printing && !exporting && parser.isSet(QStringLiteral("alignment-sheet")))
    return Fail(Translate(QStringLiteral("--alignment-sheet needs --export FILE or --print.")));
  return std::nullopt;
}

// The absolute path of --settings FILE, empty without the option. Whether the file can be
// used is found when it is read, strictly, so that each reason has its own message.
QString SettingsFileOption(const QCommandLineParser &parser) {
  if (!parser.isSet(QStringLiteral("settings")))
    return QString();
  return QFileInfo(parser.value(QStringLiteral("settings"))).absoluteFilePath();
}

// Why the picture the settings name is not in their background, or none when it is there or
// none is named. The settings load it without a word, as the window wants; asking the loader
// again costs little, since a picture that failed stopped where it failed (its size, its
// completeness, or the damage the decoder met), within the bounds of a picture's reading.
std::optional<QString> BackgroundProblem(const TSettings &settings) {
  if (settings.ImageName.isEmpty() || !settings.BackgroundBitmap.isNull())
    return std::nullopt;
  if (!IsExistingFile(settings.ImageName))
    return Translate(QStringLiteral("The file does not exist."));
  std::optional<QString> problem;
  LoadPictureAsBitmap(settings.ImageName, true,
                      [&problem](const QString &message) { problem = message; });
  return problem;
}

// Runs a command-line job with the settings of settingsFile (or the window's file) loaded;
// any error ends it with its message on stderr and exit status 1.
int RunWithSettings(const QString &settingsFile, const QStringList &settingsArguments,
                    const std::function<void(const TSettings &)> &job) {
  try {
    TSettings::Environment environment;
    environment.IniPath = settingsFile;
    environment.Arguments = settingsArguments;
    environment.Strict = !settingsFile.isEmpty();
    SetSettingsEnvironment(environment);
    const TSettings &settings = GetSettings();
    // The pages are drawn without the picture, which the user may not notice in a file
    // they do not open at once; the reason goes to stderr and the command goes on.
    if (const std::optional<QString> problem = BackgroundProblem(settings))
      Warn(FormatText(Translate(QStringLiteral("The background picture %s is not drawn. %s")),
                      {QDir::toNativeSeparators(settings.ImageName), *problem}));
    job(settings);
  } catch (const std::exception &error) {
    FreeSettings();
    return Fail(ExceptionText(error));
  }
  FreeSettings();
  return 0;
}

int Export(TExportRequest request, const QString &settingsFile,
           const QStringList &settingsArguments) {
  return RunWithSettings(settingsFile, settingsArguments, [&](const TSettings &settings) {
    request.SettingsFile = settings.IniPath();
    request.BackgroundPicture = settings.ImageName;
    ExportPages(request, settings);
  });
}

struct TPrintRequest {
  QString Printer;                            // empty: the default printer
  std::optional<QPageSize::PageSizeId> Paper; // none: the printer's own paper
  int Copies = 1;
  bool Collate = false;
  bool Duplex = false;
  bool AlignmentSheet = false;
  TStempoCartInfo Card;
  QString SettingsFile;
};

// The print dialog's part on the command line: its answer is given up front.
class TCommandLineAnswer : public TPrintDialogs {
public:
  TCommandLineAnswer(int copies, bool collate, bool duplex)
      : Copies(copies)
      , Collate(collate)
      , Duplex(duplex) {}
  TPrintDialogAnswer ExecPrint(QPrinter &, int, bool) override {
    return {true, Copies, Collate, Duplex};
  }
  bool ExecPrinterSetup(QPrinter &) override { return false; }
  // The window's progress as a line per job; Ctrl+C is the cancel.
  bool JobProgress(int job, int total) override {
    if (job > 0)
      PrintLine(stderr, FormatText(Translate(QStringLiteral("Print job %s of %s")),
                                   {QString::number(job), QString::number(total)}));
    return true;
  }

private:
  int Copies;
  bool Collate;
  bool Duplex;
};

// The window's print-all command without the window: the same jobs in the same
// order, with the same check after each one.
int Print(const TPrintRequest &request, const QStringList &settingsArguments) {
  return RunWithSettings(request.SettingsFile, settingsArguments, [&](const TSettings &settings) {
    QPrinter printer(QPrinter::HighResolution);
    if (!request.Printer.isEmpty()) {
      // Qt keeps its default printer when given a name it does not know, which would
      // print on another printer than the one asked for. The print system itself takes
      // a queue's name in any case, and so does the program.
      const QStringList names = QPrinterInfo::availablePrinterNames();
      const auto known = std::find_if(names.cbegin(), names.cend(), [&](const QString &name) {
        return name.compare(request.Printer, Qt::CaseInsensitive) == 0;
      });
      if (known == names.cend()) {
        if (!PrintSystemAnswers())
          throw TUserError(PrintSystemUnreachableText());
        throw TUserError(FormatText(Translate(QStringLiteral("There is no printer named \"%s\".")),
                                    {request.Printer}));
      }
      printer.setPrinterName(*known);
    }
    if (request.Duplex && !CanPrintTwoSided(printer))
      throw TUserError(FormatText(
          Translate(QStringLiteral("The printer \"%s\" cannot print on both sides of the paper.")),
          {printer.printerName()}));
    if (request.Paper)
      printer.setPageSize(QPageSize(*request.Paper));
    else
      UseQueuePaper(printer);
    TPrinterPaperSource paper(printer);
    TPageDocument front;
    TPageDocument back;
    front.UsePrinterOptions = true;
    back.UsePrinterOptions = true;
    TPrintCommands commands(
        [&printer]() -> QPrinter & { return printer; }, TPrintSide{&front, {}},
        TPrintSide{&back, {}}, [&] { RedrawPages(front, back, paper, request.Card, settings); },
        std::make_unique<TCommandLineAnswer>(request.Copies, request.Collate, request.Duplex));
    if (request.AlignmentSheet) {
      commands.PrintAlignmentSheet([&](TPageDocument &sheetFront, TPageDocument &sheetBack) {
        DrawAlignmentSheets(sheetFront, sheetBack, paper, request.Card, ShiftsOf(settings));
      });
      return;
    }
    RedrawPages(front, back, paper, request.Card, settings);
    commands.PrintAll();
  });
}

} // namespace

namespace {

// Qt's notes on its own set-up that a user of the command line can do nothing about (the
// offscreen platform asks for a runtime folder that a plain terminal session may not
// have): kept off the terminal, where only our sentences say what happened.
QtMessageHandler QtHandler = nullptr;

void WithoutSetupNotes(QtMsgType type, const QMessageLogContext &context, const QString &text) {
  if (type == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths: ")))
    return;
  if (QtHandler) {
    QtHandler(type, context, text);
    return;
  }
  PrintLine(stderr, qFormatLogMessage(type, context, text));
}

} // namespace

std::optional<int> RunCommandLine(int &argc, char **argv) {
  QtHandler = qInstallMessageHandler(WithoutSetupNotes);
  bool windowless = false;
  for (int i = 1; i < argc && !windowless; ++i)
    windowless = NamesWindowlessOption(QString::fromLocal8Bit(argv[i]));
  if (!windowless) {
    if (HasDisplay(argc, argv))
      return std::nullopt;
    // A mistyped option is reported as such before the missing display. The application
    // object lets the messages find their catalogue, and is one that can measure fonts,
    // since a settings file named for the window is read in full first; on the offscreen
    // platform, whatever platform the arguments name, which is known not to answer.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<char *> kept;
    for (int i = 0; i < argc; ++i) {
      if (i > 0 && i + 1 < argc &&
          (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)) {
        ++i;
        continue;
      }
      kept.push_back(argv[i]);
    }
    int keptCount = int(kept.size());
    kept.push_back(nullptr);
    QGuiApplication app(keptCount, kept.data());
    UseQtCatalogue();
    if (const std::optional<int> status =
            CheckWindowArguments(QCoreApplication::arguments().mid(1)))
      return status;
    return Fail(Translate(
        QStringLiteral("no display: use --export or --print, or start a graphical session")));
  }

  // No window and no display: the pages are drawn the same on any platform plugin.
  // The application object comes before the parsing all the same, so that messages
  // find their catalogue and the usage names the program.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // The parser's own words ("Usage:", "Options:") and Qt's messages in the same language
  // as ours.
  UseQtCatalogue();
  // The image reader's plugins report on a broken picture in words of their own (or those
  // of the library below), beside the sentence of ours that says what it means. The
  // environment's QT_LOGGING_RULES still goes before this, for a developer who wants them.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
  QCoreApplication::setApplicationName(QStringLiteral("StempoCards"));
  QCoreApplication::setApplicationVersion(QStringLiteral(STEMPO_VERSION));
  const QStringList arguments = QCoreApplication::arguments().mid(1);

  QCommandLineParser parser;
  if (const std::optional<int> status = Parse(parser, arguments))
    return status;
  if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
    PrintLine(stdout, parser.helpText().trimmed());
    return 0;
  }
  if (parser.isSet(QStringLiteral("version"))) {
    PrintLine(stdout, QStringLiteral("StempoCards ") + QStringLiteral(STEMPO_VERSION));
    return 0;
  }
  if (const std::optional<int> status = CheckCombinations(parser))
    return status;
  const bool printing = parser.isSet(QStringLiteral("print"));

  bool ok = false;
  const int layout = parser.value(QStringLiteral("layout")).toInt(&ok);
  if (!ok || layout < 1 || layout > PresetTable().size())
    return Fail(FormatText(
        Translate(QStringLiteral("--layout takes a number from 1 to %d, not \"%s\".")),
        {QString::number(PresetTable().size()), parser.value(QStringLiteral("layout"))}));

  std::optional<TStempoCartInfo> customCard;
  if (parser.isSet(QStringLiteral("custom"))) {
    if (parser.isSet(QStringLiteral("layout")))
      return Fail(Translate(QStringLiteral("--layout and --custom cannot be used together.")));
    const TCustomLayoutArgument custom = ParseCustomLayout(parser.value(QStringLiteral("custom")));
    if (!custom.Card)
      return Fail(custom.Error);
    customCard = custom.Card;
  }

  const QString settingsFile = SettingsFileOption(parser);

  const std::optional<QPageSize::PageSizeId> paper =
      StandardPaperByName(parser.value(QStringLiteral("paper")));
  if (!paper || !StandardPaperLoMetric(*paper))
    return Fail(FormatText(Translate(QStringLiteral("Unknown paper \"%s\"; use a standard name "
                                                    "such as A4, A5, Letter or Legal.")),
                           {parser.value(QStringLiteral("paper"))}));

  if (printing) {
    TPrintRequest print;
    print.Printer = parser.value(QStringLiteral("printer"));
    if (parser.isSet(QStringLiteral("paper")))
      print.Paper = *paper;
    print.Copies = parser.value(QStringLiteral("copies")).toInt(&ok);
    if (!ok || print.Copies < 1 || print.Copies > MaxCopies)
      return Fail(
          FormatText(Translate(QStringLiteral("--copies takes a number from 1 to %d, not \"%s\".")),
                     {QString::number(MaxCopies), parser.value(QStringLiteral("copies"))}));
    print.Collate = parser.isSet(QStringLiteral("collate"));
    print.Card = customCard ? *customCard : PresetTable().at(layout - 1);
    print.SettingsFile = settingsFile;
    print.AlignmentSheet = parser.isSet(QStringLiteral("alignment-sheet"));
    print.Duplex = parser.isSet(QStringLiteral("duplex"));
    if (print.Duplex && print.Card.DoubleSided == 0)
      return Fail(Translate(QStringLiteral("--duplex needs a double-sided layout.")));
    return Print(print, arguments);
  }

  TExportRequest request;
  request.Output = parser.value(QStringLiteral("export"));
  const std::optional<TExportFormat> format = ExportFormatOf(request.Output);
  if (request.Output.isEmpty() || !format)
    return Fail(
        FormatText(Translate(QStringLiteral("The output file must end in .pdf or .png: %s")),
                   {request.Output}));
  request.Format = *format;
  request.Card = customCard ? *customCard : PresetTable().at(layout - 1);
  request.AlignmentSheet = parser.isSet(QStringLiteral("alignment-sheet"));
  request.Paper = *paper;
  request.Dpi = parser.value(QStringLiteral("dpi")).toInt(&ok);
  if (!ok || request.Dpi < MinExportDpi || request.Dpi > MaxExportDpi)
    return Fail(
        FormatText(Translate(QStringLiteral("--dpi takes a number from %d to %d, not \"%s\".")),
                   {QString::number(MinExportDpi), QString::number(MaxExportDpi),
                    parser.value(QStringLiteral("dpi"))}));
  return Export(request, settingsFile, arguments);
}

std::optional<int> CheckWindowArguments(const QStringList &arguments) {
  QCommandLineParser parser;
  if (const std::optional<int> status = Parse(parser, arguments))
    return status;
  if (const std::optional<int> status = CheckCombinations(parser))
    return status;
  TSettings::Environment environment;
  environment.IniPath = SettingsFileOption(parser);
  environment.Strict = !environment.IniPath.isEmpty();
  if (environment.Strict) {
    // A file the user named must be usable before the window opens on it.
    try {
      TSettings(environment).Load();
    } catch (const TUserError &error) {
      return Fail(error.Message);
    }
  }
  SetSettingsEnvironment(environment);
  return std::nullopt;
}
