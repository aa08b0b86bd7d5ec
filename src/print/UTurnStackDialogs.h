// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pause of two-sided printing by hand: the window that shows how to put the printed
// stack back into the printer, and the two questions that teach the program a printer's way
// the first time.
#include "render/UStackTurn.h"

#include <QDialog>

class QCheckBox;

// "Print the back pages" goes on (accept); Cancel prints no back.
class TfrmTurnStack : public QDialog {
  Q_OBJECT
public:
  TfrmTurnStack(const TLearnedTurn &learned, bool landscape, QWidget *parent = nullptr);
};

// Two questions a user answers by looking at a printed sheet.
class TfrmCheckBacks : public QDialog {
  Q_OBJECT
public:
  explicit TfrmCheckBacks(QWidget *parent = nullptr);
  bool BacksOnTheOtherSide() const;
  bool BacksUpright() const;

private:
  QCheckBox *chkOtherSide;
  QCheckBox *chkUpright;
};
