// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The custom layout dialog: four lists that only offer valid combinations; every
// complete choice is applied at once through OnApplyCard.
#include "layouts/UStempoCartInfo.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TfrmCustomStempoCard;
}
class QListWidget;
class TCustomStempoCard;
class TSortedStringList;

class TfrmCustomStempoCard : public QDialog {
  Q_OBJECT
public:
  // The dialog's result after Cancel, which asks for the layout shown before it opened. The
  // close box and Escape reject it and keep the layout last applied, as Close does.
  static constexpr int Cancelled = QDialog::Accepted + 1;

  // onApplyCard takes every complete choice: the main window hands in its ApplyCard, so the
  // dialog knows nothing of the window it serves.
  explicit TfrmCustomStempoCard(std::function<void(const TStempoCartInfo &)> onApplyCard,
                                QWidget *parent = nullptr);
  ~TfrmCustomStempoCard() override;

  // The dialog opens next with the picks of card, a layout it offers: the custom layout the
  // window shows, kept from the last run or a settings file, stays when the dialog opens.
  void ShowCard(const TStempoCartInfo &card);

  void FormCreate();
  void FormDestroy();
  void FormShow();
  void lbPrintSidesClick();
  void lbStampsCountClick();
  void lbHeaderSizeClick();
  void lbCardsCountClick();
  void btnCloseClick();

  // Each refill copies the model's offers into its list, picks the remembered value
  // again (or the first offer when it is gone) and hands that pick to the model.
  void RefillPrintSides();
  void RefillStampsCount();
  void RefillHeaderSize();
  void RefillCardsCount();
  // When the choice is complete: shows its description and applies it to the main window.
  void UpdateDescription();

protected:
  void showEvent(QShowEvent *event) override;

private:
  std::function<void(const TStempoCartInfo &)> OnApplyCard;
  std::unique_ptr<TCustomStempoCard> CustomCard;
  std::unique_ptr<Ui::TfrmCustomStempoCard> ui;
  std::optional<TStempoCartInfo> Shown;

  using TSetter = void (TCustomStempoCard::*)(qint32);
  void Refill(QListWidget *list, const TSortedStringList &offers, TSetter setter);
  void ListClick(QListWidget *list, TSetter setter);
  void RefillAll();
  // Picks the values of card in the lists, each among the offers the picks before it leave.
  void PickCard(const TStempoCartInfo &card);
};
