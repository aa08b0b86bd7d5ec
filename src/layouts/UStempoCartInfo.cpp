// SPDX-License-Identifier: GPL-3.0-or-later
#include "layouts/UStempoCartInfo.h"

#include "i18n/UTranslate.h"

using namespace Qt::Literals::StringLiterals;

// The checks run in field order and stop at the first broken rule, so a record with several faults
// reports one. Orientation and DoubleSided are unsigned, which is why only their upper bound is
// tested.
QString TStempoCartInfo::InvariantError() const {
  // Each a whole sentence, so that a translation never carries English words inside it.
  if (Orientation > 1)
    return FormatText(
        Translate(u"This card layout cannot be drawn: the orientation must be 0 or 1, "
                  "not %d."_s),
        {QString::number(Orientation)});
  if (DoubleSided > 1)
    return FormatText(Translate(u"This card layout cannot be drawn: double sided "
                                "must be 0 (no) or 1 (yes), not %d."_s),
                      {QString::number(DoubleSided)});
  if (CardCount < 1)
    return FormatText(Translate(u"This card layout cannot be drawn: the number of "
                                "cards must be at least 1, not %d."_s),
                      {QString::number(CardCount)});
  if (HeaderRows < 1)
    return FormatText(Translate(u"This card layout cannot be drawn: the number of "
                                "header rows must be at least 1, not %d."_s),
                      {QString::number(HeaderRows)});
  // With HeaderRows at least 1 by now, passing this means RowCount is at least 2 and Stamps is at
  // least 1: 6 rows with 1 header row, single sided, leave 5.
  if (HeaderRows >= RowCount)
    return FormatText(Translate(u"This card layout cannot be drawn: %d header rows "
                                "must be fewer than its %d rows."_s),
                      {QString::number(HeaderRows), QString::number(RowCount)});
  return {};
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const TStempoCartInfos &PresetTable() {
  // RowCount, CardCount, HeaderRows, Orientation, DoubleSided
  static const TStempoCartInfos presets = {
      {27, 3, 4, 0, 1}, {14, 3, 3, 0, 1}, {27, 6, 4, 1, 1}, {14, 6, 3, 1, 1}, {27, 3, 2, 0, 0},
      {17, 3, 2, 0, 0}, {6, 3, 1, 0, 0},  {27, 6, 2, 1, 0}, {17, 6, 2, 1, 0}, {6, 6, 1, 1, 0},
  };
  return presets;
}

QString CardDescription(const TStempoCartInfo &info) {
  // A double-sided card of 27 rows with 4 header rows has 2 * 27 - 4 = 50 stamps; a single-sided
  // one with 2 has 25.
  const qint32 stamps = info.Stamps();
  // One card has its own sentences, which take only the stamp count; the others take the card
  // count first, so the arguments must keep that order.
  const QString body =
      info.CardCount == 1
          ? FormatText(info.Orientation == 0 ? Translate(u"portrait 1 card with %d stamps"_s)
                                             : Translate(u"landscape 1 card with %d stamps"_s),
                       {QString::number(stamps)})
          : FormatText(info.Orientation == 0 ? Translate(u"portrait %d cards with %d stamps"_s)
                                             : Translate(u"landscape %d cards with %d stamps"_s),
                       {QString::number(info.CardCount), QString::number(stamps)});
  const QString prefix =
      info.DoubleSided == 1 ? Translate(u"Double sided"_s) : Translate(u"Single sided"_s);
  return prefix + QLatin1Char(' ') + body;
}
