// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestMain.h"

#include "util/UErrors.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// Qt Test's own handler, which logs; installed before ours.
QtMessageHandler TestLogger = nullptr;
// Errors that a test lets reach the application object on purpose.
int ExpectedLastResorts = 0;
bool LastResortReached = false;

// Every handler catches its own errors; one that reached the application object is a handler
// that does not, and fails the test that ran it.
void FailOnLastResort(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  const bool lastResort =
      type == QtCriticalMsg && message.startsWith(QLatin1String(LastResortNote));
  if (lastResort && ExpectedLastResorts > 0) {
    --ExpectedLastResorts;
  } else if (lastResort) {
    LastResortReached = true;
    TestLogger(type, context, message);
    QTest::qFail("an error left a handler that does not catch its own (Guarded)", __FILE__,
                 __LINE__);
    return;
  }
  TestLogger(type, context, message);
}

} // namespace

void ExpectLastResort() {
  ++ExpectedLastResorts;
  QTest::ignoreMessage(
      QtCriticalMsg, QRegularExpression(QLatin1Char('^') +
                                        QRegularExpression::escape(QLatin1String(LastResortNote))));
}

void QuietKnownNotes() {
  QLoggingCategory::setFilterRules(u"qt.gui.imageio.jpeg.warning=false"_s);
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
  // qExec in its three steps, so that the check on the last resort comes after Qt Test's
  // logging starts.
  QTest::qInit(test.get(), argc, argv);
  TestLogger = qInstallMessageHandler(FailOnLastResort);
  int failed = QTest::qRun();
  QTest::qCleanup();
  if (LastResortReached && failed == 0)
    failed = 1;
  return failed;
}
