// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestTools.h"

#include <QRegularExpression>

#include <QCoreApplication>
#include <QDir>
#include <QStringDecoder>

#include <vector>

#ifdef Q_OS_WIN
#include "TestFiles.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include <windows.h>
#else
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

// Runs outside tools and the program under test, and reads back what they leave. A run goes from
// StartTool, which sets folder and environment and returns at once, to FinishTool, which waits,
// gathers both outputs and reports either a status or an error; RunTool does both. Under Wine the
// same two steps work through a shell script and its files, and a property on the QProcess tells
// FinishTool which way the run was started. Small platform wrappers for links, Windows-1252 text
// and profile files follow.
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

namespace {

#ifdef Q_OS_WIN
// The tools the tests run (msgfmt, pdftotext, sh) are Linux programs. A Windows test under
// Wine starts them as Wine does, as Linux programs from its drive Z:, the Linux root; but
// Wine cannot wait for such a program nor read its exit status. So the tool runs inside a
// small shell script that leaves its output, its status and its process number in files
// of a folder of the run, and the test waits for the status file.
struct TWineTool {
  // Deleted from disk with this object, so the object must live until the status and outputs have
  // been read.
  QTemporaryDir Run;
  QString Program; // the tool's Linux name
};

// The Linux name of a Windows path, from Wine's own function; empty outside Wine.
QString UnixName(const QString &path) {
  using TUnixName = char *(__cdecl *)(const wchar_t *);
  // Looked up at run time because only Wine's kernel32 exports it; linking to it by name would
  // fail on Windows itself.
  static const auto unixName = reinterpret_cast<TUnixName>(reinterpret_cast<void *>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (unixName == nullptr)
    return QString();
  const QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  char *name = unixName(reinterpret_cast<const wchar_t *>(native.utf16()));
  if (name == nullptr)
    return QString();
  const QString result = QString::fromUtf8(name);
  // Wine allocates the name on the process heap and leaves it to the caller to free.
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

// Nothing is special to the shell within single quotes except the quote itself, which is closed,
// escaped and reopened: it's becomes 'it'\''s'.
QString ShellQuoted(QString text) {
  return u'\'' + text.replace(u'\'', u"'\\''"_s) + u'\'';
}

// The Linux tool a bare name stands for under Wine; none for anything else.
QString LinuxTool(const QString &program) {
  // A program given with a path is started as it stands. C:/ has a Linux name only under Wine, so
  // on Windows itself this ends the search too.
  if (program.contains(u'/') || program.contains(u'\\') || UnixName(u"C:/"_s).isEmpty())
    return QString();
  for (const char *folder : {"/usr/bin/", "/bin/"})
    if (QFileInfo(QString::fromLatin1(folder) + program).isFile())
      return QString::fromLatin1(folder) + program;
  return QString();
}

// The QProcess returned is never started: it carries the tool's name and the run's files to
// FinishTool, while a detached shell does the work.
std::unique_ptr<QProcess> StartLinuxTool(const QString &tool, const QStringList &arguments,
                                         const TToolOptions &options) {
  auto run = std::make_shared<TWineTool>();
  run->Program = tool;
  const auto file = [&run](const char *name) {
    return UnixName(run->Run.filePath(QString::fromLatin1(name)));
  };
  // Arguments that are Windows paths are given their Linux names.
  static const QRegularExpression windowsPath(u"^[A-Za-z]:[\\\\/]"_s);
  QString command = ShellQuoted(tool);
  for (const QString &argument : arguments) {
    // Only an argument that begins with a drive is translated: Z:\tmp\a.po becomes /tmp/a.po where
    // Z: is the Linux root, while -o stays as it is. A path without a Linux name is passed on
    // unchanged.
    const QString unix = windowsPath.match(argument).hasMatch() ? UnixName(argument) : QString();
    command += u' ' + ShellQuoted(unix.isEmpty() ? argument : unix);
  }
  QString script = u"#!/bin/sh\n"_s;
  if (!options.Folder.isEmpty())
    script += u"cd %1 || exit 127\n"_s.arg(ShellQuoted(UnixName(options.Folder)));
  QString environment;
  if (options.Environment) {
    // With -i the tool sees the given variables alone; without options.Environment it inherits the
    // shell's. env replaces itself with the tool, so the process number the script records is
    // still the tool's.
    environment = u"env -i"_s;
    for (const QString &name : options.Environment->keys())
      environment += u' ' + ShellQuoted(name + u'=' + options.Environment->value(name));
    environment += u' ';
  }
  // Run in the background so that $! gives the process number before the tool ends; wait then
  // yields its exit status. The status is written under another name and moved into place, so a
  // reader that sees the file finds it complete. All six values go into one arg call, which does
  // not search inserted text for further markers, so a %1 in an argument survives.
  script += u"%1%2 >%3 2>%4 </dev/null &\necho $! >%5\nwait $!\necho $? >%6.new\n"
            "mv %6.new %6\n"_s.arg(environment, command, ShellQuoted(file("out")),
                                   ShellQuoted(file("err")), ShellQuoted(file("pid")),
                                   ShellQuoted(file("status")));
  QFile scriptFile(run->Run.filePath(u"run.sh"_s));
  if (!scriptFile.open(QIODevice::WriteOnly) || scriptFile.write(script.toUtf8()) < 0)
    qWarning("cannot write the script that runs %s", qPrintable(tool));
  // Closed before the shell starts, so that the buffered script is on disk when it is read.
  scriptFile.close();
  auto process = std::make_unique<QProcess>();
  process->setProgram(tool);
  // The shared pointer in the property keeps the run's folder alive as long as the QProcess.
  process->setProperty("stempoWineTool", QVariant::fromValue(run));
  QProcess::startDetached(u"/bin/sh"_s, {UnixName(scriptFile.fileName())});
  return process;
}

TToolRun FinishLinuxTool(TWineTool &run, int waitMs) {
  TToolRun result;
  const QString status = run.Run.filePath(u"status"_s);
  QDeadlineTimer deadline(waitMs);
  while (!QFileInfo::exists(status) && !deadline.hasExpired())
    QThread::msleep(20);
  // The file is looked for once more, because it may have come just as the deadline passed.
  if (!QFileInfo::exists(status)) {
    // Ended as the runner ends any tool that overstays, and waited for.
    const QByteArray pid = ReadFile(run.Run.filePath(u"pid"_s)).trimmed();
    QProcess::startDetached(u"/bin/kill"_s, {QString::fromLatin1(pid)});
    // Once the tool ends, the script's wait returns and the status file appears. Waiting for it,
    // at most five seconds, keeps the folder from being removed while the script still writes
    // there.
    QDeadlineTimer ending(5000);
    while (!QFileInfo::exists(status) && !ending.hasExpired())
      QThread::msleep(20);
    result.Error =
        u"%1 did not run to its end: it took longer than %2 ms"_s.arg(run.Program).arg(waitMs);
    return result;
  }
  result.Out = QString::fromLocal8Bit(ReadFile(run.Run.filePath(u"out"_s)));
  result.Err = QString::fromLocal8Bit(ReadFile(run.Run.filePath(u"err"_s)));
  bool ok = false;
  // Text that is no number gives code 0 with ok false, so ok must be checked or it would pass for
  // success. A status of 3 is returned as 3; 143, from signal 15, becomes an error.
  const int code = QString::fromLatin1(ReadFile(status).trimmed()).toInt(&ok);
  // The shell gives 128 and the signal's number for a tool a signal ended, 127 for one it
  // could not start: neither ran to its end.
  if (ok && code < 127)
    result.Status = code;
  else
    result.Error = u"%1 did not run to its end (status %2)"_s.arg(run.Program).arg(code);
  return result;
}
#endif

} // namespace

// Returns without waiting; a program that cannot be started shows up as an error in FinishTool.
std::unique_ptr<QProcess> StartTool(const QString &program, const QStringList &arguments,
                                    const TToolOptions &options) {
#ifdef Q_OS_WIN
  const QString linuxTool = LinuxTool(program);
  if (!linuxTool.isEmpty())
    return StartLinuxTool(linuxTool, arguments, options);
#endif
  auto process = std::make_unique<QProcess>();
  if (!options.Folder.isEmpty())
    process->setWorkingDirectory(options.Folder);
  if (options.Environment)
    process->setProcessEnvironment(*options.Environment);
#ifdef Q_OS_UNIX
  // Runs in the child between fork and exec, where only async-signal-safe calls are allowed.
  if (options.InChild)
    process->setChildProcessModifier(options.InChild);
#endif
  process->start(program, arguments);
  return process;
}

TToolRun FinishTool(QProcess &process, int waitMs) {
#ifdef Q_OS_WIN
  // A process without the property gives a null pointer and takes the ordinary way below.
  if (const auto run = process.property("stempoWineTool").value<std::shared_ptr<TWineTool>>())
    return FinishLinuxTool(*run, waitMs);
#endif
  TToolRun run;
  // False when time runs out and also when the program never started; either way Status stays
  // unset and Error is filled in.
  const bool ended = process.waitForFinished(waitMs);
  // Read before the kill below, so a tool that overstays still hands over what it had written
  // until then.
  run.Out = QString::fromLocal8Bit(process.readAllStandardOutput());
  run.Err = QString::fromLocal8Bit(process.readAllStandardError());
  if (ended && process.exitStatus() == QProcess::NormalExit)
    run.Status = process.exitCode();
  else
    run.Error = u"%1 did not run to its end: %2"_s.arg(process.program(), process.errorString());
  // A program that failed to start is not running and needs no kill. One that is killed is waited
  // for, so that the QProcess is not destroyed with a live child.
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

// Drops the status and the error text: a tool that could not run looks like one that printed
// nothing. Use RunTool where that difference matters.
QString ToolOutput(const QString &program, const QStringList &arguments) {
  return RunTool(program, arguments).Out;
}

// The variable wins when set; otherwise it is the folder above the test executable's, which needs
// the application object to exist.
QString BuildDir() {
  return qEnvironmentVariable("STEMPO_BUILD_DIR",
                              QCoreApplication::applicationDirPath() + u"/.."_s);
}

QString ProgramPath() {
#ifdef Q_OS_WIN
  return BuildDir() + u"/StempoCards.exe"_s;
#else
  return BuildDir() + u"/StempoCards"_s;
#endif
}

QString ShippedLocaleDir() {
  return BuildDir() + u"/locale"_s;
}

TToolRun RunProgram(const QStringList &arguments, const TToolOptions &options) {
  return RunTool(ProgramPath(), arguments, options);
}

QProcessEnvironment EnvironmentWith(const QStringList &without,
                                    const QList<std::pair<QString, QString>> &with) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Removal comes first, so a name in both lists ends up with its new value.
  for (const QString &name : without)
    environment.remove(name);
  for (const auto &[name, value] : with)
    environment.insert(name, value);
  return environment;
}

// Asks pdftotext for one page, counted from 1, by giving its number as both first and last. xMin
// 72, yMin 90, xMax 100 and yMax 102 give a rectangle 28 wide and 12 high, with y growing
// downwards. The text is the markup's own, so an ampersand reads as &amp;.
QList<std::pair<QString, QRectF>> PdfWords(const QString &file, int page) {
  static const QRegularExpression word(
      u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
      "yMax=\"([\\d.]+)\">([^<]*)</word>"_s);
  QList<std::pair<QString, QRectF>> words;
  const QString number = QString::number(page);
  const QString html =
      ToolOutput(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, number, u"-l"_s, number, file, u"-"_s});
  for (const auto &match : word.globalMatch(html))
    words.append({match.captured(5),
                  QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                         QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()))});
  return words;
}

// A text operation with several lines adds each as its own entry, in the order OpsOf gives the
// operations.
QStringList TextsOf(const TPageRecord &page) {
  QStringList lines;
  for (const TTextOp *text : page.OpsOf<TTextOp>())
    lines += text->Lines;
  return lines;
}

#ifdef Q_OS_WIN
namespace {
// The text's UTF-16 as Windows takes it; the text must outlive the call that reads it.
const wchar_t *Wide(const QString &text) {
  return reinterpret_cast<const wchar_t *>(text.utf16());
}
} // namespace
#endif

bool MakeHardLink(const QString &existing, const QString &link) {
#ifdef Q_OS_WIN
  // Windows takes the new name first, the reverse of link() below. The temporary strings live
  // until the call returns, as Wide requires.
  return CreateHardLinkW(Wide(QDir::toNativeSeparators(link)),
                         Wide(QDir::toNativeSeparators(existing)), nullptr) != 0;
#else
  return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(link).constData()) == 0;
#endif
}

bool MakeSymbolicLink(const QString &target, const QString &link) {
#ifdef Q_OS_WIN
  // Without the developer mode Windows lets only administrators make links.
  return CreateSymbolicLinkW(Wide(QDir::toNativeSeparators(link)),
                             Wide(QDir::toNativeSeparators(target)),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0;
#else
  // Fails when something already stands at link; the target itself need not exist.
  return QFile::link(target, link);
#endif
}

bool CanMakeSymbolicLinks() {
#ifdef Q_OS_WIN
  // Only Wine's ntdll exports this name, which tells it from Windows. The lookup is done once; the
  // note is logged at each call.
  static const bool wine =
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  if (wine) {
    qInfo("Wine cannot make symbolic links (CreateSymbolicLinkW makes none): the cases with "
          "links run on Windows and Linux only");
    return false;
  }
#endif
  return true;
}

QString FromWindows1252(const QByteArray &bytes) {
#ifdef Q_OS_WIN
  // Qt for Windows has no converter for the code pages; the system has.
  const int size = MultiByteToWideChar(1252, 0, bytes.constData(), int(bytes.size()), nullptr, 0);
  QString text(size, Qt::Uninitialized);
  // The call above, given no buffer, only counts the UTF-16 units; this one fills them. As the
  // byte count is passed, no terminating null is counted or written into the text.
  MultiByteToWideChar(1252, 0, bytes.constData(), int(bytes.size()),
                      reinterpret_cast<wchar_t *>(text.data()), size);
  return text;
#else
  QStringDecoder ansi("windows-1252");
  // Whether Qt knows this encoding depends on how it was built, so a missing decoder stops the run
  // at once instead of giving wrong text.
  if (!ansi.isValid())
    qFatal("no Windows-1252 decoder");
  return ansi.decode(bytes);
#endif
}

#ifdef Q_OS_WIN
std::optional<QString> SystemProfileValue(const QString &file, const QString &section,
                                          const QString &key) {
  // A default that no file holds tells a missing key from an empty value.
  const QString missing = u"\x01missing\x01"_s;
  std::vector<wchar_t> buffer(32768);
  const QString native = QDir::toNativeSeparators(file);
  // Returns the length without the terminating null, and cuts a value that does not fit the
  // buffer. The file needs its full path: Windows looks for a bare name in its own folder.
  const DWORD length = GetPrivateProfileStringW(Wide(section), Wide(key), Wide(missing),
                                                buffer.data(), DWORD(buffer.size()), Wide(native));
  const QString value = QString::fromWCharArray(buffer.data(), int(length));
  return value == missing ? std::nullopt : std::optional<QString>(value);
}

bool SystemWriteProfileValue(const QString &file, const QString &section, const QString &key,
                             const QString &value) {
  // An empty value is stored as empty: a null pointer would delete the key, but Wide does not
  // return one.
  return WritePrivateProfileStringW(Wide(section), Wide(key), Wide(value),
                                    Wide(QDir::toNativeSeparators(file))) != 0;
}
#endif
