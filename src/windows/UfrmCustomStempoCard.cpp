// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/UfrmCustomStempoCard.h"

#include "layouts/UCustomStempoCard.h"
#include "layouts/UStempoCartInfo.h"
#include "ui_UfrmCustomStempoCard.h"
#include "widgets/UFitTexts.h"
#include "windows/UFormTranslation.h"
#include "windows/UGuarded.h"

#include <QShowEvent>
#include <QSignalBlocker>
#include <tuple>
#include <utility>

namespace {

// The value an item carries is the model's value for it, kept beside the text so
// that a pick is found again by value whatever language the text is in.
constexpr int ValueRole = Qt::UserRole;

qint32 SelectedValue(const QListWidget *list) {
  const QList<QListWidgetItem *> selected = list->selectedItems();
  return selected.isEmpty() ? -1 : selected.first()->data(ValueRole).toInt();
}

} // namespace

TfrmCustomStempoCard::TfrmCustomStempoCard(std::function<void(const TStempoCartInfo &)> onApplyCard,
                                           QWidget *parent)
    : QDialog(parent)
    , OnApplyCard(std::move(onApplyCard))
    , ui(std::make_unique<Ui::TfrmCustomStempoCard>()) {
  ui->setupUi(this);
  // Selection changes by mouse and by keyboard alike are picks; the refills block
  // these signals while they select, so only the user's picks reach the handlers.
  // Each pick is applied to the main window at once, which draws: the handlers catch their
  // own errors (GuardedSlot).
  connect(ui->lbPrintSides, &QListWidget::itemSelectionChanged, this,
          GuardedSlot(this, &TfrmCustomStempoCard::lbPrintSidesClick));
  connect(ui->lbStampsCount, &QListWidget::itemSelectionChanged, this,
          GuardedSlot(this, &TfrmCustomStempoCard::lbStampsCountClick));
  connect(ui->lbHeaderSize, &QListWidget::itemSelectionChanged, this,
          GuardedSlot(this, &TfrmCustomStempoCard::lbHeaderSizeClick));
  connect(ui->lbCardsCount, &QListWidget::itemSelectionChanged, this,
          GuardedSlot(this, &TfrmCustomStempoCard::lbCardsCountClick));
  connect(ui->btnClose, &QPushButton::clicked, this, &TfrmCustomStempoCard::btnCloseClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, [this] { done(Cancelled); });
  FormCreate();
}

TfrmCustomStempoCard::~TfrmCustomStempoCard() {
  FormDestroy();
}

void TfrmCustomStempoCard::FormCreate() {
  ApplyBiDiMode(this);
  TranslateComponent(this);
  // Made after the translation, so that its print-sides texts are already in the
  // start-up language.
  CustomCard = std::make_unique<TCustomStempoCard>();
}

void TfrmCustomStempoCard::FormDestroy() {
  CustomCard.reset();
}

void TfrmCustomStempoCard::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // A window restored by the window system is no new showing.
  if (!event->spontaneous())
    Guarded(this, [this] { FormShow(); });
}

void TfrmCustomStempoCard::ShowCard(const TStempoCartInfo &card) {
  Shown = card;
}

void TfrmCustomStempoCard::FormShow() {
  // The texts follow the current language, which may have changed since the last showing.
  CustomCard->FillPrintSides();
  if (Shown)
    PickCard(*std::exchange(Shown, std::nullopt));
  RefillAll();
}

void TfrmCustomStempoCard::PickCard(const TStempoCartInfo &card) {
  const std::tuple<QListWidget *, void (TfrmCustomStempoCard::*)(), TSetter, qint32> picks[] = {
      {ui->lbPrintSides, &TfrmCustomStempoCard::RefillPrintSides, &TCustomStempoCard::SetPrintSides,
       card.DoubleSided * 2 + card.Orientation},
      {ui->lbStampsCount, &TfrmCustomStempoCard::RefillStampsCount,
       &TCustomStempoCard::SetStampsCount, card.Stamps()},
      {ui->lbHeaderSize, &TfrmCustomStempoCard::RefillHeaderSize, &TCustomStempoCard::SetHeaderSize,
       card.HeaderRows},
      {ui->lbCardsCount, &TfrmCustomStempoCard::RefillCardsCount, &TCustomStempoCard::SetCardsCount,
       card.CardCount}};
  for (const auto &[list, refill, setter, value] : picks) {
    (this->*refill)();
    for (int row = 0; row < list->count(); ++row)
      if (list->item(row)->data(ValueRole).toInt() == value) {
        const QSignalBlocker blocker(list);
        list->setCurrentRow(row);
        ((*CustomCard).*setter)(value);
        break;
      }
  }
}

void TfrmCustomStempoCard::RefillAll() {
  // The order of the offers' dependencies: each refill's pick rebuilds the offers
  // that the following refills copy.
  RefillPrintSides();
  RefillStampsCount();
  RefillHeaderSize();
  RefillCardsCount();
  UpdateDescription();
  FitTexts(this);
}

void TfrmCustomStempoCard::ListClick(QListWidget *list, TSetter setter) {
  ((*CustomCard).*setter)(SelectedValue(list));
  RefillAll();
}

void TfrmCustomStempoCard::lbPrintSidesClick() {
  ListClick(ui->lbPrintSides, &TCustomStempoCard::SetPrintSides);
}

void TfrmCustomStempoCard::lbStampsCountClick() {
  ListClick(ui->lbStampsCount, &TCustomStempoCard::SetStampsCount);
}

void TfrmCustomStempoCard::lbHeaderSizeClick() {
  ListClick(ui->lbHeaderSize, &TCustomStempoCard::SetHeaderSize);
}

void TfrmCustomStempoCard::lbCardsCountClick() {
  ListClick(ui->lbCardsCount, &TCustomStempoCard::SetCardsCount);
}

void TfrmCustomStempoCard::Refill(QListWidget *list, const TSortedStringList &offers,
                                  TSetter setter) {
  qint32 remembered = SelectedValue(list);
  {
    const QSignalBlocker blocker(list);
    list->clear();
    int pick = -1;
    for (qsizetype i = 0; i < offers.Count(); ++i) {
      list->addItem(offers.Text(i));
      list->item(int(i))->setData(ValueRole, offers.Value(i));
      if (pick < 0 && offers.Value(i) == remembered)
        pick = int(i);
    }
    if (pick < 0 && list->count() > 0) {
      pick = 0;
      remembered = offers.Value(0);
    }
    if (pick >= 0)
      list->setCurrentRow(pick);
  }
  // Last, because the setter rebuilds the model's lists, the one just copied among them.
  ((*CustomCard).*setter)(remembered);
}

void TfrmCustomStempoCard::RefillPrintSides() {
  Refill(ui->lbPrintSides, CustomCard->PrintSidesList(), &TCustomStempoCard::SetPrintSides);
}

void TfrmCustomStempoCard::RefillStampsCount() {
  Refill(ui->lbStampsCount, CustomCard->StampsCountList(), &TCustomStempoCard::SetStampsCount);
}

void TfrmCustomStempoCard::RefillHeaderSize() {
  Refill(ui->lbHeaderSize, CustomCard->HeaderSizeList(), &TCustomStempoCard::SetHeaderSize);
}

void TfrmCustomStempoCard::RefillCardsCount() {
  Refill(ui->lbCardsCount, CustomCard->CardsCountList(), &TCustomStempoCard::SetCardsCount);
}

void TfrmCustomStempoCard::UpdateDescription() {
  if (!CustomCard->IsComplete())
    return;
  const TStempoCartInfo info = CustomCard->GetCartInfo();
  ui->lblDescription->setText(CardDescription(info));
  if (OnApplyCard)
    OnApplyCard(info);
}

void TfrmCustomStempoCard::btnCloseClick() {
  // Hides the dialog and ends a modal showing; the layout stays as last applied.
  done(QDialog::Accepted);
}
