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
#ifdef Q_OS_UNIX
  std::function<void()> InChild; // runs in the child before the program: a limit, say
#endif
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

// Bytes in Windows-1252 as text: the five bytes its chart leaves free are the C1 controls of
// the same number, as Windows reads them.
QString FromWindows1252(const QByteArray &bytes);

#ifdef Q_OS_WIN
// The Windows profile functions themselves (GetPrivateProfileStringW,
// WritePrivateProfileStringW) on a file: what Windows reads there, none when it finds no such
// key; and a value written there as Windows writes it.
std::optional<QString> SystemProfileValue(const QString &file, const QString &section,
                                          const QString &key);
bool SystemWriteProfileValue(const QString &file, const QString &section, const QString &key,
                             const QString &value);
#endif

// A second name for an existing file (a hard link); false when it could not be made.
bool MakeHardLink(const QString &existing, const QString &link);
// A symbolic link to target, which need not exist (QFile::link makes a shortcut on Windows).
bool MakeSymbolicLink(const QString &target, const QString &link);
// Whether links can be made here: not under Wine 8, whose CreateSymbolicLinkW reports success
// and makes nothing (and which shows Linux links as the files they lead to). A case left out
// for that says so in the test's log.
bool CanMakeSymbolicLinks();

// The words of one page (from 1) of a PDF file with their boxes in points, as pdftotext -bbox
// reads them, in its reading order.
QList<std::pair<QString, QRectF>> PdfWords(const QString &file, int page = 1);

// Every text line a recorded page shows, in the order drawn.
QStringList TextsOf(const TPageRecord &page);
