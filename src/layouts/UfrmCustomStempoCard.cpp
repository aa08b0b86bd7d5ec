/*
 * Builds the custom layout dialog; FormCreate reaches into the widgets, so it runs after setupUi.
 */
#include "layouts/UfrmCustomStempoCard.h"

#include "i18n/UFormTranslation.h"
#include "ui_UfrmCustomStempoCard.h"

TfrmCustomStempoCard *frmCustomStempoCard = nullptr;

TfrmCustomStempoCard::TfrmCustomStempoCard(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmCustomStempoCard>()) {
  ui->setupUi(this);
  FormCreate();
}

// Defined here because unique_ptr needs the complete Ui type to delete it.
TfrmCustomStempoCard::~TfrmCustomStempoCard() = default;

void TfrmCustomStempoCard::FormCreate() {
  ApplyBiDiMode(this);
  TranslateComponent(this);
  connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);
}
