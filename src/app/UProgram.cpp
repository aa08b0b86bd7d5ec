// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UProgram.h"
#include "UVersion.h"

#include "app/UCommandLine.h"
#include "app/UStempoApplication.h"
#include "i18n/UTranslate.h"
#include "settings/TSettings.h"
#include "windows/TPrintPreview.h"
#include "windows/UfrmCustomStempoCard.h"
#include "windows/UfrmSettings.h"
#include "windows/UfrmStempoCard.h"

#include <QIcon>
#include <QMessageBox>
#include <QSet>
#include <QTimer>

TForms::TForms() {
  Main = std::make_unique<TfrmStempoCard>();
  frmStempoCard = Main.get();
  Settings = std::make_unique<TfrmSettings>(Main.get());
  frmSettings = Settings.get();
  Settings->PrintAlignmentSheet = [main = Main.get()](const TPageShifts &shifts) {
    main->PrintAlignmentSheet(shifts);
  };
  Custom = std::make_unique<TfrmCustomStempoCard>(Main.get());
  Custom->OnApplyCard = [main = Main.get()](const TStempoCartInfo &info) { main->ApplyCard(info); };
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

namespace {
// For the start-up benchmark: ends the program once both panes have painted a page.
class TQuitAfterFirstPaint : public QObject {
public:
  TQuitAfterFirstPaint(TPrintPreview *front, TPrintPreview *back) {
    front->installEventFilter(this);
    back->installEventFilter(this);
  }
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Paint) {
      auto *pane = static_cast<TPrintPreview *>(watched);
      if (pane->PageCount() > 0)
        Painted.insert(pane);
      if (Painted.size() == 2)
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return false;
  }

private:
  QSet<QObject *> Painted;
};
} // namespace

int RunProgram(int &argc, char **argv) {
  TStempoApplication app(argc, argv);
  // Qt's own options are gone from the arguments now; the rest must all be ours.
  if (const std::optional<int> status = CheckWindowArguments(QCoreApplication::arguments().mid(1)))
    return *status;
  // Ties the windows to the installed desktop entry (its icon and name in a task bar).
  QGuiApplication::setDesktopFileName(QStringLiteral(STEMPO_APP_ID));
  // A refused catalogue is reported once, in a box, before any form asks for a text.
  SetCatalogueWarning([](const QString &text) {
    QMessageBox::warning(nullptr, QStringLiteral("Stempo Cards"), text);
  });
  // The icon is compiled into the program, not into the library the tests link.
  TStempoApplication::setWindowIcon(QIcon(QStringLiteral(":/stempocards.svg")));
  int status = 0;
  {
    TForms forms;
    std::unique_ptr<TQuitAfterFirstPaint> benchmark;
    if (qEnvironmentVariableIsSet("STEMPO_QUIT_AFTER_FIRST_PAINT"))
      benchmark =
          std::make_unique<TQuitAfterFirstPaint>(forms.Main->FrontPreview, forms.Main->BackPreview);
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
