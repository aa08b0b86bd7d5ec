// SPDX-License-Identifier: GPL-3.0-or-later
#include "layouts/UStempoCartInfo.h"

#include "i18n/UTranslate.h"

QString TStempoCartInfo::InvariantError() const {
  // Each a whole sentence, so that a translation never carries English words inside it.
  if (Orientation > 1)
    return FormatText(Translate(QStringLiteral(
                          "This card layout cannot be drawn: the orientation must be 0 or 1, "
                          "not %d.")),
                      {QString::number(Orientation)});
  if (DoubleSided > 1)
    return FormatText(Translate(QStringLiteral("This card layout cannot be drawn: double sided "
                                               "must be 0 (no) or 1 (yes), not %d.")),
                      {QString::number(DoubleSided)});
  if (CardCount < 1)
    return FormatText(Translate(QStringLiteral("This card layout cannot be drawn: the number of "
                                               "cards must be at least 1, not %d.")),
                      {QString::number(CardCount)});
  if (HeaderRows < 1)
    return FormatText(Translate(QStringLiteral("This card layout cannot be drawn: the number of "
                                               "header rows must be at least 1, not %d.")),
                      {QString::number(HeaderRows)});
  if (HeaderRows >= RowCount)
    return FormatText(Translate(QStringLiteral("This card layout cannot be drawn: %d header rows "
                                               "must be fewer than its %d rows.")),
                      {QString::number(HeaderRows), QString::number(RowCount)});
  return {};
}

const TStempoCartInfos &PresetTable() {
  // RowCount, CardCount, HeaderRows, Orientation, DoubleSided
  static const TStempoCartInfos presets = {
      {27, 3, 4, 0, 1}, {14, 3, 3, 0, 1}, {27, 6, 4, 1, 1}, {14, 6, 3, 1, 1}, {27, 3, 2, 0, 0},
      {17, 3, 2, 0, 0}, {6, 3, 1, 0, 0},  {27, 6, 2, 1, 0}, {17, 6, 2, 1, 0}, {6, 6, 1, 1, 0},
  };
  return presets;
}

QString CardDescription(const TStempoCartInfo &info) {
  const qint32 stamps = info.Stamps();
  const QString body =
      info.CardCount == 1
          ? FormatText(info.Orientation == 0
                           ? Translate(QStringLiteral("portrait 1 card with %d stamps"))
                           : Translate(QStringLiteral("landscape 1 card with %d stamps")),
                       {QString::number(stamps)})
          : FormatText(info.Orientation == 0
                           ? Translate(QStringLiteral("portrait %d cards with %d stamps"))
                           : Translate(QStringLiteral("landscape %d cards with %d stamps")),
                       {QString::number(info.CardCount), QString::number(stamps)});
  const QString prefix = info.DoubleSided == 1 ? Translate(QStringLiteral("Double sided"))
                                               : Translate(QStringLiteral("Single sided"));
  return prefix + QLatin1Char(' ') + body;
}
