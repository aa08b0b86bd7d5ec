// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program run on a terminal of the test's own (a pseudo-terminal), as a user at the keyboard
// runs it: the test reads what reaches the terminal and types keys. The terminal is the
// program's controlling one, so its /dev/tty is this terminal, and Ctrl+C typed here is the
// SIGINT a user's Ctrl+C sends. Header-only; Linux.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class TPseudoTerminalRun {
public:
  TPseudoTerminalRun() = default;
  TPseudoTerminalRun(const TPseudoTerminalRun &) = delete;
  TPseudoTerminalRun &operator=(const TPseudoTerminalRun &) = delete;
  ~TPseudoTerminalRun() {
    if (Child > 0 && ::waitpid(Child, nullptr, WNOHANG) == 0) {
      ::kill(Child, SIGKILL);
      ::waitpid(Child, nullptr, 0);
    }
    if (Master >= 0)
      ::close(Master);
  }

  // Starts the program on a new terminal, with standard input and output on it; standard
  // error goes to errorFile instead when one is named. False when it could not start.
  bool Start(const QString &program, const QStringList &arguments, const QString &errorFile = {}) {
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString &argument : arguments)
      words.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &word : words)
      argv.push_back(word.data());
    argv.push_back(nullptr);
    const QByteArray error = QFile::encodeName(errorFile);
    // Only async-signal-safe calls between the fork and the program.
    Child = ::forkpty(&Master, nullptr, nullptr, nullptr);
    if (Child < 0)
      return false;
    if (Child == 0) {
      if (!error.isEmpty()) {
        const int fd = ::open(error.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0)
          ::_exit(126);
      }
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::fcntl(Master, F_SETFD, FD_CLOEXEC);
    return true;
  }

  // Waits until the terminal has shown text; false when the program ended or the time ran out
  // first.
  bool WaitFor(const QString &text, int ms = 60000) {
    const QByteArray wanted = text.toLocal8Bit();
    QElapsedTimer clock;
    clock.start();
    while (!Output.contains(wanted)) {
      const qint64 left = ms - clock.elapsed();
      if (left <= 0 || !ReadSome(int(left)))
        return Output.contains(wanted);
    }
    return true;
  }

  // Types keys on the terminal, as a user would ("\n" for Enter, "\x03" for Ctrl+C).
  void Type(const QByteArray &keys) {
    qsizetype done = 0;
    while (done < keys.size()) {
      const ssize_t written = ::write(Master, keys.constData() + done, size_t(keys.size() - done));
      if (written < 0 && errno == EINTR)
        continue;
      if (written <= 0)
        return;
      done += written;
    }
  }

  // Reads the terminal until the program has closed it and waits for its end: its exit status,
  // or -1 when it did not end in time (it is then killed) or ended by a signal.
  int Finish(int ms = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms && ReadSome(int(ms - clock.elapsed()))) {
    }
    int status = 0;
    pid_t ended = 0;
    // The terminal closes as the program ends; the status follows at once.
    while ((ended = ::waitpid(Child, &status, WNOHANG)) == 0 && clock.elapsed() < ms)
      ::poll(nullptr, 0, 10);
    if (ended != Child) {
      ::kill(Child, SIGKILL);
      ::waitpid(Child, nullptr, 0);
      Child = -1;
      return -1;
    }
    Child = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Everything the terminal has shown so far, in the system's encoding.
  QString Shown() const { return QString::fromLocal8Bit(Output); }

private:
  // Reads what the terminal shows within ms; false once the program has closed the terminal
  // or the time ran out.
  bool ReadSome(int ms) {
    pollfd wait{Master, POLLIN, 0};
    const int ready = ::poll(&wait, 1, ms);
    if (ready < 0 && errno == EINTR)
      return true;
    if (ready <= 0)
      return false;
    char buffer[4096];
    const ssize_t got = ::read(Master, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      return true;
    if (got <= 0)
      return false; // EIO: every holder of the terminal's other side has closed it
    Output.append(buffer, got);
    return true;
  }

  int Master = -1;
  pid_t Child = -1;
  QByteArray Output;
};
