// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UCommandLineOptions.h"

#include "i18n/UTranslate.h"
#include "render/UExport.h"

#include <QStringList>

QList<QCommandLineOption> OwnOptions() {
  return {
      {{option::HelpShort, option::HelpQuestion, option::Help},
       Translate(QStringLiteral("Show this help and quit."))},
      {option::HelpAll, Translate(QStringLiteral("Show this help and quit."))},
      {{option::VersionShort, option::Version},
       Translate(QStringLiteral("Show the version and quit."))},
      {option::Export,
       Translate(QStringLiteral(
           "Write the pages of the layout to FILE and quit: a .pdf gets the front page and the "
           "back page as page 2, a .png the front page and FILE-back.png the back page. With "
           "--names, a .pdf holds every sheet (front 1, back 1, front 2, ...), and a .png of "
           "FILE.png is sheet 1, FILE-2.png and FILE-2-back.png sheet 2, and so on.")),
       QStringLiteral("FILE")},
      {option::Layout, Translate(QStringLiteral("Preset layout N, 1 to 10 (default 1).")),
       QStringLiteral("N"), QStringLiteral("1")},
      {option::Paper,
       Translate(QStringLiteral(
           "Standard paper NAME such as A4, A5, Letter or Legal (default: A4 for --export, the "
           "printer's own paper for --print); the layout decides the orientation.")),
       QStringLiteral("NAME"), QStringLiteral("A4")},
      {option::Settings,
       Translate(QStringLiteral("Use the settings file FILE instead of the program's own; the "
                                "window's settings dialog saves to it as well.")),
       QStringLiteral("FILE")},
      {option::Dpi,
       Translate(QStringLiteral("Resolution of PNG files in dots per inch, 10 to 1200 "
                                "(default 300).")),
       QStringLiteral("N"), QString::number(DefaultExportDpi)},
      {option::Custom,
       // TRANSLATORS: SIDES and the print-sides names such as double-portrait stay as they are.
       Translate(QStringLiteral("A custom layout instead of a preset: SIDES (single-portrait, "
                                "single-landscape, double-portrait or double-landscape), stamps "
                                "per card, header rows and cards per sheet, as the custom layout "
                                "dialog offers them; for example double-landscape,10,2,1.")),
       QStringLiteral("SIDES,STAMPS,HEADER,CARDS")},
      {option::Print,
       Translate(QStringLiteral(
           "Print the pages of the layout and quit: one print job per page, front and back after "
           "each other, as a printer with a duplex unit or a virtual printer takes them. On a "
           "printer that prints one side, use --by-hand, or --fronts-only and then "
           "--backs-only."))},
      {option::Printer,
       Translate(QStringLiteral("Print on printer NAME (default: the default printer).")),
       QStringLiteral("NAME")},
      {option::Copies, Translate(QStringLiteral("Print N copies, 1 to 999 (default 1).")),
       QStringLiteral("N"), QStringLiteral("1")},
      {option::Collate,
       Translate(QStringLiteral("Print all front pages first, then all back pages."))},
      {option::AlignmentSheet,
       Translate(QStringLiteral("With --export or --print: the alignment sheet of the layout "
                                "instead of its cards, with the shifts of the settings."))},
      {option::Names,
       Translate(QStringLiteral(
           "With --export or --print: a card for every name of the class list FILE (a text "
           "file with a name per line, or a CSV or tab-separated table), instead of the class "
           "list of the settings; the settings file is left as it is.")),
       QStringLiteral("FILE")},
      {option::NameColumns,
       // TRANSLATORS: LIST stays as it is; the headings of the example are a Dutch register's.
       Translate(QStringLiteral(
           "With --names: the columns of the class list the names come from, by heading or by "
           "number from 1, separated by commas: one column with the whole name, two for the "
           "first and the last name, or three for the first, middle and last name; for example "
           "Roepnaam,Tussenvoegsel,Achternaam or 2,4. A heading makes the first row the "
           "headings. Without it, the headings decide.")),
       QStringLiteral("LIST")},
      {option::FrontsOnly,
       Translate(QStringLiteral("With --print: only the front pages of every copy and sheet."))},
      {option::BacksOnly,
       Translate(QStringLiteral("With --print: only the back pages of every copy and sheet, for "
                                "the printed stack put back into the printer."))},
      {option::ByHand,
       Translate(QStringLiteral(
           "With --print and a double-sided layout: both sides on a printer that prints one. "
           "The front pages are printed, the program says how to put the stack back in and "
           "waits for Enter on the terminal, then prints the back pages."))},
      {option::Duplex,
       Translate(QStringLiteral("With --print and a double-sided layout: each sheet as one "
                                "two-sided job, on a printer that prints both sides."))},
  };
}

bool NamesWindowlessOption(const QString &argument) {
  static const QStringList windowless = {
      option::Export,  option::Print,        option::Help,    option::HelpShort,
      option::HelpAll, option::HelpQuestion, option::Version, option::VersionShort,
  };
  if (!argument.startsWith(u'-'))
    return false;
  QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
  name = name.section(u'=', 0, 0);
  return windowless.contains(name);
}
