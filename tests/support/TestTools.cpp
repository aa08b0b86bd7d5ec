// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestTools.h"

#include <QRegularExpression>

#include <QCoreApplication>
#include <QDir>

TToolOptions InFolder(const QString &folder) {
  TToolOptions options;
  options.Folder = folder;
  return options;
}

TToolOptions WithEnvironment(const QProcessEnvironment &environment, const QString &folder) {
  TToolOptions options = InFolder(folder);
  options.Environment = environment;
  return options;
}

std::unique_ptr<QProcess> StartTool(const QString &program, const QStringList &arguments,
                                    const TToolOptions &options) {
  auto process = std::make_unique<QProcess>();
  if (!options.Folder.isEmpty())
    process->setWorkingDirectory(options.Folder);
  if (options.Environment)
    process->setProcessEnvironment(*options.Environment);
  if (options.InChild)
    process->setChildProcessModifier(options.InChild);
  process->start(program, arguments);
  return process;
}

TToolRun FinishTool(QProcess &process, int waitMs) {
  TToolRun run;
  const bool ended = process.waitForFinished(waitMs);
  run.Out = QString::fromLocal8Bit(process.readAllStandardOutput());
  run.Err = QString::fromLocal8Bit(process.readAllStandardError());
  if (ended && process.exitStatus() == QProcess::NormalExit)
    run.Status = process.exitCode();
  else
    run.Error = QStringLiteral("%1 did not run to its end: %2")
                    .arg(process.program(), process.errorString());
  if (!ended && process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished(5000);
  }
  return run;
}

TToolRun RunTool(const QString &program, const QStringList &arguments,
                 const TToolOptions &options) {
  const auto process = StartTool(program, arguments, options);
  return FinishTool(*process, options.WaitMs);
}

QString ToolOutput(const QString &program, const QStringList &arguments) {
  return RunTool(program, arguments).Out;
}

QString BuildDir() {
  return qEnvironmentVariable("STEMPO_BUILD_DIR",
                              QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
}

QString ProgramPath() {
  return BuildDir() + QStringLiteral("/StempoCards");
}

QString ShippedLocaleDir() {
  return BuildDir() + QStringLiteral("/locale");
}

TToolRun RunProgram(const QStringList &arguments, const TToolOptions &options) {
  return RunTool(ProgramPath(), arguments, options);
}

QProcessEnvironment EnvironmentWith(const QStringList &without,
                                    const QList<std::pair<QString, QString>> &with) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const QString &name : without)
    environment.remove(name);
  for (const auto &[name, value] : with)
    environment.insert(name, value);
  return environment;
}

QList<std::pair<QString, QRectF>> PdfWords(const QString &file, int page) {
  static const QRegularExpression word(
      QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                     "yMax=\"([\\d.]+)\">([^<]*)</word>"));
  QList<std::pair<QString, QRectF>> words;
  const QString number = QString::number(page);
  const QString html = ToolOutput(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-bbox"), QStringLiteral("-f"), number,
                                   QStringLiteral("-l"), number, file, QStringLiteral("-")});
  for (const auto &match : word.globalMatch(html))
    words.append({match.captured(5),
                  QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                         QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()))});
  return words;
}

QStringList TextsOf(const TPageRecord &page) {
  QStringList lines;
  for (const TTextOp *text : page.OpsOf<TTextOp>())
    lines += text->Lines;
  return lines;
}
