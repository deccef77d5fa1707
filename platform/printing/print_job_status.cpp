#include "platform/printing/print_job_status.h"

#include <cups/cups.h>

#include <cstring>

namespace corvelle {

namespace {

bool ServerAnswers() {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                5000, nullptr);
    if (http == nullptr) return false;
    httpClose(http);
    return true;
}

}  // namespace

std::string LastJobRefusal() {
    // The status of the last request is kept per thread, and the job went out on this one.
    const ipp_status_t status = cupsLastError();
    if (status < IPP_STATUS_ERROR_BAD_REQUEST) return {};  // successful or redirected
    // A server that is not there leaves only the reason of the failed connection ("No such
    // file or directory" for its socket), which tells the user nothing.
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || !ServerAnswers()) {
        return "The print server cannot be reached.";
    }
    const char* reason = cupsLastErrorString();
    return reason != nullptr && *reason != '\0' ? reason : ippErrorString(status);
}

std::string WhyJobsWait(const std::string& printerName) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printerName.c_str(), nullptr);
    if (dest == nullptr) return {};
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool paused = state != nullptr && std::strcmp(state, "5") == 0;  // IPP_PSTATE_STOPPED
    cupsFreeDests(1, dest);
    if (!paused) return {};
    return "The printer \"" + printerName +
           "\" is paused, so the job is waiting in its queue; it prints once the printer is "
           "resumed.";
}

}  // namespace corvelle
