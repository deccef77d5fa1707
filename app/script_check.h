#pragma once
#include <string>
#include <vector>

namespace corvelle {

// corvelle --check: judges every line of each script as Syntax Check judges it, every branch
// taken, and reports each rejected line on standard output. Needs no display and starts no Qt
// application. The exit status: 0 when every line passes, 1 when one is rejected, 2 when a
// file cannot be read.
int CheckScripts(const std::vector<std::string>& files, bool json);

}  // namespace corvelle
