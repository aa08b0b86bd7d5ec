// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line's two jobs, each with the settings loaded and a print session of the
// core over them: its export, and the window's print commands without the window. Both end
// with their exit status; an error's message is on stderr.
#include "layouts/UStempoCartInfo.h"
#include "session/UPrintSession.h"

#include <QPageSize>
#include <QString>
#include <QStringList>
#include <optional>

// The settings file of --settings (empty: the window's own file) and the command line,
// which decides portable mode.
struct TSettingsChoice {
  QString File;
  QStringList Arguments;
  // --names FILE: the class list the pages are drawn with instead of the settings' own.
  QString NamesFile;
  // --name-columns LIST: the columns of NamesFile its names come from (headings or numbers
  // from 1); empty: those its headings name.
  QStringList NameColumns;
};

// The pages of card as choice asks, drawn with the settings loaded.
int Export(const TStempoCartInfo &card, const TExportChoice &choice,
           const TSettingsChoice &settings);

// What --print prints of a double-sided layout: both sides, one job per page (for a printer
// with a duplex unit or a virtual one), the fronts or the backs alone, or both by hand.
enum class TPrintSides { All, FrontsOnly, BacksOnly, ByHand };

struct TPrintRequest {
  QString Printer;                            // empty: the default printer
  std::optional<QPageSize::PageSizeId> Paper; // none: the printer's own paper
  int Copies = 1;
  bool Collate = false;
  bool Duplex = false;
  bool AlignmentSheet = false;
  TPrintSides Sides = TPrintSides::All;
  TStempoCartInfo Card;
};

// The window's print-all command (or its alignment sheet) without the window: the same
// jobs in the same order, with the same check after each one.
int Print(const TPrintRequest &request, const TSettingsChoice &settings);
