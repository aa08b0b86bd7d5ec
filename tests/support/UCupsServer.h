// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private CUPS server for the tests and the benchmark: its own configuration,
// spool and logs in a temporary folder, listening on a socket there only, with
// virtual printers that write to files. Every job's document is kept in the spool
// (PreserveJobFiles), so a test reads what each job carried, in job order.
// Needs root and Debian's cups; Reason() says why it could not start. Header-only, so that the
// benchmark, which links no test library, runs its jobs against it too.
#include "TestSkip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <optional>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

class TCupsServer {
public:
  TCupsServer() = default;
  TCupsServer(const TCupsServer &) = delete;
  TCupsServer &operator=(const TCupsServer &) = delete;
  ~TCupsServer() { Stop(); }

  // Starts cupsd and points this process (and the tools it runs) at it through
  // CUPS_SERVER. Call before anything asks the print system: libcups remembers
  // the server of a thread once it has used it.
  bool Start() {
    if (geteuid() != 0)
      return Fail(QStringLiteral("cupsd needs root to run with a private configuration"));
    const QStringList sbin{QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")};
    Cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), sbin);
    Lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), sbin);
    if (Cupsd.isEmpty() || Lpadmin.isEmpty())
      return Fail(QStringLiteral("cupsd or lpadmin not installed (Debian packages cups, "
                                 "cups-client)"));
    if (!Dir.isValid())
      return Fail(QStringLiteral("no temporary folder"));
    const QString root = Dir.path();
    for (const char *sub : {"etc", "spool", "tmp", "cache", "state", "log", "out"})
      QDir(root).mkpath(QLatin1String(sub));
    // Filters and the file device run as lp: they need to reach the folders.
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::ExeOther);
    const auto all = QFile::Permissions(0x7777);
    QFile::setPermissions(root + QStringLiteral("/tmp"), all);
    QFile::setPermissions(root + QStringLiteral("/out"), all);
    Socket = root + QStringLiteral("/cups.sock");
    if (!Write(QStringLiteral("etc/cups-files.conf"),
               QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/tmp\n"
                              "CacheDir %1/cache\nStateDir %1/state\nAccessLog %1/log/access_log\n"
                              "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                              "FileDevice Yes\nSystemGroup root\nUser lp\nGroup lp\n")
                   .arg(root)) ||
        !Write(QStringLiteral("etc/cupsd.conf"),
               QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                              "DefaultAuthType None\nPreserveJobFiles Yes\n"
                              "PreserveJobHistory Yes\nMaxJobs 0\n"
                              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                              "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                              "    Allow all\n  </Limit>\n</Policy>\n")
                   .arg(Socket)))
      return Fail(QStringLiteral("cannot write the configuration"));

    qputenv("CUPS_SERVER", Socket.toLocal8Bit());
    Server.setProgram(Cupsd);
    Server.setArguments({QStringLiteral("-f"), QStringLiteral("-c"),
                         root + QStringLiteral("/etc/cupsd.conf"), QStringLiteral("-s"),
                         root + QStringLiteral("/etc/cups-files.conf")});
    // Its output goes to a file, not to a pipe of ours that it would hold open; and it
    // ends with this process, also when a test crashes.
    Server.setStandardOutputFile(root + QStringLiteral("/log/cupsd.out"));
    Server.setStandardErrorFile(root + QStringLiteral("/log/cupsd.out"), QIODevice::Append);
    Server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    Server.start();
    if (!Server.waitForStarted(5000))
      return Fail(QStringLiteral("cupsd did not start: %1").arg(Server.errorString()));
    // The socket appears once the server listens (well under a second).
    for (int i = 0; i < 250 && !QFile::exists(Socket); ++i) {
      if (Server.state() != QProcess::Running)
        return Fail(QStringLiteral("cupsd ended at once: %1").arg(Log()));
      QThread::msleep(20);
    }
    if (!QFile::exists(Socket))
      return Fail(QStringLiteral("cupsd does not listen on %1").arg(Socket));
    return true;
  }

  // A queue made by StartWith, with the driver's options set on it (lpadmin -o).
  struct TQueue {
    QString Name;
    QStringList Options;
  };

  // Starts the server with its queues, the first of them the default, for a whole test
  // class. When that fails the log says why and every case that needs the server is skipped
  // (Need).
  bool StartWith(const QList<TQueue> &queues) {
    Up = Start();
    for (qsizetype i = 0; Up && i < queues.size(); ++i)
      Up = AddPrinter(queues[i].Name, i == 0) && SetOptions(queues[i].Name, queues[i].Options);
    if (!Up)
      qWarning("%s", qPrintable(Reason()));
    return Up;
  }
  bool IsUp() const { return Up; }
  // Whether a case that needs the server can go on; skips the case when it cannot.
  bool Need() const;

  // Sets driver options on a queue (lpadmin -o NAME=VALUE each).
  bool SetOptions(const QString &queue, const QStringList &options) {
    if (options.isEmpty())
      return true;
    QStringList arguments{QStringLiteral("-p"), queue};
    for (const QString &option : options)
      arguments << QStringLiteral("-o") << option;
    return Run(Lpadmin, arguments);
  }

  // Ends the server by its process id.
  void Stop() {
    if (Server.state() == QProcess::NotRunning)
      return;
    ::kill(pid_t(Server.processId()), SIGTERM);
    if (!Server.waitForFinished(5000)) {
      ::kill(pid_t(Server.processId()), SIGKILL);
      Server.waitForFinished(5000);
    }
  }

  QString Reason() const { return ReasonText; }
  QString Folder() const { return Dir.path(); }

  // A queue with the generic PostScript driver and a file as its device. Its jobs
  // are held, never printed: the tests read the documents the server took, and
  // running the print filters on them would only load a busy machine.
  bool AddPrinter(const QString &name, bool makeDefault) {
    // Building the driver's PPD takes seconds; later queues take a copy of it, and the
    // first takes the one the build made (tests/generic.ppd) when there is one.
    const QString ppd = Dir.filePath(QStringLiteral("generic.ppd"));
    const QString built =
        qEnvironmentVariable("STEMPO_BUILD_DIR") + QStringLiteral("/tests/generic.ppd");
    if (!QFile::exists(ppd) && QFileInfo(built).size() > 0)
      QFile::copy(built, ppd);
    const bool first = !QFile::exists(ppd);
    const QStringList driver =
        first ? QStringList{QStringLiteral("-m"), QStringLiteral("drv:///sample.drv/generic.ppd")}
              : QStringList{QStringLiteral("-P"), ppd};
    if (!Run(Lpadmin,
             QStringList{QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                         QStringLiteral("file://%1/out/%2.ps").arg(Dir.path(), name),
                         QStringLiteral("-o"),
                         QStringLiteral("job-hold-until-default=indefinite")} +
                 driver))
      return false;
    if (first && !QFile::copy(Dir.filePath(QStringLiteral("etc/ppd/%1.ppd").arg(name)), ppd))
      return Fail(QStringLiteral("no PPD for %1").arg(name));
    return !makeDefault || Run(Lpadmin, {QStringLiteral("-d"), name});
  }

  // Runs a CUPS tool (cupsreject, cupsdisable, ...) against this server.
  bool Run(const QString &program, const QStringList &arguments) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
      return Fail(QStringLiteral("%1 %2 failed: %3")
                      .arg(program, arguments.join(u' '),
                           QString::fromLocal8Bit(tool.readAll()) + tool.errorString()));
    return true;
  }

  int JobCount() const { return int(JobFiles().size()); }

  // The documents the server took, in job order (spool files d<job>-<document>).
  QStringList JobFiles() const {
    QDir spool(Dir.path() + QStringLiteral("/spool"));
    QStringList files;
    for (const QString &name : spool.entryList({QStringLiteral("d*")}, QDir::Files, QDir::Name))
      files.append(spool.filePath(name));
    return files;
  }

  QString Log() const {
    QFile log(Dir.path() + QStringLiteral("/log/error_log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
  }

private:
  bool Fail(const QString &reason) {
    ReasonText = reason;
    return false;
  }
  bool Write(const QString &relative, const QString &text) {
    QFile file(Dir.filePath(relative));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text.toLocal8Bit()) >= 0;
  }

  QTemporaryDir Dir{QDir::tempPath() + QStringLiteral("/stempo-cups-XXXXXX")};
  QProcess Server;
  QString Cupsd;
  QString Lpadmin;
  QString Socket;
  QString ReasonText;
  bool Up = false;
};

// Whether a case that needs the server can go on; without a server the case is skipped. For
// an ordinary user that is the skip every run of the suite as root makes up for; as root it
// is a skip that fails CI (scripts/run-tests).
inline bool NeedCupsServer(bool up, const TCupsServer &server) {
  if (up)
    return true;
  const QString why = geteuid() != 0 ? QStringLiteral(STEMPO_NEEDS_ROOT "a private CUPS server")
                                     : QStringLiteral("no private CUPS server: ") + server.Reason();
  QTest::qSkip(qPrintable(why), __FILE__, __LINE__);
  return false;
}

inline bool TCupsServer::Need() const {
  return NeedCupsServer(Up, *this);
}
