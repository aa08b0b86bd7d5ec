// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The columns of an imported register: before the class list changes, the user sees the first
// names the import would take and may pick the columns they come from, one with the whole
// name or the first, middle and last name. The columns the headings name are the default.
#include "classlist/UClassList.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

class TfrmNameColumns : public QDialog {
  Q_OBJECT
public:
  // The dialog keeps its own copy of the table.
  TfrmNameColumns(const TNameTable &table, const TNameColumns &guess, const QString &fileName,
                  QWidget *parent = nullptr);
  // The columns as the controls choose them.
  TNameColumns Choice() const;
  // How many names the preview shows at most.
  static constexpr int PreviewNames = 8;

private:
  void ShowChoice(const TNameColumns &columns);
  void UpdatePreview();

  TNameTable Table;
  QRadioButton *rbWholeName;
  QRadioButton *rbNameParts;
  QComboBox *cmbWholeName;
  QComboBox *cmbFirstName;
  QComboBox *cmbMiddleName;
  QComboBox *cmbLastName;
  QCheckBox *chkHeadings;
  QListWidget *lbNames;
  QPushButton *btnOk;
};

// Shows the dialog and waits for it: the columns the user confirmed, none when cancelled.
std::optional<TNameColumns> RunNameColumnsDialog(QWidget *parent, const TNameTable &table,
                                                 const TNameColumns &guess,
                                                 const QString &fileName);
