#include "shell/UProgram.h"

#include "layouts/UfrmCustomStempoCard.h"
#include "settings/TSettings.h"
#include "settings/UfrmSettings.h"
#include "shell/UStempoApplication.h"
#include "shell/UfrmStempoCard.h"

#include <QIcon>

TForms::TForms() {
  Main = std::make_unique<TfrmStempoCard>();
  frmStempoCard = Main.get();
  Settings = std::make_unique<TfrmSettings>(Main.get());
  frmSettings = Settings.get();
  Custom = std::make_unique<TfrmCustomStempoCard>(Main.get());
  frmCustomStempoCard = Custom.get();
}

TForms::~TForms() {
  frmCustomStempoCard = nullptr;
  Custom.reset();
  frmSettings = nullptr;
  Settings.reset();
  frmStempoCard = nullptr;
  Main.reset();
}

int RunProgram(int &argc, char **argv) {
  TStempoApplication app(argc, argv);
  // The icon is compiled into the program, not into the library the tests link.
  TStempoApplication::setWindowIcon(QIcon(QStringLiteral(":/stempocards.svg")));
  int status = 0;
  {
    TForms forms;
    forms.Main->show();
    try {
      status = app.exec();
    } catch (...) {
      FreeSettings();
      throw;
    }
    // Nothing is written here: the settings dialog saves whenever it stores.
    FreeSettings();
  }
  return status;
}
