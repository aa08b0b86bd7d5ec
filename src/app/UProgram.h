// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up and orderly end of the windowed program.
#include <memory>

class TfrmStempoCard;
class TfrmSettings;
class TfrmCustomStempoCard;

// The three forms, created in the order the program relies on (the main window
// first, so it becomes the main form) and destroyed in reverse.
struct TForms {
  TForms();
  ~TForms();
  std::unique_ptr<TfrmStempoCard> Main;
  std::unique_ptr<TfrmSettings> Settings;
  std::unique_ptr<TfrmCustomStempoCard> Custom;
};

// Runs the program with its windows; returns the exit status.
int RunProgram(int &argc, char **argv);
