// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UCommandLineOptions.h"

#include "i18n/UTranslate.h"
#include "render/UExport.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

// Builds the parser's option list and, apart from it, tests a raw argument for an option that
// works without a window. Both take their names from the constants in the option namespace, so a
// renamed option changes in both places at once. The windowless names are a list of their own,
// though: a new option that does its work without a window has to be added there as well as to the
// option list. Help texts are translated on each call, so they come out in the language in force
// at that moment.
QList<QCommandLineOption> OwnOptions() {
  // An entry with a value name, such as FILE or N, takes a value; one without is a plain switch.
  // The last string, where there is one, is a default: QCommandLineParser's value() returns it
  // while isSet() stays false. So "A4" comes back for the paper even when the user named none, and
  // only isSet() tells the two apart.
  return {
      {{option::HelpShort, option::HelpQuestion, option::Help},
       Translate(u"Show this help and quit."_s)},
      {option::HelpAll, Translate(u"Show this help and quit."_s)},
      {{option::VersionShort, option::Version}, Translate(u"Show the version and quit."_s)},
      {option::Export,
       Translate(
           u"Write the pages of the layout to FILE and quit: a .pdf gets the front page and the "
           "back page as page 2, a .png the front page and FILE-back.png the back page. With "
           "--names, a .pdf holds every sheet (front 1, back 1, front 2, ...), and a .png of "
           "FILE.png is sheet 1, FILE-2.png and FILE-2-back.png sheet 2, and so on."_s),
       u"FILE"_s},
      {option::Layout, Translate(u"Preset layout N, 1 to 10 (default 1)."_s), u"N"_s, u"1"_s},
      {option::Paper,
       Translate(
           u"Standard paper NAME such as A4, A5, Letter or Legal (default: A4 for --export, the "
           "printer's own paper for --print); the layout decides the orientation."_s),
       u"NAME"_s, u"A4"_s},
      {option::Settings,
       Translate(u"Use the settings file FILE instead of the program's own; the "
                 "window's settings dialog saves to it as well."_s),
       u"FILE"_s},
      {option::Dpi,
       Translate(u"Resolution of PNG files in dots per inch, 10 to 1200 "
                 "(default 300)."_s),
       u"N"_s, QString::number(DefaultExportDpi)},
      {option::Custom,
       // TRANSLATORS: SIDES and the print-sides names such as double-portrait stay as they are.
       Translate(u"A custom layout instead of a preset: SIDES (single-portrait, "
                 "single-landscape, double-portrait or double-landscape), stamps "
                 "per card, header rows and cards per sheet, as the custom layout "
                 "dialog offers them; for example double-landscape,10,2,1."_s),
       u"SIDES,STAMPS,HEADER,CARDS"_s},
      {option::Print,
       Translate(
           u"Print the pages of the layout and quit: one print job per page, front and back after "
           "each other, as a printer with a duplex unit or a virtual printer takes them. On a "
           "printer that prints one side, use --by-hand, or --fronts-only and then "
           "--backs-only."_s)},
      {option::Printer, Translate(u"Print on printer NAME (default: the default printer)."_s),
       u"NAME"_s},
      {option::Copies, Translate(u"Print N copies, 1 to 999 (default 1)."_s), u"N"_s, u"1"_s},
      {option::Collate, Translate(u"Print all front pages first, then all back pages."_s)},
      {option::AlignmentSheet,
       Translate(u"With --export or --print: the alignment sheet of the layout "
                 "instead of its cards, with the shifts of the settings."_s)},
      {option::Names,
       Translate(
           u"With --export or --print: a card for every name of the class list FILE (a text "
           "file with a name per line, or a CSV or tab-separated table), instead of the class "
           "list of the settings; the settings file is left as it is."_s),
       u"FILE"_s},
      {option::NameColumns,
       Translate(
           // TRANSLATORS: LIST stays as it is; the headings of the example are a Dutch register's.
           u"With --names: the columns of the class list the names come from, by heading or by "
           "number from 1, separated by commas: one column with the whole name, two for the "
           "first and the last name, or three for the first, middle and last name; for example "
           "Roepnaam,Tussenvoegsel,Achternaam or 2,4. A heading makes the first row the "
           "headings. Without it, the headings decide."_s),
       u"LIST"_s},
      {option::FrontsOnly,
       Translate(u"With --print: only the front pages of every copy and sheet."_s)},
      {option::BacksOnly,
       Translate(u"With --print: only the back pages of every copy and sheet, for "
                 "the printed stack put back into the printer."_s)},
      {option::ByHand,
       Translate(
           u"With --print and a double-sided layout: both sides on a printer that prints one. "
           "The front pages are printed, the program says how to put the stack back in and "
           "waits for Enter on the terminal, then prints the back pages."_s)},
      {option::Duplex, Translate(u"With --print and a double-sided layout: each sheet as one "
                                 "two-sided job, on a printer that prints both sides."_s)},
  };
}

// Looks at one argument by its text alone, without the parser and without knowing what stands
// before it. "--export=cards.pdf" loses its dashes, then everything from the equals sign, and
// "export" is found in the list, so the result is true.
bool NamesWindowlessOption(const QString &argument) {
  // Made at the first call and kept for the later ones. Every spelling needs its own entry, since
  // the short and long forms are not linked here.
  static const QStringList windowless = {
      option::Export,  option::Print,        option::Help,    option::HelpShort,
      option::HelpAll, option::HelpQuestion, option::Version, option::VersionShort,
  };
  // A bare word such as "export" is a value or a file name, not an option.
  if (!argument.startsWith(u'-'))
    return false;
  // One dash or two are taken off, so "-h" gives "h" and "--help" gives "help"; a lone "-" leaves
  // an empty name, which matches nothing.
  QString name = argument.mid(argument.startsWith(u"--"_s) ? 2 : 1);
  // Only the first equals sign counts: "export=a=b.pdf" gives "export". Without one the whole name
  // stays.
  name = name.section(u'=', 0, 0);
  // The whole name must match, case included: "printer" is not taken for "print".
  return windowless.contains(name);
}
