// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The font dialog of the settings: face, size, bold, italic, underline, strike-out and
// one of the 16 standard colours, with a sample in the chosen font. The character set
// and anything else of the font it is given travel through unchanged.
#include "util/UUtils.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;

class TFontDialog : public QDialog {
  Q_OBJECT
public:
  explicit TFontDialog(QWidget *parent = nullptr);

  void SetFont(const TFontValue &font);
  // The font given to SetFont with the choices of the controls applied. A face left
  // empty and a size that is not a positive integer keep what the font had.
  TFontValue Font() const;

  // The standard colours in the order the list shows them, as colour values (0x00BBGGRR).
  static const std::array<qint32, 16> &StandardColors();

private:
  void FillColors(qint32 current);
  void UpdateSample();

  TFontValue Given;
  QComboBox *cmbFace = nullptr;
  QComboBox *cmbSize = nullptr;
  QCheckBox *chkBold = nullptr;
  QCheckBox *chkItalic = nullptr;
  QCheckBox *chkUnderline = nullptr;
  QCheckBox *chkStrikeOut = nullptr;
  QComboBox *cmbColor = nullptr;
  QLabel *lblSample = nullptr;
};
