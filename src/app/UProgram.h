// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up and orderly end of the windowed program.
#include "print/UCurrentPrinter.h"
#include "print/UPrintCommands.h"
#include "windows/USettingsDialogs.h"

#include <memory>

class TfrmStempoCard;

// The dialogs that a test answers with a script; the program leaves them empty and gets
// the real ones.
struct TScriptedParts {
  std::unique_ptr<TPrintDialogs> PrintDialogs;
  std::unique_ptr<TSettingsDialogs> SettingsDialogs;
};

// The program's forms and what they share, for the whole run: the printer, then the main
// window, which makes its settings and custom layout dialogs after itself.
struct TForms {
  explicit TForms(TScriptedParts parts = {});
  ~TForms();
  TCurrentPrinter Printer;
  std::unique_ptr<TfrmStempoCard> Main;
};

// Runs the program with its windows; returns the exit status.
int RunProgram(int &argc, char **argv);
