// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UCommandLine.h"
#include "app/UProgram.h"
#include "util/UPlatform.h"

int main(int argc, char **argv) {
  // Before the first line is written: a Windows program started from a command prompt
  // speaks there.
  platform::UseParentConsole();
  // Export, printing, --help and --version need no window; they are done before any
  // application object exists.
  if (const std::optional<int> status = RunCommandLine(argc, argv))
    return *status;
  return RunProgram(argc, argv);
}
