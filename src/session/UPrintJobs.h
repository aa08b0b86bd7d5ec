// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print jobs of a plan's steps with the pages of a run, as data: the print system is
// no part of the core, so a job says what goes out and the print commands (print/) send it.
#include "render/TPageDocument.h"
#include "render/UPrintPlan.h"

#include <QList>
#include <functional>

// What a job is: pages printed one side each, one sheet's front and back as one two-sided
// job, or the pause of two-sided printing by hand, which has no pages.
enum class TJobKind { Pages, TwoSided, Pause };

struct TPrintJob {
  TJobKind Kind = TJobKind::Pages;
  QList<TPageRecord> Pages;
};

// The pages of a run for one print command. The shown sheet has its sides recorded in Front
// and Back; another sheet's page is recorded by RecordPage when a job needs it.
struct TRunSides {
  const TPageDocument *Front = nullptr;
  const TPageDocument *Back = nullptr;
  int Sheets = 1;
  int Shown = 0;
  std::function<TPageRecord(const TPlanPage &)> RecordPage;
};

// The jobs of the plan's steps, with the pages of the run: the shown sheet's pages as its
// sides hold them, a page of another sheet recorded once and shared by its copies.
QList<TPrintJob> PlannedJobs(const QList<TPlanStep> &steps, const TRunSides &run);
