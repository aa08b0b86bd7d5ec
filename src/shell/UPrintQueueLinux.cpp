// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/UPrintQueue.h"

#include <cups/cups.h>

#include <iterator>
#include <memory>

namespace {

struct TIppDeleter {
  void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using TIpp = std::unique_ptr<ipp_t, TIppDeleter>;

std::string LastErrorText() {
  const char *text = cupsLastErrorString();
  return text ? std::string(text) : std::string();
}

// Asks the server for the queue's own attributes. A direct request rather than
// cupsGetNamedDest: that one may go looking for network printers when the name is
// unknown, which takes seconds, and it reads the user's option files.
std::optional<TPrintQueueProblem> AskQueue(const std::string &queue) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                   "/printers/%s", queue.c_str());
  ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  static const char *const wanted[] = {"printer-state", "printer-is-accepting-jobs",
                                       "printer-state-message"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                int(std::size(wanted)), nullptr, wanted);
  const TIpp response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
  if (!response || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
    return TPrintQueueProblem{TPrintQueueFault::Unreachable, LastErrorText()};

  std::string message;
  if (ipp_attribute_t *attr =
          ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT)) {
    if (const char *text = ippGetString(attr, 0, nullptr))
      message = text;
  }
  ipp_attribute_t *accepting =
      ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  if (accepting && !ippGetBoolean(accepting, 0))
    return TPrintQueueProblem{TPrintQueueFault::NotAccepting, message};
  ipp_attribute_t *state = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM);
  if (state && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED)
    return TPrintQueueProblem{TPrintQueueFault::Stopped, message};
  return std::nullopt;
}

} // namespace

std::optional<TPrintQueueProblem> CheckPrintQueue(const std::string &queue) {
  return AskQueue(queue);
}

std::optional<TPrintQueueProblem> CheckLastPrintJob(const std::string &queue) {
  // libcups keeps the status of the last request per thread, and the painter sent
  // the job on this thread through the same library: its status is the job's.
  if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
    return TPrintQueueProblem{TPrintQueueFault::Refused, LastErrorText()};
  return AskQueue(queue);
}
