// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows spooler's side: whether a printer exists, takes jobs and prints them.
#include "print/UPrintQueue.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <winspool.h>

#include <vector>

namespace {

std::wstring Wide(const std::string &text) {
  const int length = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  std::wstring wide(static_cast<size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0)
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), size);
  return wide;
}

// The spooler service stopped, or not answering.
bool IsSpoolerDown(DWORD error) {
  return error == RPC_S_SERVER_UNAVAILABLE || error == RPC_S_CALL_FAILED ||
         error == ERROR_SERVICE_NOT_ACTIVE;
}

TPrintQueueProblem Problem(TPrintQueueFault fault) {
  return TPrintQueueProblem{fault, {}};
}

} // namespace

std::optional<TPrintQueueFault> FaultOfPrinterState(unsigned long status,
                                                    unsigned long attributes) {
  // A printer being deleted refuses new jobs. Paused, set to work offline, offline or in an
  // error, it takes jobs and keeps them in its queue, as a stopped CUPS queue does; a printer
  // that merely waits for paper or toner prints once it has them.
  if (status & PRINTER_STATUS_PENDING_DELETION)
    return TPrintQueueFault::NotAccepting;
  if ((status & (PRINTER_STATUS_PAUSED | PRINTER_STATUS_OFFLINE | PRINTER_STATUS_ERROR |
                 PRINTER_STATUS_NOT_AVAILABLE)) ||
      (attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE))
    return TPrintQueueFault::Stopped;
  return std::nullopt;
}

std::optional<TPrintQueueProblem> CheckPrintQueue(const std::string &queue) {
  std::wstring name = Wide(queue);
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
  HANDLE printer = nullptr;
  if (name.empty() || !OpenPrinterW(name.data(), &printer, &defaults)) {
    const DWORD error = GetLastError();
    if (IsSpoolerDown(error))
      return Problem(TPrintQueueFault::SystemUnreachable);
    if (error == ERROR_INVALID_PRINTER_NAME || name.empty())
      return Problem(TPrintQueueFault::Gone);
    return Problem(TPrintQueueFault::Unreachable);
  }
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed > 0 ? needed : 1);
  const bool known = needed > 0 && GetPrinterW(printer, 2, buffer.data(), needed, &needed);
  const DWORD error = known ? ERROR_SUCCESS : GetLastError();
  ClosePrinter(printer);
  if (!known)
    return Problem(IsSpoolerDown(error) ? TPrintQueueFault::SystemUnreachable
                                        : TPrintQueueFault::Unreachable);
  const auto *info = reinterpret_cast<const PRINTER_INFO_2W *>(buffer.data());
  // The spooler has no words of the printer's own to pass on.
  if (const std::optional<TPrintQueueFault> fault =
          FaultOfPrinterState(info->Status, info->Attributes))
    return Problem(*fault);
  return std::nullopt;
}

std::optional<TPrintQueueProblem> CheckLastPrintJob(const std::string &queue) {
  // The spooler refuses a job while it is being opened, which the painter reports by
  // itself; what can happen after is the printer's state, in which the job now waits.
  return CheckPrintQueue(queue);
}

bool PrintSystemAnswers() {
  // With the spooler stopped, even the list of local printers cannot be had.
  DWORD needed = 0;
  DWORD count = 0;
  if (EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &count))
    return true;
  return !IsSpoolerDown(GetLastError());
}
