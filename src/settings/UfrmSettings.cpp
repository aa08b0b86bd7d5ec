/*
 * Fills the dialog from its form class and then runs FormCreate, which needs the widgets that
 * setupUi makes.
 */
#include "settings/UfrmSettings.h"

#include "i18n/UFormTranslation.h"
#include "ui_UfrmSettings.h"

TfrmSettings *frmSettings = nullptr;

TfrmSettings::TfrmSettings(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmSettings>()) {
  ui->setupUi(this);
  FormCreate();
}

// Defined here, where Ui::TfrmSettings is complete, because unique_ptr must see the whole type to
// delete it.
TfrmSettings::~TfrmSettings() = default;

void TfrmSettings::FormCreate() {
  ApplyBiDiMode(this);
  TranslateComponent(this);
  ui->UpDown1->setAssociate(ui->edtMoveFrontY);
  ui->UpDown2->setAssociate(ui->edtMoveFrontX);
  ui->UpDown3->setAssociate(ui->edtMoveBackY);
  ui->UpDown4->setAssociate(ui->edtMoveBackX);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}
