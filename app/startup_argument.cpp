#include "app/startup_argument.h"

#include <string_view>

namespace corvelle {

std::string StartupArgumentFrom(int argc, char** argv) {
    std::string argument;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) argument += ' ';
        argument += argv[i];
    }
    return argument;
}

CommandLine ReadCommandLine(int argc, char** argv) {
    if (argc == 2) {
        const std::string_view only = argv[1];
        if (only == "--help") return {CommandLine::Action::Help, {}};
        if (only == "--version") return {CommandLine::Action::Version, {}};
    }
    if (argc >= 2 && std::string_view(argv[1]) == "--") {
        // The program name stands in for argv[0], so that the joining starts after "--".
        return {CommandLine::Action::Start, StartupArgumentFrom(argc - 1, argv + 1)};
    }
    return {CommandLine::Action::Start, StartupArgumentFrom(argc, argv)};
}

std::string HelpText() {
    return "Usage: corvelle [--] [FILE]\n"
           "       corvelle --help | --version\n"
           "Edit and run .qvx scripts: multimedia batch files.\n"
           "\n"
           "Without FILE the editor starts with an empty script. A FILE whose name ends in .qCP\n"
           "is a protected script: it runs at once, after its run password when it has one,\n"
           "and the program ends with the run. Any other FILE opens in the editor.\n"
           "\n"
           "All arguments together, joined by blanks, name FILE. After \"--\" the name may\n"
           "begin with \"-\".\n"
           "\n"
           "  --help     show this help and exit\n"
           "  --version  show the version and exit\n";
}

std::string VersionText() {
    return std::string("Corvelle ") + CORVELLE_VERSION + "\n";
}

}  // namespace corvelle
