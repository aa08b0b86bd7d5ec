// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UProgram.h"
#include "UVersion.h"

#include "app/UCommandLine.h"
#include "app/UStempoApplication.h"
#include "i18n/UTranslate.h"
#include "print/UPrintDialogs.h"
#include "settings/TSettings.h"
#include "windows/UMessageBox.h"
#include "windows/USettingsDialogs.h"
#include "windows/UfrmStempoCard.h"

#include <QIcon>

using namespace Qt::Literals::StringLiterals;

TForms::TForms(TScriptedParts parts)
    : Main(std::make_unique<TfrmStempoCard>(TMainWindowContext{
          Printer, GetSettings, std::move(parts.PrintDialogs), std::move(parts.SettingsDialogs)})) {
}

TForms::~TForms() = default;

int RunProgram(int &argc, char **argv) {
  TStempoApplication app(argc, argv);
  // Qt's own options are gone from the arguments now; the rest must all be ours.
  if (const std::optional<int> status = CheckWindowArguments(QCoreApplication::arguments().mid(1)))
    return *status;
  // Ties the windows to the installed desktop entry (its icon and name in a task bar).
  QGuiApplication::setDesktopFileName(QStringLiteral(STEMPO_APP_ID));
  // The class of the windows (X11's WM_CLASS), which the entry's StartupWMClass names:
  // the same whether the program was started as StempoCards or through its link stempocards.
  QCoreApplication::setApplicationName(u"StempoCards"_s);
  // A refused catalogue is reported once, in a box, before any form asks for a text.
  SetCatalogueWarning(
      [](const QString &text) { ShowMessageBox(nullptr, TMessageKind::Warning, text); });
  int status = 0;
  {
    TForms forms;
    // The icon is compiled into the program, not into the library the tests link. Drawn from
    // its SVG at every size the window system takes, it waits until the panes are painted.
    QObject::connect(forms.Main.get(), &TfrmStempoCard::Started, &app,
                     [] { TStempoApplication::setWindowIcon(QIcon(u":/stempocards.svg"_s)); });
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
