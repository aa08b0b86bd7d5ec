// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/UfrmNameColumns.h"

#include "i18n/UTranslate.h"
#include "windows/UFormTranslation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// A register's name columns are among its first; a table of thousands of columns (a line of
// commas) would make lists no one can use, and cost their making.
constexpr qsizetype MaxOfferedColumns = 100;
// What a list shows of a heading or a first value.
constexpr qsizetype ShownCellLength = 40;

// The width follows the longest item at any time, so the lists can be made empty here and filled
// further down in the constructor.
QComboBox *ColumnList(const char *name, QWidget *parent) {
  auto *list = new QComboBox(parent);
  list->setObjectName(QLatin1String(name));
  list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  return list;
}

// The buddy makes the letter marked with an ampersand in the text move the focus to that list, so
// each caption needs its own letter within a language.
QLabel *Caption(const QString &text, const char *name, QWidget *buddy, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setBuddy(buddy);
  return label;
}

// Reads the item's data, not its index: the data holds the column counted from 0, with -1 for
// "(none)". A list without items has no current data, which reads as 0 and so gives column 0.
std::optional<qsizetype> ColumnOf(const QComboBox &list) {
  const qsizetype column = list.currentData().toLongLong();
  return column >= 0 ? std::optional(column) : std::nullopt;
}

// The search uses qlonglong, the type the items were added with. A column that is not in the list
// gives -1 from findData, which max turns into the first item: "(none)" in the lists of the parts,
// the first column in the whole name's list.
void SelectColumn(QComboBox &list, const std::optional<qsizetype> &column) {
  list.setCurrentIndex(std::max(0, list.findData(column ? qlonglong(*column) : qlonglong(-1))));
}

} // namespace

// The order matters: the lists are filled before ShowChoice selects in them, and the signals are
// connected after it, so that setting up the controls makes no previews of half a choice. One
// UpdatePreview at the end then brings the preview and the OK button in step.
TfrmNameColumns::TfrmNameColumns(const TNameTable &table, const TNameColumns &guess,
                                 const QString &fileName, QWidget *parent)
    : QDialog(parent)
    , Table(table) {
  setObjectName(u"frmNameColumns"_s);
  setWindowTitle(Translate(u"Import names"_s));
  ApplyBiDiMode(this);

  auto *layout = new QVBoxLayout(this);
  auto *question =
      new QLabel(FormatText(Translate(u"Which columns of %s hold the names?"_s), {fileName}), this);
  question->setObjectName(u"lblQuestion"_s);
  question->setWordWrap(true);
  layout->addWidget(question);

  rbWholeName = new QRadioButton(Translate(u"&Whole name in one column:"_s), this);
  rbWholeName->setObjectName(u"rbWholeName"_s);
  rbNameParts = new QRadioButton(Translate(u"Name in &parts:"_s), this);
  rbNameParts->setObjectName(u"rbNameParts"_s);
  cmbWholeName = ColumnList("cmbWholeName", this);
  cmbFirstName = ColumnList("cmbFirstName", this);
  cmbMiddleName = ColumnList("cmbMiddleName", this);
  cmbLastName = ColumnList("cmbLastName", this);

  // A guessed column past the limit stretches the lists, or SelectColumn would not find it. With
  // 300 columns and a guess of last name in column 149, offered goes from 100 to 150.
  qsizetype offered = std::min(ColumnCount(Table), MaxOfferedColumns);
  for (const std::optional<qsizetype> &column : {guess.Full, guess.First, guess.Middle, guess.Last})
    if (column)
      offered = std::max(offered, *column + 1);
  const QStringList firstRow = Table.Rows.empty() ? QStringList() : Table.Rows.front();
  // Only the parts can be left out. This extra item puts column 0 at index 1 here but at index 0
  // in the whole name's list, which is why the column travels as item data.
  for (QComboBox *parts : {cmbFirstName, cmbMiddleName, cmbLastName})
    parts->addItem(Translate(u"(none)"_s), qlonglong(-1));
  for (qsizetype column = 0; column < offered; ++column) {
    // Rows may differ in length, so the first one can end before the last offered column; such a
    // column is shown as having no heading.
    QString cell = CleanName(column < firstRow.size() ? firstRow[column] : QString());
    // A cell of 41 characters or more becomes its first 39 and an ellipsis, 40 in all.
    if (cell.size() > ShownCellLength)
      cell = cell.left(ShownCellLength - 1) + QChar(0x2026);
    // The user counts columns from 1, the item data from 0.
    const QString number = QString::number(column + 1);
    const QString text = cell.isEmpty()
                             ? FormatText(Translate(u"Column %s (no heading)"_s), {number})
                             : FormatText(Translate(u"Column %s: %s"_s), {number, cell});
    for (QComboBox *list : {cmbWholeName, cmbFirstName, cmbMiddleName, cmbLastName})
      list->addItem(text, qlonglong(column));
  }

  auto *grid = new QGridLayout;
  grid->addWidget(rbWholeName, 0, 0, 1, 2);
  grid->addWidget(cmbWholeName, 0, 2);
  grid->addWidget(rbNameParts, 1, 0, 1, 3);
  // Both radio buttons start in this narrow column and span past it, while the captions start in
  // the next one, so the parts stand indented under their button.
  grid->setColumnMinimumWidth(0, 16);
  grid->addWidget(Caption(Translate(u"&First name:"_s), "lblFirstName", cmbFirstName, this), 2, 1);
  grid->addWidget(cmbFirstName, 2, 2);
  grid->addWidget(Caption(Translate(u"&Middle name:"_s), "lblMiddleName", cmbMiddleName, this), 3,
                  1);
  grid->addWidget(cmbMiddleName, 3, 2);
  grid->addWidget(Caption(Translate(u"&Last name:"_s), "lblLastName", cmbLastName, this), 4, 1);
  grid->addWidget(cmbLastName, 4, 2);
  grid->setColumnStretch(2, 1);
  layout->addLayout(grid);

  chkHeadings = new QCheckBox(Translate(u"The first row holds the &headings"_s), this);
  chkHeadings->setObjectName(u"chkHeadings"_s);
  layout->addWidget(chkHeadings);

  auto *preview = new QLabel(Translate(u"The class list begins with:"_s), this);
  preview->setObjectName(u"lblPreview"_s);
  layout->addWidget(preview);
  lbNames = new QListWidget(this);
  lbNames->setObjectName(u"lbNames"_s);
  lbNames->setFocusPolicy(Qt::NoFocus);
  lbNames->setSelectionMode(QAbstractItemView::NoSelection);
  layout->addWidget(lbNames);

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  btnOk = buttons->button(QDialogButtonBox::Ok);
  btnOk->setObjectName(u"btnOk"_s);
  btnOk->setText(Translate(u"&OK"_s));
  QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel);
  cancel->setObjectName(u"btnCancel"_s);
  cancel->setText(Translate(u"&Cancel"_s));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // A text of one name per line has nothing to put together.
  const bool parts = ColumnCount(Table) > 1;
  rbNameParts->setEnabled(parts);

  // Must come before the connections below and after the lists are filled.
  ShowChoice(guess);
  // Switching kinds toggles both buttons and so makes the preview twice; each run builds it anew
  // from the controls, so the last one stands.
  for (QRadioButton *kind : {rbWholeName, rbNameParts})
    connect(kind, &QRadioButton::toggled, this, [this] { UpdatePreview(); });
  for (QComboBox *list : {cmbWholeName, cmbFirstName, cmbMiddleName, cmbLastName})
    connect(list, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
  connect(chkHeadings, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
  UpdatePreview();
}

// A whole name column wins over parts. A guess with neither first nor last name also counts as a
// whole name, even if it has a middle name: with only Middle at 2, the whole name is chosen with
// column 0.
void TfrmNameColumns::ShowChoice(const TNameColumns &columns) {
  const bool whole = columns.Full.has_value() || (!columns.First && !columns.Last);
  rbWholeName->setChecked(whole);
  rbNameParts->setChecked(!whole);
  SelectColumn(*cmbWholeName, columns.Full.value_or(0));
  // The parts start from the guess's, or from the first column for a whole name.
  SelectColumn(*cmbFirstName, whole ? std::optional<qsizetype>(0) : columns.First);
  SelectColumn(*cmbMiddleName, whole ? std::nullopt : columns.Middle);
  SelectColumn(*cmbLastName, whole ? std::nullopt : columns.Last);
  chkHeadings->setChecked(columns.Headed);
}

// Only the lists of the checked kind are read; the columns of the other kind stay empty, whatever
// its disabled lists still show.
TNameColumns TfrmNameColumns::Choice() const {
  TNameColumns columns;
  columns.Headed = chkHeadings->isChecked();
  if (rbWholeName->isChecked()) {
    columns.Full = ColumnOf(*cmbWholeName);
  } else {
    columns.First = ColumnOf(*cmbFirstName);
    columns.Middle = ColumnOf(*cmbMiddleName);
    columns.Last = ColumnOf(*cmbLastName);
  }
  return columns;
}

void TfrmNameColumns::UpdatePreview() {
  const bool whole = rbWholeName->isChecked();
  cmbWholeName->setEnabled(whole);
  for (QComboBox *list : {cmbFirstName, cmbMiddleName, cmbLastName})
    list->setEnabled(!whole);
  // Going through Choice() makes the preview use the same columns the caller gets after OK.
  const QStringList names = NamesOfColumns(Table, Choice(), PreviewNames);
  lbNames->clear();
  lbNames->addItems(names);
  // Columns that give no name would empty the class list.
  btnOk->setEnabled(!names.isEmpty());
}

// The dialog lives on the stack, so its controls still exist when Choice() reads them after exec()
// has returned.
std::optional<TNameColumns> RunNameColumnsDialog(QWidget *parent, const TNameTable &table,
                                                 const TNameColumns &guess,
                                                 const QString &fileName) {
  TfrmNameColumns dialog(table, guess, fileName, parent);
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  return dialog.Choice();
}
