// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UCommandLine.h"
#include "UVersion.h"

#include "app/UCommandLineJobs.h"
#include "app/UCommandLineOptions.h"
#include "app/UDisplayProbe.h"
#include "app/UTerminal.h"
#include "classlist/UClassList.h"
#include "i18n/UTranslate.h"
#include "layouts/UCustomLayoutArgument.h"
#include "layouts/UStempoCartInfo.h"
#include "render/UExport.h"
#include "render/UPaperSource.h"
#include "settings/TSettings.h"
#include "util/UErrors.h"
#include "util/UPlatform.h"
#include "util/UUtils.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A command line that could not be read: the reason and where to look.
int FailWithUsage(const QString &message) {
  Fail(message);
  PrintLine(stderr,
            FormatText(Translate(u"Try '%s --help' for more information."_s), {u"StempoCards"_s}));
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
    const QString name = written.mid(written.startsWith(u"--"_s) ? 2 : 1);
    const auto own =
        std::find_if(options.cbegin(), options.cend(),
                     [&name](const QCommandLineOption &o) { return o.names().contains(name); });
    if (own == options.cend())
      continue;
    const bool takesValue = !own->valueName().isEmpty();
    const bool hasValue = argument.contains(u'=');
    if (takesValue && !hasValue) {
      if (i + 1 == arguments.size())
        return FormatText(Translate(u"The option '%s' needs a value."_s), {written});
      ++i; // the next argument is its value, whatever it looks like
    } else if (!takesValue && hasValue) {
      return FormatText(Translate(u"The option '%s' takes no value."_s), {written});
    }
  }
  return Translate(u"The command line cannot be read."_s);
}

// Reads the arguments after the program name into the parser, leaving out the portable
// switch; returns the exit status when they are not all ours.
std::optional<int> Parse(QCommandLineParser &parser, const QStringList &arguments) {
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(
      Translate(u"Stamp cards. Without options, opens the window. With --export, "
                "writes the pages of a layout to a PDF or PNG file without "
                "opening a window; with --print, prints them without opening a "
                "window. The switch -portable (also /portable, in any case) keeps "
                "the settings file beside the program and the background "
                "picture under a fixed key."_s));
  parser.addOptions(OwnOptions());
  QStringList ours{u"StempoCards"_s};
  for (const QString &argument : arguments)
    if (!IsPortableSwitch(argument))
      ours.append(argument);
  if (!parser.parse(ours)) {
    if (!parser.unknownOptionNames().isEmpty())
      return FailWithUsage(
          FormatText(Translate(u"Unknown option '%s'."_s), {parser.unknownOptionNames().first()}));
    return FailWithUsage(ReadingProblem(ours.mid(1)));
  }
  if (!parser.positionalArguments().isEmpty())
    return FailWithUsage(FormatText(Translate(u"Unexpected argument: %s"_s),
                                    {parser.positionalArguments().first()}));
  // An empty value names no file or printer: it must not quietly mean the default one.
  for (const QCommandLineOption &own : OwnOptions()) {
    const QString &name = own.names().constLast();
    if (!own.valueName().isEmpty() && parser.isSet(name) && parser.value(name).isEmpty())
      return FailWithUsage(
          FormatText(Translate(u"The option '%s' needs a value."_s), {u"--"_s + name}));
  }
  // Qt reads the arguments as UTF-8 and turns bytes that are not into U+FFFD: a file name
  // of such bytes would be written, or read, under another name than the one given.
  for (const QString &argument : arguments)
    if (argument.contains(QChar::ReplacementCharacter))
      return Fail(FormatText(
          Translate(
              u"The argument %s is not valid text in the system's encoding; nothing was done."_s),
          {argument}));
  return std::nullopt;
}

// Checks the options that only some commands take; returns the exit status for a
// combination that has no meaning.
std::optional<int> CheckCombinations(const QCommandLineParser &parser) {
  const bool printing = parser.isSet(option::Print);
  const bool exporting = parser.isSet(option::Export);
  if (printing && exporting)
    return Fail(Translate(u"--print and --export cannot be used together."_s));
  if (!printing && (parser.isSet(option::Printer) || parser.isSet(option::Copies) ||
                    parser.isSet(option::Collate)))
    return Fail(Translate(u"--printer, --copies and --collate need --print."_s));
  if (!exporting && parser.isSet(option::Dpi))
    return Fail(Translate(u"--dpi needs --export FILE."_s));
  if (!printing && !exporting && parser.isSet(option::Paper))
    return Fail(Translate(u"--paper needs --export FILE or --print."_s));
  if (!printing && !exporting && (parser.isSet(option::Layout) || parser.isSet(option::Custom)))
    return Fail(Translate(u"--layout and --custom need --export FILE or --print."_s));
  if (!printing && parser.isSet(option::Duplex))
    return Fail(Translate(u"--duplex needs --print."_s));
  if (parser.isSet(option::Duplex) && parser.isSet(option::AlignmentSheet))
    return Fail(Translate(u"--duplex and --alignment-sheet cannot be used together: the alignment "
                          "sheet prints one job per side."_s));
  if (!printing && !exporting && parser.isSet(option::AlignmentSheet))
    return Fail(Translate(u"--alignment-sheet needs --export FILE or --print."_s));
  const QStringList sides{option::FrontsOnly, option::BacksOnly, option::ByHand, option::Duplex};
  const auto chosen = std::count_if(sides.cbegin(), sides.cend(),
                                    [&](const QString &name) { return parser.isSet(name); });
  if (!printing && chosen > 0 && !parser.isSet(option::Duplex))
    return Fail(Translate(u"--fronts-only, --backs-only and --by-hand need --print."_s));
  if (chosen > 1)
    return Fail(Translate(
        u"Only one of --fronts-only, --backs-only, --by-hand and --duplex can be used."_s));
  if ((parser.isSet(option::FrontsOnly) || parser.isSet(option::BacksOnly)) &&
      parser.isSet(option::AlignmentSheet))
    return Fail(Translate(
        u"--fronts-only and --backs-only cannot be used with --alignment-sheet: print it with "
        "--by-hand on a printer that prints one side."_s));
  if (!printing && !exporting && parser.isSet(option::Names))
    return Fail(Translate(u"--names needs --export FILE or --print."_s));
  if (!parser.isSet(option::Names) && parser.isSet(option::NameColumns))
    return Fail(Translate(u"--name-columns needs --names FILE."_s));
  if (parser.isSet(option::Names) && parser.isSet(option::AlignmentSheet))
    return Fail(Translate(
        u"--names and --alignment-sheet cannot be used together: the alignment sheet has no "
        "names."_s));
  return std::nullopt;
}

// The absolute path of --settings FILE, empty without the option. Whether the file can be
// used is found when it is read, strictly, so that each reason has its own message.
QString SettingsFileOption(const QCommandLineParser &parser) {
  if (!parser.isSet(option::Settings))
    return QString();
  return QFileInfo(parser.value(option::Settings)).absoluteFilePath();
}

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
    std::vector<char *> kept = WithoutPlatformArgument(argc, argv);
    int keptCount = int(kept.size()) - 1;
    QGuiApplication app(keptCount, kept.data());
    UseQtCatalogue();
    if (const std::optional<int> status =
            CheckWindowArguments(QCoreApplication::arguments().mid(1)))
      return status;
    return Fail(Translate(u"no display: use --export or --print, or start a graphical session"_s));
  }

  // No window and no display: the pages are drawn the same on any platform plugin.
  // The application object comes before the parsing all the same, so that messages
  // find their catalogue and the usage names the program.
#ifdef Q_OS_WIN
  // Windows always has its own, which alone knows the installed fonts: Qt's offscreen
  // platform there reads fonts from a folder of Qt's and would draw every text as boxes.
  qputenv("QT_QPA_PLATFORM", "windows");
#else
  qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  QGuiApplication app(argc, argv);
  return RunCommand(QCoreApplication::arguments().mid(1));
}

int RunCommand(const QStringList &arguments) {
  // The parser's own words ("Usage:", "Options:") and Qt's messages in the same language
  // as ours.
  UseQtCatalogue();
  // The image reader's plugins report on a broken picture in words of their own (or those
  // of the library below), beside the sentence of ours that says what it means. The
  // environment's QT_LOGGING_RULES still goes before this, for a developer who wants them.
  QLoggingCategory::setFilterRules(u"qt.gui.imageio*=false"_s);
  QCoreApplication::setApplicationName(u"StempoCards"_s);
  QCoreApplication::setApplicationVersion(QStringLiteral(STEMPO_VERSION));

  QCommandLineParser parser;
  if (const std::optional<int> status = Parse(parser, arguments))
    return *status;
  if (parser.isSet(option::Help) || parser.isSet(option::HelpAll)) {
    PrintLine(stdout, parser.helpText().trimmed());
    return 0;
  }
  if (parser.isSet(option::Version)) {
    PrintLine(stdout, u"StempoCards "_s + QStringLiteral(STEMPO_VERSION));
    return 0;
  }
  if (const std::optional<int> status = CheckCombinations(parser))
    return *status;
  const bool printing = parser.isSet(option::Print);

  bool ok = false;
  const int layout = parser.value(option::Layout).toInt(&ok);
  if (!ok || layout < 1 || layout > PresetTable().size())
    return Fail(FormatText(Translate(u"--layout takes a number from 1 to %d, not \"%s\"."_s),
                           {QString::number(PresetTable().size()), parser.value(option::Layout)}));

  std::optional<TStempoCartInfo> customCard;
  if (parser.isSet(option::Custom)) {
    if (parser.isSet(option::Layout))
      return Fail(Translate(u"--layout and --custom cannot be used together."_s));
    const TCustomLayoutArgument custom = ParseCustomLayout(parser.value(option::Custom));
    if (!custom.Card)
      return Fail(custom.Error);
    customCard = custom.Card;
  }

  TSettingsChoice settings{SettingsFileOption(parser), arguments, {}, {}};
  if (parser.isSet(option::Names))
    settings.NamesFile = QFileInfo(parser.value(option::Names)).absoluteFilePath();
  if (parser.isSet(option::NameColumns)) {
    const std::optional<QStringList> items = NameColumnItems(parser.value(option::NameColumns));
    if (!items)
      return Fail(FormatText(Translate(u"--name-columns takes one to three columns separated by "
                                       "commas, each a heading or a number from 1, not \"%s\"."_s),
                             {parser.value(option::NameColumns)}));
    settings.NameColumns = *items;
  }
  const TStempoCartInfo card = customCard ? *customCard : PresetTable().at(layout - 1);

  const std::optional<QPageSize::PageSizeId> paper =
      StandardPaperByName(parser.value(option::Paper));
  if (!paper || !StandardPaperLoMetric(*paper))
    return Fail(FormatText(Translate(u"Unknown paper \"%s\"; use a standard name "
                                     "such as A4, A5, Letter or Legal."_s),
                           {parser.value(option::Paper)}));

  if (printing) {
    TPrintRequest print;
    print.Printer = parser.value(option::Printer);
    if (parser.isSet(option::Paper))
      print.Paper = *paper;
    print.Copies = parser.value(option::Copies).toInt(&ok);
    if (!ok || print.Copies < 1 || print.Copies > MaxCopies)
      return Fail(FormatText(Translate(u"--copies takes a number from 1 to %d, not \"%s\"."_s),
                             {QString::number(MaxCopies), parser.value(option::Copies)}));
    print.Collate = parser.isSet(option::Collate);
    print.Card = card;
    print.AlignmentSheet = parser.isSet(option::AlignmentSheet);
    print.Duplex = parser.isSet(option::Duplex);
    if (print.Duplex && print.Card.DoubleSided == 0)
      return Fail(Translate(u"--duplex needs a double-sided layout."_s));
    if (parser.isSet(option::FrontsOnly))
      print.Sides = TPrintSides::FrontsOnly;
    if (parser.isSet(option::BacksOnly))
      print.Sides = TPrintSides::BacksOnly;
    if (parser.isSet(option::ByHand))
      print.Sides = TPrintSides::ByHand;
    if (print.Card.DoubleSided == 0 &&
        (print.Sides == TPrintSides::BacksOnly || print.Sides == TPrintSides::ByHand))
      return Fail(Translate(u"--backs-only and --by-hand need a double-sided layout."_s));
    // Refused before anything is printed: the backs could never follow.
    if (print.Sides == TPrintSides::ByHand && !platform::InputIsTerminal())
      return Fail(Translate(
          u"--by-hand waits for Enter on a terminal, and there is none; print the front pages "
          "with --fronts-only, put the stack back into the printer, then print the back pages "
          "with --backs-only."_s));
    return Print(print, settings);
  }

  TExportChoice request;
  request.Output = parser.value(option::Export);
  const std::optional<TExportFormat> format = ExportFormatOf(request.Output);
  if (request.Output.isEmpty() || !format)
    return Fail(
        FormatText(Translate(u"The output file must end in .pdf or .png: %s"_s), {request.Output}));
  request.Format = *format;
  request.AlignmentSheet = parser.isSet(option::AlignmentSheet);
  request.Paper = *paper;
  request.Dpi = parser.value(option::Dpi).toInt(&ok);
  if (!ok || request.Dpi < MinExportDpi || request.Dpi > MaxExportDpi)
    return Fail(FormatText(
        Translate(u"--dpi takes a number from %d to %d, not \"%s\"."_s),
        {QString::number(MinExportDpi), QString::number(MaxExportDpi), parser.value(option::Dpi)}));
  return Export(card, request, settings);
}

std::optional<int> CheckWindowArguments(const QStringList &arguments) {
  QCommandLineParser parser;
  if (const std::optional<int> status = Parse(parser, arguments))
    return status;
  if (const std::optional<int> status = CheckCombinations(parser))
    return status;
  TSettings::TEnvironment environment;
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
