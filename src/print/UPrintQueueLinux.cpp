// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/UPrintQueue.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <iterator>
#include <memory>

namespace {

// libcups is opened on the first question, not linked: it pulls in some thirty
// libraries (TLS, Kerberos, service discovery) that an export would map and never use.
// The print dialog's own CUPS support loads the same library, so both share one
// instance and with it the per-thread status of the last request.
struct TCups {
  void *Handle = nullptr;
  decltype(&::cupsLastError) CupsLastError = nullptr;
  decltype(&::cupsDoRequest) CupsDoRequest = nullptr;
  decltype(&::httpAssembleURIf) HttpAssembleUrIf = nullptr;
  decltype(&::ippNewRequest) IppNewRequest = nullptr;
  decltype(&::ippAddString) IppAddString = nullptr;
  decltype(&::ippAddStrings) IppAddStrings = nullptr;
  decltype(&::ippFindAttribute) IppFindAttribute = nullptr;
  decltype(&::ippGetString) IppGetString = nullptr;
  decltype(&::ippGetBoolean) IppGetBoolean = nullptr;
  decltype(&::ippGetInteger) IppGetInteger = nullptr;
  decltype(&::ippDelete) IppDelete = nullptr;

  template <typename F> bool Bind(F &function, const char *name) {
    function = reinterpret_cast<F>(dlsym(Handle, name));
    return function != nullptr;
  }
  bool Open() {
    Handle = dlopen("libcups.so.2", RTLD_NOW);
    return Handle && Bind(CupsLastError, "cupsLastError") && Bind(CupsDoRequest, "cupsDoRequest") &&
           Bind(HttpAssembleUrIf, "httpAssembleURIf") && Bind(IppNewRequest, "ippNewRequest") &&
           Bind(IppAddString, "ippAddString") && Bind(IppAddStrings, "ippAddStrings") &&
           Bind(IppFindAttribute, "ippFindAttribute") && Bind(IppGetString, "ippGetString") &&
           Bind(IppGetBoolean, "ippGetBoolean") && Bind(IppGetInteger, "ippGetInteger") &&
           Bind(IppDelete, "ippDelete");
  }
};

// The library, or none when it cannot be loaded (then no queue can be asked).
const TCups *Cups() {
  static const std::unique_ptr<TCups> cups = [] {
    auto opened = std::make_unique<TCups>();
    return opened->Open() ? std::move(opened) : nullptr;
  }();
  return cups.get();
}

const TPrintQueueProblem NoLibrary{TPrintQueueFault::SystemUnreachable, {}};

// libcups reports a connection that failed or broke (a server that is down or was killed)
// as these, with the system's error text.
bool IsConnectionFailure(ipp_status_t status) {
  return status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL;
}

struct TIppDeleter {
  void operator()(ipp_t *ipp) const { Cups()->IppDelete(ipp); }
};
using TIpp = std::unique_ptr<ipp_t, TIppDeleter>;

// Asks the server for the queue's own attributes. A direct request rather than
// cupsGetNamedDest: that one may go looking for network printers when the name is
// unknown, which takes seconds, and it reads the user's option files.
std::optional<TPrintQueueProblem> AskQueue(const TCups &cups, const std::string &queue) {
  char uri[HTTP_MAX_URI];
  cups.HttpAssembleUrIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                        "/printers/%s", queue.c_str());
  ipp_t *request = cups.IppNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  cups.IppAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  static const char *const wanted[] = {"printer-state", "printer-is-accepting-jobs",
                                       "printer-state-message"};
  cups.IppAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                     int(std::size(wanted)), nullptr, wanted);
  const TIpp response(cups.CupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
  const ipp_status_t status = cups.CupsLastError();
  if (!response || status > IPP_STATUS_OK_EVENTS_COMPLETE) {
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
      return TPrintQueueProblem{TPrintQueueFault::Gone, {}};
    if (!response || IsConnectionFailure(status))
      return TPrintQueueProblem{TPrintQueueFault::SystemUnreachable, {}};
    return TPrintQueueProblem{TPrintQueueFault::Unreachable, {}};
  }

  std::string message;
  if (ipp_attribute_t *attr =
          cups.IppFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT)) {
    if (const char *text = cups.IppGetString(attr, 0, nullptr))
      message = text;
  }
  ipp_attribute_t *accepting =
      cups.IppFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  if (accepting && !cups.IppGetBoolean(accepting, 0))
    return TPrintQueueProblem{TPrintQueueFault::NotAccepting, message};
  ipp_attribute_t *state = cups.IppFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM);
  if (state && cups.IppGetInteger(state, 0) == IPP_PSTATE_STOPPED)
    return TPrintQueueProblem{TPrintQueueFault::Stopped, message};
  return std::nullopt;
}

} // namespace

std::optional<TPrintQueueProblem> CheckPrintQueue(const std::string &queue) {
  const TCups *cups = Cups();
  if (!cups)
    return NoLibrary;
  return AskQueue(*cups, queue);
}

std::optional<TPrintQueueProblem> CheckLastPrintJob(const std::string &queue) {
  const TCups *cups = Cups();
  if (!cups)
    return NoLibrary;
  // libcups keeps the status of the last request per thread, and the painter sent
  // the job on this thread through the same library: its status is the job's.
  if (cups->CupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
    // The reason is asked of the print system: the library's own text for it is a raw
    // system message ("Broken pipe") that tells the user nothing.
    std::optional<TPrintQueueProblem> why = AskQueue(*cups, queue);
    if (!why || why->Fault == TPrintQueueFault::Stopped)
      return TPrintQueueProblem{TPrintQueueFault::Refused, why ? why->Detail : std::string()};
    return why;
  }
  return AskQueue(*cups, queue);
}

bool PrintSystemAnswers() {
  const TCups *cups = Cups();
  if (!cups)
    return false;
  const TIpp response(
      cups->CupsDoRequest(CUPS_HTTP_DEFAULT, cups->IppNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
  return response || !IsConnectionFailure(cups->CupsLastError());
}
