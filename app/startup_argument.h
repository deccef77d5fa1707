#pragma once
#include <string>

namespace corvelle {

// The argument portion of the command line as one text: the arguments joined by blanks.
std::string StartupArgumentFrom(int argc, char** argv);

}  // namespace corvelle
