#pragma once
#include <string>

namespace corvelle {

// Why the print server refused the job that this thread submitted last, or could not be
// reached for it; empty when it took it. Qt hands a finished job to CUPS without looking at the
// answer, so a queue that does not accept jobs would otherwise pass for a printed script.
// Meaningful only right after a job on a CUPS printer ended.
std::string LastJobRefusal();

// Why a job just taken by the named printer waits instead of printing (the printer is paused);
// empty when it does not.
std::string WhyJobsWait(const std::string& printerName);

}  // namespace corvelle
