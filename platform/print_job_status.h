#pragma once
#include <string>

namespace corvelle {

// Why the print server refused the job that this thread submitted last; empty when it took it.
// Qt hands a finished job to CUPS without looking at the answer, so a queue that does not accept
// jobs would otherwise pass for a printed script. Meaningful only right after a job on a
// CUPS printer ended.
std::string LastJobRefusal();

}  // namespace corvelle
