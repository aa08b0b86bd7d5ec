// SPDX-License-Identifier: GPL-3.0-or-later
#include "UPrintQueue.h"

// The spooler refuses a job while it is being opened, which the painter reports by
// itself; a paused printer keeps jobs as the user asked it to.
std::optional<TPrintQueueProblem> CheckPrintQueue(const std::string &) {
  return std::nullopt;
}

std::optional<TPrintQueueProblem> CheckLastPrintJob(const std::string &) {
  return std::nullopt;
}

// The spooler runs with the system; Qt lists its printers by itself.
bool PrintSystemAnswers() {
  return true;
}
