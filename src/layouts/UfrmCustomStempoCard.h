#pragma once
// The custom layout dialog: four lists that only offer valid combinations; every
// complete choice is applied to the main window at once.
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmCustomStempoCard;
}

class TfrmCustomStempoCard : public QDialog {
  Q_OBJECT
public:
  explicit TfrmCustomStempoCard(QWidget *parent = nullptr);
  ~TfrmCustomStempoCard() override;

  void FormCreate();

  std::unique_ptr<Ui::TfrmCustomStempoCard> ui;
};

extern TfrmCustomStempoCard *frmCustomStempoCard;
