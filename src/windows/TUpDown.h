// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A pair of arrow buttons attached to a line edit that holds an integer: the arrows
// (and the Up/Down keys in the edit) step its value within a range and write it as a
// plain integer, without digit grouping, so that the text always reads back.
#include <QPointer>
#include <QWidget>

#include <QLineEdit>
class QToolButton;

class TUpDown : public QWidget {
  Q_OBJECT
public:
  explicit TUpDown(QWidget *parent = nullptr);

  void SetAssociate(QLineEdit *edit);
  QLineEdit *Associate() const { return Edit; }
  void SetRange(int minimum, int maximum);
  int Minimum() const { return Min; }
  int Maximum() const { return Max; }
  // Steps the edit's value by delta; a text that is not an integer counts as 0.
  void StepBy(int delta);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QPointer<QLineEdit> Edit;
  QToolButton *Up = nullptr;
  QToolButton *Down = nullptr;
  int Min = -1000;
  int Max = 1000;
};
