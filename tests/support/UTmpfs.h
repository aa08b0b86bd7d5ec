// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small real tmpfs for the length of a test, to fill up and write to: a full disk as the
// program meets it. Mounting needs root; without it the test is skipped with that reason.
#include "TestSkip.h"
#include "TestTools.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class TSmallTmpfs {
public:
  explicit TSmallTmpfs(int kilobytes) {
    if (geteuid() != 0 || !Dir.isValid())
      return;
    Mounted = RunTool(QStringLiteral("mount"),
                      {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                       QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("stempo-test"),
                       Dir.path()})
                  .Status == 0;
  }
  ~TSmallTmpfs() {
    if (Mounted)
      RunTool(QStringLiteral("umount"), {QStringLiteral("-l"), Dir.path()});
  }
  TSmallTmpfs(const TSmallTmpfs &) = delete;
  TSmallTmpfs &operator=(const TSmallTmpfs &) = delete;

  bool IsMounted() const { return Mounted; }
  QString FilePath(const QString &name) const { return Dir.filePath(name); }

  // Takes every block that is left, so that the next write fails for want of space.
  bool Fill() const {
    QFile filler(Dir.filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
      return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    // Single bytes fill the last partial block.
    while (filler.write("x", 1) == 1) {
    }
    return true;
  }

private:
  QTemporaryDir Dir;
  bool Mounted = false;
};

// Skips the test when the tmpfs could not be had, and says why: as root, a failed mount is no
// reason to skip that CI lets pass.
#define STEMPO_REQUIRE_TMPFS(tmpfs)                                                                \
  do {                                                                                             \
    STEMPO_REQUIRE_ROOT("mounting a small tmpfs for a full disk");                                 \
    if (!(tmpfs).IsMounted())                                                                      \
      QSKIP("mount -t tmpfs failed");                                                              \
  } while (false)
