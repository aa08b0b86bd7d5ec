// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What this process writes to its standard error while the object lives, down to the file
// descriptor, so that the program's own lines are caught however they are written (stdio,
// Qt's message handler): a command run in the test's process is checked by its words as a
// whole run of the program is. Qt Test logs to stdout, so a failing check stays visible.
// Linux only: the program's Windows terminal writes to the console in its own way.
#include <QString>
#include <QTemporaryFile>
#include <cstdio>

#include <unistd.h>

class TCapturedStderr {
public:
  TCapturedStderr() {
    if (!File.open())
      return;
    std::fflush(stderr);
    Saved = ::dup(STDERR_FILENO);
    if (Saved >= 0 && ::dup2(File.handle(), STDERR_FILENO) < 0) {
      ::close(Saved);
      Saved = -1;
    }
  }
  ~TCapturedStderr() { Restore(); }
  TCapturedStderr(const TCapturedStderr &) = delete;
  TCapturedStderr &operator=(const TCapturedStderr &) = delete;

  // Whether stderr goes to the file: a capture that could not be set up must fail the test,
  // not let it compare an empty text.
  bool IsCapturing() const { return Saved >= 0; }

  // Puts stderr back and returns all that was written to it since the capture began.
  QString Text() {
    Restore();
    File.seek(0);
    return QString::fromLocal8Bit(File.readAll());
  }

private:
  void Restore() {
    if (Saved < 0)
      return;
    std::fflush(stderr);
    ::dup2(Saved, STDERR_FILENO);
    ::close(Saved);
    Saved = -1;
  }

  QTemporaryFile File;
  int Saved = -1;
};
