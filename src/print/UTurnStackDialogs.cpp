// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/UTurnStackDialogs.h"

#include "i18n/UTranslate.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// In logical pixels: the screen's scale is applied where the picture is drawn, and the dialog's
// minimum width is derived from this too.
constexpr QSize PictureSize(360, 150);

QLabel *WrappedLabel(const QString &text, const char *name, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setWordWrap(true);
  return label;
}

} // namespace

// The wording, the turn and the picture are all worked out from the same learned way and
// orientation, so they have to be given the same two values or the text would contradict the
// picture. The dialog only asks: accepting it is what TQtPrintDialogs::TurnStack returns as true,
// and Cancel or closing the window gives false.
TfrmTurnStack::TfrmTurnStack(const TLearnedTurn &learned, bool landscape, QWidget *parent)
    : QDialog(parent) {
  setObjectName(u"frmTurnStack"_s);
  setWindowTitle(Translate(u"Print the back pages"_s));
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(WrappedLabel(PauseText(learned, landscape), "lblPrinted", this));
  const TStackTurn turn = TurnFor(learned, landscape);
  auto *picture = new QLabel(this);
  picture->setObjectName(u"lblPicture"_s);
  const qreal ratio = devicePixelRatioF();
  // Drawn in device pixels to stay sharp on a scaled screen: at a ratio of 1.5 the image is 540 by
  // 225. Setting the same ratio on the pixmap makes the label show it at 360 by 150 again; without
  // that it would appear one and a half times too large.
  QPixmap pixmap = QPixmap::fromImage(StackTurnPicture(turn, landscape, PictureSize * ratio));
  pixmap.setDevicePixelRatio(ratio);
  picture->setPixmap(pixmap);
  picture->setAlignment(Qt::AlignCenter);
  layout->addWidget(picture);
  layout->addWidget(WrappedLabel(StackTurnText(turn), "lblTurn", this));
  if (!learned.Confirmed)
    layout->addWidget(WrappedLabel(FirstTimeText(), "lblFirstTime", this));
  auto *buttons = new QDialogButtonBox(this);
  // The accept role makes this button of our own emit the box's accepted signal, as a standard OK
  // would.
  QPushButton *go =
      buttons->addButton(Translate(u"&Print the back pages"_s), QDialogButtonBox::AcceptRole);
  go->setObjectName(u"btnPrintBacks"_s);
  go->setDefault(true);
  QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setText(Translate(u"&Cancel"_s));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // The wrapped labels can shrink to a narrow column, so the width is held at 360 + 40 = 400, the
  // picture plus room for the margins.
  setMinimumWidth(PictureSize.width() + 40);
}

TfrmCheckBacks::TfrmCheckBacks(QWidget *parent)
    : QDialog(parent) {
  setObjectName(u"frmCheckBacks"_s);
  setWindowTitle(Translate(u"How did the back pages come out?"_s));
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(
      WrappedLabel(Translate(u"Hold a printed sheet against the light. Tick what is true, so "
                             "that the program knows this printer's way next time."_s),
                   "lblCheck", this));
  chkOtherSide =
      new QCheckBox(Translate(u"The back pages are on the other &side of the paper."_s), this);
  chkOtherSide->setObjectName(u"chkOtherSide"_s);
  // Both boxes start ticked, so OK without a change answers true to both questions. Cancel is no
  // answer at all: CheckBacks then returns nullopt and does not read the boxes.
  chkOtherSide->setChecked(true);
  chkUpright = new QCheckBox(
      Translate(u"The back pages stand the same way &up as the front pages."_s), this);
  chkUpright->setObjectName(u"chkUpright"_s);
  chkUpright->setChecked(true);
  layout->addWidget(chkOtherSide);
  layout->addWidget(chkUpright);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(Translate(u"&OK"_s));
  buttons->button(QDialogButtonBox::Cancel)->setText(Translate(u"&Cancel"_s));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Still valid after the dialog has closed, as the check boxes live until the dialog object is
// destroyed.
bool TfrmCheckBacks::BacksOnTheOtherSide() const {
  return chkOtherSide->isChecked();
}

bool TfrmCheckBacks::BacksUpright() const {
  return chkUpright->isChecked();
}
