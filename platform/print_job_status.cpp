#include "platform/print_job_status.h"

#include <cups/cups.h>

namespace corvelle {

std::string LastJobRefusal() {
    // The status of the last request is kept per thread, and the job went out on this one.
    if (cupsLastError() < IPP_STATUS_ERROR_BAD_REQUEST) return {};  // successful or redirected
    const char* reason = cupsLastErrorString();
    return reason != nullptr && *reason != '\0' ? reason : ippErrorString(cupsLastError());
}

}  // namespace corvelle
