// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The card layout record, the preset catalogue and the one-line description.
#include <QList>
#include <QString>
#include <optional>

struct TStempoCartInfo {
  qint32 RowCount = 0;
  qint32 CardCount = 0;
  qint32 HeaderRows = 0;
  quint8 Orientation = 0; // 0 portrait, 1 landscape
  quint8 DoubleSided = 0; // 0 single, 1 double

  bool operator==(const TStempoCartInfo &) const = default;

  // Stamps on one card: the back page adds RowCount boxes.
  qint32 Stamps() const { return (DoubleSided ? 2 : 1) * RowCount - HeaderRows; }
  // Empty when the record keeps the invariants every renderer relies on,
  // otherwise a message saying which one it breaks.
  QString InvariantError() const;
};

using TStempoCartInfos = QList<TStempoCartInfo>;

// The ten predefined layouts, in catalogue order.
const TStempoCartInfos &PresetTable();

QString CardDescription(const TStempoCartInfo &info);
