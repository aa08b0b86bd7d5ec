#pragma once
// The settings dialog: edits copies of the settings in its controls; only OK stores them.
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmSettings;
}

class TfrmSettings : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSettings(QWidget *parent = nullptr);
  ~TfrmSettings() override;

  void FormCreate();

  std::unique_ptr<Ui::TfrmSettings> ui;
};

extern TfrmSettings *frmSettings;
