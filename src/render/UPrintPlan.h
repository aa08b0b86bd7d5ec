// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which print jobs a print command sends, and which pages each job holds, as data: the
// window and the command line walk the same plan, and a test reads it without a printer.
// A run prints the sheets of one layout (one, or as many as a class list needs); each sheet
// has a front and, for a double-sided layout, a back page.
#include <QList>

enum class TSheetSide { Front, Back };

// One side of one sheet of the run.
struct TPlanPage {
  int Sheet = 0;
  TSheetSide Side = TSheetSide::Front;
  bool operator==(const TPlanPage &) const = default;
};

// The pages of print all, a job each, for copies of a run of sheets: per copy, per sheet in
// the run's order. Collated: all fronts of all sheets, then all backs in the same order;
// otherwise each sheet's front and back follow each other.
QList<TPlanPage> PrintAllOrder(int copies, bool collate, int sheets = 1);

// One print job: its pages in order. Two-sided: the pages are the sides of one sheet, the
// back printed behind the front. A pause has no pages: two-sided by hand stops there until
// the user has put the printed stack back into the printer.
struct TPlanStep {
  QList<TPlanPage> Pages;
  bool TwoSided = false;
  bool Pause = false;
  bool operator==(const TPlanStep &) const = default;
};

enum class TPrintCommandKind { All, Front, Back, AlignmentSheet };

// What the print dialog (or the command line) chose, and what the run has to offer.
struct TPrintChoices {
  TPrintCommandKind Command = TPrintCommandKind::All;
  int Copies = 1;
  bool Collate = false;
  // Each sheet copy as one two-sided job, on a printer that prints both sides.
  bool TwoSided = false;
  // Whether the layout has a back page; without one the back's jobs are left out.
  bool HasBack = false;
  // A file takes one document: the same pages in the same order as one job.
  bool ToFile = false;
  // The sheets of the run; the alignment sheet is always one.
  int Sheets = 1;
  // Both sides on a printer that prints one: all fronts, a pause, then all backs.
  bool ByHand = false;
};

// The jobs of a command, in the order they are sent. Print all and the alignment sheet
// print every side of a copy, in PrintAllOrder; the front and back commands that side of
// every sheet per copy, where collating means nothing. Two-sided jobs, one per sheet copy,
// are for print all alone: the alignment sheet is measured one side at a time. By hand (print
// all and the alignment sheet of a layout with a back, to a printer): the fronts of every
// copy and sheet, the pause, then the backs in the same order; collating means nothing.
QList<TPlanStep> PlanPrint(const TPrintChoices &choices);
