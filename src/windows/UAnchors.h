// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps controls at fixed distances from the edges they are anchored to while their
// parent is resized, measured from the designed client size.
#include <QFlags>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

class TAnchors {
public:
  enum TEdge { Left = 1, Top = 2, Right = 4, Bottom = 8 };
  Q_DECLARE_FLAGS(Edges, TEdge)

  explicit TAnchors(QSize designedClientSize)
      : Designed(designedClientSize) {}
  // Records the control's current (designed) geometry with its anchors.
  void Anchor(QWidget *control, Edges edges);
  // Places every recorded control for the new client size.
  void Apply(QSize clientSize) const;

private:
  struct TItem {
    QPointer<QWidget> Control;
    QRect Designed;
    Edges Anchors;
  };
  QSize Designed;
  QList<TItem> Items;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TAnchors::Edges)
