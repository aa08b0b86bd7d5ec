// SPDX-License-Identifier: GPL-3.0-or-later
// What every test relies on the harness for: the set-up main() makes before a test runs, and
// what the tool runner reports of a run.
#include "TestFiles.h"
#include "TestMain.h"
#include "TestSettings.h"
#include "TestTools.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

// Compares the state of the test process with fixed expectations, then drives small shell scripts
// through RunTool, or through StartTool followed by FinishTool, and judges the TToolRun that comes
// back. Status is the exit code, or -1 when the tool did not start, crashed or ran too long, and
// then Error holds the reason. The last test takes settings from a written ini text to a loaded
// TSettings, by way of the folder's environment.
class TestHarness : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void mainSetsTheStage() {
#ifdef Q_OS_WIN
    QCOMPARE(QGuiApplication::platformName(), u"windows"_s);
#else
    QCOMPARE(QGuiApplication::platformName(), u"offscreen"_s);
#endif
    QCOMPARE(QLocale(), QLocale::c());
    QCOMPARE(qgetenv("LANG"), QByteArray("C"));
    // These variables take precedence over LANG when messages are looked up, so LANG=C settles the
    // language only while they are unset.
    for (const char *over : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
      QVERIFY2(!qEnvironmentVariableIsSet(over), over);
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_Use96Dpi));
    QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 96.0);
    QVERIFY(QFileInfo(qEnvironmentVariable("XDG_RUNTIME_DIR")).isDir());
  }

  void toolRuns_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("success") << "echo out; echo err >&2" << 0 << "out\n"
                             << "err\n";
    QTest::newRow("exit code") << "printf x; exit 3" << 3 << "x"
                               << "";
    // $$ is the shell's own process id, so the shell itself dies of the signal. What it printed
    // before must still arrive in Out.
    QTest::newRow("crash") << "printf x; kill -SEGV $$" << -1 << "x"
                           << "";
  }
  void toolRuns() {
    QFETCH(QString, script);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const TToolRun run = RunTool(u"sh"_s, {u"-c"_s, script});
    QCOMPARE(run.Status, status);
    QCOMPARE(run.Out, out);
    QCOMPARE(run.Err, err);
    // Exit code 3 is a finished run and leaves Error empty; the crash row, with -1, must explain
    // itself.
    QCOMPARE(run.Error.isEmpty(), status != -1);
  }

  void missingToolFailsWithItsReason() {
    const TToolRun run = RunTool(u"/nonexistent/tool"_s, {});
    QCOMPARE(run.Status, -1);
    QVERIFY2(run.Error.contains(u"/nonexistent/tool"_s), qPrintable(run.Error));
  }

  // A run that does not end in time is ended, not left behind.
  void slowToolIsEnded() {
    TToolOptions options;
    options.WaitMs = 200;
    const auto process = StartTool(u"sh"_s, {u"-c"_s, u"sleep 30"_s}, options);
    const TToolRun run = FinishTool(*process, options.WaitMs);
    QCOMPARE(run.Status, -1);
    QVERIFY(!run.Error.isEmpty());
    QCOMPARE(process->state(), QProcess::NotRunning);
  }

  void folderAndEnvironmentReachTheTool() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Set in this process first, so that its absence in the tool proves the removal. ${NAME-unset}
    // prints "unset" for a missing variable but nothing for an empty one.
    qputenv("STEMPO_HARNESS_GONE", "1");
    const TToolRun run = RunTool(
        u"sh"_s, {u"-c"_s, u": >here; echo \"${STEMPO_HARNESS_GONE-unset} $STEMPO_HARNESS_SET\""_s},
        WithEnvironment(
            EnvironmentWith({u"STEMPO_HARNESS_GONE"_s}, {{u"STEMPO_HARNESS_SET"_s, u"x y"_s}}),
            dir.path()));
    qunsetenv("STEMPO_HARNESS_GONE");
    QCOMPARE(run.Out, u"unset x y\n"_s);
    QVERIFY(QFileInfo::exists(dir.filePath(u"here"_s)));
  }

  void settingsFolderIsReadBack() {
    TSettingsFolder folder;
    QVERIFY(folder.IsValid());
    QVERIFY(folder.Write("[Settings]\nFrontMoveX=7\n"));
    TSettings settings(folder.Environment());
    settings.Load();
    QCOMPARE(settings.FrontMoveX, 7);
    const QString other = folder.WriteFile(u"other.ini"_s, "x");
    QCOMPARE(other, folder.FilePath(u"other.ini"_s));
    QCOMPARE(ReadFile(other), QByteArray("x"));
  }
};

STEMPO_TEST_MAIN(TestHarness)
#include "test_harness.moc"
