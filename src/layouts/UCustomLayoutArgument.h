// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A custom layout named on the command line as SIDES,STAMPS,HEADER,CARDS, for
// example "double-landscape,10,2,1". It is built through the custom layout model,
// choice by choice in the dialog's order, so the command line yields exactly the
// layouts the dialog offers.
#include "layouts/UStempoCartInfo.h"

#include <QString>
#include <QStringList>
#include <optional>

struct TCustomLayoutArgument {
  std::optional<TStempoCartInfo> Card; // set when the argument names an offered layout
  QString Error;                       // otherwise a translated message for the user
};

// The names of the print sides on the command line, by print-sides code (0 to 3).
const QStringList &PrintSidesNames();

TCustomLayoutArgument ParseCustomLayout(const QString &argument);

// The layout as the command line names it: a preset's number from 1 ("3"), or another layout
// as SIDES,STAMPS,HEADER,CARDS. Kept in the settings file, so that it reads as the options do.
QString LayoutArgument(const TStempoCartInfo &card);
// The layout such a text names: a preset, or a layout the custom layout dialog offers; none
// for anything else.
std::optional<TStempoCartInfo> LayoutOfArgument(const QString &text);
