// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/UPaperSource.h"

#include "i18n/UTranslate.h"
#include "util/UErrors.h"

using namespace Qt::Literals::StringLiterals;

// Common ground for paper sources: a default text for a missing printer, the check that throws it,
// and a fixed sheet. Two lookups lead from a paper name to a Qt id, and from the id to a size.
QString TPaperSource::NotInstalledText() const {
  return Translate(u"There is no default printer currently selected."_s);
}

void RequireInstalled(const TPaperSource &printer) {
  if (!printer.IsInstalled())
    throw TUserError(printer.NotInstalledText());
}

TFixedPaperSource::TFixedPaperSource(QSize portraitLoMetric, int orientation)
    : Portrait(portraitLoMetric) {
  SetOrientation(orientation);
}

QSize TFixedPaperSource::PaperSizeLoMetric() const {
  // Portrait itself stays unchanged, so turning repeatedly loses nothing: 2100 x 2970 reads as
  // 2970 x 2100 in landscape.
  return OrientationValue == 1 ? Portrait.transposed() : Portrait;
}

std::optional<QSize> StandardPaperLoMetric(QPageSize::PageSizeId id) {
  // Custom lies inside the enum's range, so the bounds alone would let it through.
  if (id == QPageSize::Custom || id < 0 || id > QPageSize::LastPageSize)
    return std::nullopt;
  const QSizeF millimetres = QPageSize::size(id, QPageSize::Millimeter);
  if (millimetres.isEmpty())
    return std::nullopt;
  // Rounded, not truncated, so that 215.9 mm cannot end up as 2158.
  return QSize(qRound(millimetres.width() * 10), qRound(millimetres.height() * 10));
}

std::optional<QPageSize::PageSizeId> StandardPaperByName(const QString &name) {
  const QString wanted = name.trimmed();
  if (wanted.isEmpty())
    return std::nullopt;
  for (int i = 0; i <= int(QPageSize::LastPageSize); ++i) {
    const auto id = QPageSize::PageSizeId(i);
    if (id == QPageSize::Custom)
      continue;
    // Qt's key or its display name will do; the lowest matching id wins.
    if (QPageSize::key(id).compare(wanted, Qt::CaseInsensitive) == 0 ||
        QPageSize::name(id).compare(wanted, Qt::CaseInsensitive) == 0)
      return id;
  }
  return std::nullopt;
}
