// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the print system says about a printer queue and the job sent last. The
// painter that sends a job reports success even when the queue refused it, so the
// print commands ask here. Standard library only: the Windows side has nothing to ask.
#include <optional>
#include <string>

enum class TPrintQueueFault {
  Refused,           // the last request of this thread (the job's submission) failed
  NotAccepting,      // the queue rejects new jobs
  Stopped,           // the queue takes jobs but does not print them
  Gone,              // the print system has no such queue (any more)
  Unreachable,       // the queue cannot be asked, though the print system answers
  SystemUnreachable, // the print system does not answer, or its library is missing
};

struct TPrintQueueProblem {
  TPrintQueueFault Fault;
  // The queue's own reason (its state message), may be empty. Never the library's
  // error text, which is a raw system message in English.
  std::string Detail;
};

// Whether the print system answers at all (a print server that is down or missing
// leaves Qt without printers, which would read as "no default printer").
bool PrintSystemAnswers();

// The queue's state: none when it takes and prints jobs. Also clears this thread's
// request status, so that a later CheckLastPrintJob speaks of the job alone.
std::optional<TPrintQueueProblem> CheckPrintQueue(const std::string &queue);

// After a job was handed to the print system on this thread: whether it was
// refused, else whether the queue has stopped (the job then waits in it).
std::optional<TPrintQueueProblem> CheckLastPrintJob(const std::string &queue);

#ifdef _WIN32
// What the Windows spooler's state of a printer (PRINTER_INFO_2's Status and Attributes)
// means for a job: none when it takes and prints jobs.
std::optional<TPrintQueueFault> FaultOfPrinterState(unsigned long status, unsigned long attributes);
#endif
