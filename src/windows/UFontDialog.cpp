// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/UFontDialog.h"

#include "i18n/UTranslate.h"
#include "util/UUtilsStrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// The names of the standard colours, translated when the list is filled.
QStringList StandardColorNames() {
  // The order must match StandardColors() entry by entry, because FillColors pairs names and
  // values by index.
  return {Translate(u"Black"_s), Translate(u"Maroon"_s),  Translate(u"Green"_s),
          Translate(u"Olive"_s), Translate(u"Navy"_s),    Translate(u"Purple"_s),
          Translate(u"Teal"_s),  Translate(u"Gray"_s),    Translate(u"Silver"_s),
          Translate(u"Red"_s),   Translate(u"Lime"_s),    Translate(u"Yellow"_s),
          Translate(u"Blue"_s),  Translate(u"Fuchsia"_s), Translate(u"Aqua"_s),
          Translate(u"White"_s)};
}

// Converts through TFontValue, as the sample does, so that the icon and the sample text show the
// same colour for a value.
QIcon Swatch(qint32 colorValue) {
  QPixmap pixmap(16, 12);
  TFontValue font;
  font.Color = colorValue;
  pixmap.fill(font.ToQColor());
  return QIcon(pixmap);
}

QCheckBox *NewCheckBox(const QString &text, const char *name, QWidget *parent) {
  auto *box = new QCheckBox(text, parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

} // namespace

const std::array<qint32, 16> &TFontDialog::StandardColors() {
  // Red is in the low byte: 0x0000FF is paired with "Red" and 0xFF0000 with "Blue". A value added
  // or moved here needs the same change in StandardColorNames(), and the array size must follow.
  static const std::array<qint32, 16> colors = {
      0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
      0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  return colors;
}

TFontDialog::TFontDialog(QWidget *parent)
    : QDialog(parent) {
  setObjectName(u"frmFont"_s);
  setWindowTitle(Translate(u"Font"_s));
  auto *form = new QFormLayout(this);

  cmbFace = new QComboBox(this);
  cmbFace->setObjectName(u"cmbFace"_s);
  cmbFace->setEditable(true);
  // A typed face name stays in the edit field and is not added to the list when Enter is pressed.
  cmbFace->setInsertPolicy(QComboBox::NoInsert);
  cmbFace->addItems(QFontDatabase::families());
  cmbFace->setMinimumWidth(240);
  form->addRow(Translate(u"&Font:"_s), cmbFace);

  cmbSize = new QComboBox(this);
  cmbSize->setObjectName(u"cmbSize"_s);
  cmbSize->setEditable(true);
  cmbSize->setInsertPolicy(QComboBox::NoInsert);
  for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    cmbSize->addItem(QString::number(size));
  // The validator limits what can be typed, but an empty field still occurs while editing, and
  // SetFont can put in a number outside this range. Font() therefore checks the size again.
  cmbSize->setValidator(new QIntValidator(1, 9999, cmbSize));
  form->addRow(Translate(u"&Size:"_s), cmbSize);

  auto *style = new QHBoxLayout;
  chkBold = NewCheckBox(Translate(u"&Bold"_s), "chkBold", this);
  chkItalic = NewCheckBox(Translate(u"&Italic"_s), "chkItalic", this);
  style->addWidget(chkBold);
  style->addWidget(chkItalic);
  style->addStretch();
  form->addRow(Translate(u"Style:"_s), style);

  auto *effects = new QHBoxLayout;
  chkUnderline = NewCheckBox(Translate(u"&Underline"_s), "chkUnderline", this);
  chkStrikeOut = NewCheckBox(Translate(u"Stri&keout"_s), "chkStrikeOut", this);
  effects->addWidget(chkUnderline);
  effects->addWidget(chkStrikeOut);
  effects->addStretch();
  form->addRow(Translate(u"Effects:"_s), effects);

  cmbColor = new QComboBox(this);
  cmbColor->setObjectName(u"cmbColor"_s);
  form->addRow(Translate(u"Co&lor:"_s), cmbColor);

  /* TRANSLATORS: sample text of the font dialog, letters of your script in the chosen font. */
  lblSample = new QLabel(Translate(u"AaBbYyZz"_s), this);
  lblSample->setObjectName(u"lblSample"_s);
  lblSample->setAlignment(Qt::AlignCenter);
  lblSample->setFrameShape(QFrame::StyledPanel);
  // Fixed, so that a large size does not grow the dialog: the sample is cut instead.
  lblSample->setFixedHeight(72);
  // The sample's text width is ignored too, so a wide face cannot push the dialog wider.
  lblSample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // Without this the label would not paint the white Window colour that UpdateSample puts in its
  // palette.
  lblSample->setAutoFillBackground(true);
  form->addRow(Translate(u"Sample:"_s), lblSample);

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // The button texts come from the program's own catalogue, so they follow its language and not
  // that of Qt's translations.
  buttons->button(QDialogButtonBox::Ok)->setText(Translate(u"&OK"_s));
  buttons->button(QDialogButtonBox::Cancel)->setText(Translate(u"&Cancel"_s));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);

  // Connected only after every control exists: UpdateSample reads them all through Font() and
  // writes to lblSample, while filling a combo box above already changes its current text.
  connect(cmbFace, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });
  connect(cmbSize, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });
  for (QCheckBox *box : {chkBold, chkItalic, chkUnderline, chkStrikeOut})
    connect(box, &QCheckBox::toggled, this, [this] { UpdateSample(); });
  connect(cmbColor, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
  SetFont(Given);
}

// Rebuilds the list with each item's colour value as its data, which Font() reads back. Clearing
// and refilling change the current index, so UpdateSample runs on intermediate states until the
// final index is set.
void TFontDialog::FillColors(qint32 current) {
  cmbColor->clear();
  const QStringList names = StandardColorNames();
  for (size_t i = 0; i < StandardColors().size(); ++i)
    cmbColor->addItem(Swatch(StandardColors()[i]), names[qsizetype(i)], StandardColors()[i]);
  // Matches by value, not by name; -1 means that no standard colour equals it.
  int index = cmbColor->findData(current);
  // A colour outside the list (a system colour, or one set in the file) stays
  // choosable, so that confirming the dialog does not change it.
  if (index < 0) {
    /* TRANSLATORS: a text colour that is none of the standard colours. */
    cmbColor->addItem(Swatch(current), Translate(u"Custom"_s), current);
    index = cmbColor->count() - 1;
  }
  cmbColor->setCurrentIndex(index);
}

void TFontDialog::SetFont(const TFontValue &font) {
  // Must come first: the setters below emit signals that run UpdateSample, and Font() starts from
  // Given. With the old value still there, the fallbacks would come from the previous font.
  Given = font;
  cmbFace->setEditText(font.Name);
  cmbSize->setEditText(QString::number(font.Size));
  chkBold->setChecked(font.Style & TFontValue::Bold);
  chkItalic->setChecked(font.Style & TFontValue::Italic);
  chkUnderline->setChecked(font.Style & TFontValue::Underline);
  chkStrikeOut->setChecked(font.Style & TFontValue::StrikeOut);
  FillColors(font.Color);
  UpdateSample();
}

// Starts from the font last given and overwrites only what the controls hold in usable form.
// Whatever the dialog cannot show or read passes through unchanged, and the result can be taken at
// any moment, even in the middle of typing.
TFontValue TFontDialog::Font() const {
  TFontValue font = Given;
  const QString face = cmbFace->currentText().trimmed();
  if (!face.isEmpty())
    font.Name = face;
  // Text that does not parse, zero and negative numbers keep the given size. With a given size of
  // 10, clearing the field still yields 10; a given size of -12 also survives, because the -12
  // shown is not taken as input.
  if (const std::optional<qint32> size = ParseInteger(cmbSize->currentText().trimmed());
      size && *size > 0)
    font.Size = *size;
  constexpr quint8 StyleBits =
      TFontValue::Bold | TFontValue::Italic | TFontValue::Underline | TFontValue::StrikeOut;
  // Only the four bits with a check box are replaced; other bits set in the given style are
  // carried over.
  font.Style = quint8((Given.Style & ~StyleBits) | (chkBold->isChecked() ? TFontValue::Bold : 0) |
                      (chkItalic->isChecked() ? TFontValue::Italic : 0) |
                      (chkUnderline->isChecked() ? TFontValue::Underline : 0) |
                      (chkStrikeOut->isChecked() ? TFontValue::StrikeOut : 0));
  // The index is -1 while FillColors has emptied the list; the given colour then stands in.
  if (cmbColor->currentIndex() >= 0)
    font.Color = cmbColor->currentData().toInt();
  return font;
}

// Runs on each change of a control and rebuilds the sample from Font(), so the sample shows the
// very value a caller would get.
void TFontDialog::UpdateSample() {
  const TFontValue font = Font();
  lblSample->setFont(font.ToQFont());
  QPalette palette = lblSample->palette();
  palette.setColor(QPalette::WindowText, font.ToQColor());
  // The background is always white, whatever the desktop theme, so a light text colour such as
  // white cannot be seen in the sample.
  palette.setColor(QPalette::Window, Qt::white);
  lblSample->setPalette(palette);
}
