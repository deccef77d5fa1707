#include "app/startup_argument.h"

namespace corvelle {

std::string StartupArgumentFrom(int argc, char** argv) {
    std::string argument;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) argument += ' ';
        argument += argv[i];
    }
    return argument;
}

}  // namespace corvelle
