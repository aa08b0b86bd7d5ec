// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/UPrintJobs.h"

#include <QHash>
#include <QPair>

QList<TPrintJob> PlannedJobs(const QList<TPlanStep> &steps, const TRunSides &run) {
  QHash<QPair<int, int>, QList<TPageRecord>> recorded;
  // The shown sheet is answered from its documents before RecordPage is considered, so a run whose
  // only sheet is the shown one may leave that function empty.
  const auto pagesOf = [&](const TPlanPage &page) -> QList<TPageRecord> {
    if (page.Sheet == run.Shown)
      return (page.Side == TSheetSide::Front ? run.Front : run.Back)->Pages();
    // The side is part of the key: three copies of another sheet's front and back make two
    // recordings, not six.
    const QPair<int, int> key(page.Sheet, int(page.Side));
    auto found = recorded.find(key);
    if (found == recorded.end())
      found = recorded.insert(key, {run.RecordPage(page)});
    return *found;
  };
  QList<TPrintJob> jobs;
  for (const TPlanStep &step : steps) {
    if (step.Pause) {
      jobs.append(TPrintJob{TJobKind::Pause, {}});
      continue;
    }
    QList<TPageRecord> pages;
    for (const TPlanPage &page : step.Pages)
      pages += pagesOf(page);
    jobs.append(TPrintJob{step.TwoSided ? TJobKind::TwoSided : TJobKind::Pages, pages});
  }
  return jobs;
}
