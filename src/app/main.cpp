// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UCommandLine.h"
#include "app/UProgram.h"

int main(int argc, char **argv) {
  // Export, printing, --help and --version need no window; they are done before any
  // application object exists.
  if (const std::optional<int> status = RunCommandLine(argc, argv))
    return *status;
  return RunProgram(argc, argv);
}
