// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a program, an external tool or the program under test, to its end and returns what it
// left: the one way the tests start processes (the private print server aside, which runs
// beside them).
#include "render/UPageRecord.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

struct TToolRun {
  // The exit code; -1 when the program did not start, crashed or did not end in time.
  int Status = -1;
  QString Out;
  QString Err;
  QString Error; // why it did not run to its end; empty when it did
};

struct TToolOptions {
  QString Folder;                                 // the working folder; empty: this process's
  std::optional<QProcessEnvironment> Environment; // none: this process's
  std::function<void()> InChild; // runs in the child before the program: a limit, say
  int WaitMs = 60000;
};

// The options of most runs: a working folder, an environment.
TToolOptions InFolder(const QString &folder);
TToolOptions WithEnvironment(const QProcessEnvironment &environment, const QString &folder = {});

// Starts a program and leaves it running, for runs that must overlap; FinishTool waits for it.
std::unique_ptr<QProcess> StartTool(const QString &program, const QStringList &arguments,
                                    const TToolOptions &options = {});
TToolRun FinishTool(QProcess &process, int waitMs = 60000);

TToolRun RunTool(const QString &program, const QStringList &arguments,
                 const TToolOptions &options = {});

// A tool's standard output alone, as the PDF readers give their answer; empty when it did
// not run.
QString ToolOutput(const QString &program, const QStringList &arguments);

// The build the test belongs to: STEMPO_BUILD_DIR, or the folder above the test's own.
QString BuildDir();
// The program under test, and the catalogues it ships, from that build.
QString ProgramPath();
QString ShippedLocaleDir();
TToolRun RunProgram(const QStringList &arguments, const TToolOptions &options = {});

// This process's environment without the variables named and with those given.
QProcessEnvironment EnvironmentWith(const QStringList &without,
                                    const QList<std::pair<QString, QString>> &with = {});

// Skips a case that runs the program under test when the build did not make it.
#define STEMPO_REQUIRE_PROGRAM()                                                                   \
  do {                                                                                             \
    if (!QFileInfo(ProgramPath()).isExecutable())                                                  \
      QSKIP("StempoCards not built (STEMPO_BUILD_DIR)");                                           \
  } while (false)

// The words of one page (from 1) of a PDF file with their boxes in points, as pdftotext -bbox
// reads them, in its reading order.
QList<std::pair<QString, QRectF>> PdfWords(const QString &file, int page = 1);

// Every text line a recorded page shows, in the order drawn.
QStringList TextsOf(const TPageRecord &page);
