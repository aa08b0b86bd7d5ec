// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/UPrintPlan.h"

#include <algorithm>

QList<TSheetSide> PrintAllOrder(int copies, bool collate) {
  QList<TSheetSide> order;
  if (collate) {
    order.fill(TSheetSide::Front, copies);
    for (int i = 0; i < copies; ++i)
      order.append(TSheetSide::Back);
  } else {
    for (int i = 0; i < copies; ++i)
      order << TSheetSide::Front << TSheetSide::Back;
  }
  return order;
}

namespace {

QList<TSheetSide> SidesInOrder(const TPrintChoices &choices, int copies) {
  switch (choices.Command) {
  case TPrintCommandKind::Front:
    return QList<TSheetSide>(copies, TSheetSide::Front);
  case TPrintCommandKind::Back:
    return QList<TSheetSide>(copies, TSheetSide::Back);
  case TPrintCommandKind::All:
  case TPrintCommandKind::AlignmentSheet:
    break;
  }
  return PrintAllOrder(copies, choices.Collate);
}

} // namespace

QList<TPlanStep> PlanPrint(const TPrintChoices &choices) {
  const int copies = std::max(0, choices.Copies);
  // Each job a whole sheet, so collating changes nothing. A file has no second side to
  // turn to; it gets the sides one after the other.
  if (choices.Command == TPrintCommandKind::All && choices.TwoSided && choices.HasBack &&
      !choices.ToFile)
    return QList<TPlanStep>(copies,
                            TPlanStep{{{0, TSheetSide::Front}, {0, TSheetSide::Back}}, true});
  QList<TPlanPage> pages;
  for (const TSheetSide side : SidesInOrder(choices, copies))
    if (side == TSheetSide::Front || choices.HasBack)
      pages.append(TPlanPage{0, side});
  QList<TPlanStep> steps;
  if (choices.ToFile) {
    if (!pages.isEmpty())
      steps.append(TPlanStep{pages, false});
    return steps;
  }
  for (const TPlanPage &page : pages)
    steps.append(TPlanStep{{page}, false});
  return steps;
}
