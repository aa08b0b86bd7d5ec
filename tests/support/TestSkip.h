// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cases that only root can run (a private print server, tmpfs mounts, files of other users,
// device nodes) and cases that only an ordinary user can run (root may read and write any
// file). Their skip reasons begin with a fixed phrase that scripts/run-tests reads from the
// log: run as root, it runs the tests that use STEMPO_REQUIRE_ORDINARY_USER a second time as
// nobody (tests/CMakeLists.txt labels them), so both kinds run, and with CI=true every other
// skip fails the run.
#include <QTest>

#define STEMPO_NEEDS_ROOT "needs root: "
#define STEMPO_NEEDS_ORDINARY_USER "needs an ordinary user: "

// Windows has neither: the cases that need one are about Linux (mounts, owners, modes) and
// are not built for Windows.
#ifdef Q_OS_UNIX
#include <unistd.h>

#define STEMPO_REQUIRE_ROOT(why)                                                                   \
  do {                                                                                             \
    if (::geteuid() != 0)                                                                          \
      QSKIP(STEMPO_NEEDS_ROOT why);                                                                \
  } while (false)

#define STEMPO_REQUIRE_ORDINARY_USER(why)                                                          \
  do {                                                                                             \
    if (::geteuid() == 0)                                                                          \
      QSKIP(STEMPO_NEEDS_ORDINARY_USER why);                                                       \
  } while (false)
#endif
