// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QTemporaryDir>

void QuietKnownNotes() {
  QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg.warning=false"));
}

void QuietOffscreenSizeHints() {
  static const QtMessageHandler logger = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (message != QLatin1String("This plugin does not support propagateSizeHints()"))
          logger(type, context, message);
      });
}

void UseLanguage(const char *lang) {
  for (const char *over : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
    qunsetenv(over);
  qputenv("LANG", lang);
}

int main(int argc, char **argv) {
  using StempoTest::ThisTest;
  // Windows: the platform the program's command line uses, the one that knows the installed
  // fonts (offscreen there reads a folder of Qt's).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
#ifdef Q_OS_WIN
    qputenv("QT_QPA_PLATFORM", "windows");
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  UseLanguage("C");
  // A private runtime folder, as a desktop session has one: no warning about its absence.
  const QTemporaryDir runtimeDir;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
    qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
  QLocale::setDefault(QLocale::c());
  if (ThisTest.Hooks.BeforeApplication)
    ThisTest.Hooks.BeforeApplication();
  const StempoTest::TMakeApplication make =
      ThisTest.Hooks.MakeApplication ? ThisTest.Hooks.MakeApplication : ThisTest.DefaultApplication;
  const std::unique_ptr<QCoreApplication> app = make(argc, argv);
  QuietKnownNotes();
  QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
  // Made after the application and ended before it, as a test object on main's stack was.
  const std::unique_ptr<QObject> test = ThisTest.MakeTest();
  ThisTest.SetSourcePath();
  return QTest::qExec(test.get(), argc, argv);
}
