// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/UAnchors.h"

void TAnchors::Anchor(QWidget *control, Edges edges) {
  Items.append({control, control->geometry(), edges});
}

void TAnchors::Apply(QSize clientSize) const {
  const int dw = clientSize.width() - Designed.width();
  const int dh = clientSize.height() - Designed.height();
  for (const TItem &item : Items) {
    if (!item.Control)
      continue;
    QRect r = item.Designed;
    // Anchored to both edges of an axis: the control stretches; to the far edge
    // only: it moves with it; otherwise it stays where it was designed.
    if (item.Anchors & Right) {
      if (item.Anchors & Left)
        r.setWidth(r.width() + dw);
      else
        r.moveLeft(r.left() + dw);
    }
    if (item.Anchors & Bottom) {
      if (item.Anchors & Top)
        r.setHeight(r.height() + dh);
      else
        r.moveTop(r.top() + dh);
    }
    item.Control->setGeometry(r);
  }
}
