// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/UPrintPlan.h"

#include <algorithm>

// For two copies of sheets 0 and 1, collating gives front 0, front 1, front 0, front 1, then the
// backs in that same order. Uncollated gives front 0, back 0, front 1, back 1, and then the same
// four again. A count of zero or less leaves its loop unentered and the list empty.
QList<TPlanPage> PrintAllOrder(int copies, bool collate, int sheets) {
  QList<TPlanPage> order;
  const auto everySheet = [&](TSheetSide side) {
    for (int sheet = 0; sheet < sheets; ++sheet)
      order.append(TPlanPage{sheet, side});
  };
  if (collate) {
    for (int i = 0; i < copies; ++i)
      everySheet(TSheetSide::Front);
    for (int i = 0; i < copies; ++i)
      everySheet(TSheetSide::Back);
  } else {
    for (int i = 0; i < copies; ++i)
      for (int sheet = 0; sheet < sheets; ++sheet)
        order << TPlanPage{sheet, TSheetSide::Front} << TPlanPage{sheet, TSheetSide::Back};
  }
  return order;
}

namespace {

// Backs are listed here even for a layout that has none; PlanPrint drops them afterwards.
QList<TPlanPage> PagesInOrder(const TPrintChoices &choices, int copies, int sheets) {
  QList<TPlanPage> pages;
  switch (choices.Command) {
  case TPrintCommandKind::Front:
  case TPrintCommandKind::Back: {
    const TSheetSide side =
        choices.Command == TPrintCommandKind::Front ? TSheetSide::Front : TSheetSide::Back;
    for (int i = 0; i < copies; ++i)
      for (int sheet = 0; sheet < sheets; ++sheet)
        pages.append(TPlanPage{sheet, side});
    return pages;
  }
  case TPrintCommandKind::All:
  case TPrintCommandKind::AlignmentSheet:
    break;
  }
  return PrintAllOrder(copies, choices.Collate, sheets);
}

} // namespace

QList<TPlanStep> PlanPrint(const TPrintChoices &choices) {
  // A negative number of copies counts as none, whereas a run always counts at least one sheet.
  const int copies = std::max(0, choices.Copies);
  const int sheets =
      choices.Command == TPrintCommandKind::AlignmentSheet ? 1 : std::max(1, choices.Sheets);
  QList<TPlanStep> steps;
  // Each job a whole sheet, so collating changes nothing. A file has no second side to
  // turn to; it gets the sides one after the other.
  if (choices.Command == TPrintCommandKind::All && choices.TwoSided && choices.HasBack &&
      !choices.ToFile) {
    for (int i = 0; i < copies; ++i)
      for (int sheet = 0; sheet < sheets; ++sheet)
        steps.append(TPlanStep{{{sheet, TSheetSide::Front}, {sheet, TSheetSide::Back}}, true});
    return steps;
  }
  // The alignment sheet can get here with TwoSided set, because the branch above takes print all
  // alone.
  const bool everySide = choices.Command == TPrintCommandKind::All ||
                         choices.Command == TPrintCommandKind::AlignmentSheet;
  if (everySide && choices.ByHand && choices.HasBack && !choices.ToFile) {
    // Two copies of one sheet become front, front, pause, back, back: five steps, each page a job
    // of its own.
    for (const TSheetSide side : {TSheetSide::Front, TSheetSide::Back}) {
      if (side == TSheetSide::Back)
        steps.append(TPlanStep{{}, false, true});
      for (int i = 0; i < copies; ++i)
        for (int sheet = 0; sheet < sheets; ++sheet)
          steps.append(TPlanStep{{{sheet, side}}, false});
    }
    return steps;
  }
  QList<TPlanPage> pages;
  for (const TPlanPage &page : PagesInOrder(choices, copies, sheets))
    if (page.Side == TSheetSide::Front || choices.HasBack)
      pages.append(page);
  // A back command on a layout without a back has lost all its pages by now, so a file gets no job
  // rather than an empty one.
  if (choices.ToFile) {
    if (!pages.isEmpty())
      steps.append(TPlanStep{pages, false});
    return steps;
  }
  for (const TPlanPage &page : pages)
    steps.append(TPlanStep{{page}, false});
  return steps;
}
