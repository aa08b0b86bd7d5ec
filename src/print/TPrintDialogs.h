// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the print commands ask the user: the print and printer setup dialogs, the progress of
// a long command, and the print session's questions of two-sided printing by hand. The window
// answers with Qt's dialogs (print/UPrintDialogs), the command line from its options and the
// terminal, a test with a script.
#include "session/UPrintSession.h"

#include <QtGlobal>

class QPrinter;

struct TPrintDialogAnswer {
  bool Accepted = false;
  int Copies = 1;
  bool Collate = false;
  // Both sides of each sheet in one job (only when the dialog offered it).
  bool Duplex = false;
};

// The print dialogs, and the questions of the session's pause and after it.
class TPrintDialogs : public TPrintQuestions {
public:
  // The print dialog on printer (printer, its properties, copies, collate, a PDF
  // file instead of a printer), opened showing copies and collate. On OK the
  // printer holds the chosen printer or file, set to print every page in order.
  virtual TPrintDialogAnswer ExecPrint(QPrinter &printer, int copies, bool collate) = 0;
  // Printer, paper and orientation. True on OK, and the printer then holds the
  // choice; on Cancel the printer is left as it was.
  virtual bool ExecPrinterSetup(QPrinter &printer) = 0;
  // Whether the next print dialog offers two-sided printing (a double-sided layout);
  // the dialog offers it only for a printer with a duplex unit.
  virtual void OfferDuplex(bool offered) { (void)offered; }
  // Before job number job (from 1) of total, for a command of more than a few jobs;
  // false when the user cancelled, which stops the command before that job. Job 0:
  // the command has ended, however it ended.
  virtual bool JobProgress(int job, int total) {
    Q_UNUSED(job);
    Q_UNUSED(total);
    return true;
  }
};
