#pragma once
#include <string>

namespace corvelle {

// The argument portion of the command line as one text: the arguments joined by blanks.
std::string StartupArgumentFrom(int argc, char** argv);

// What the command line asks for. Only a lone "--help" or "--version" is an option; anything
// else names a script, and a leading "--" lets that name begin with "-".
struct CommandLine {
    enum class Action { Start, Help, Version };
    Action action = Action::Start;
    std::string startupArgument;
};

CommandLine ReadCommandLine(int argc, char** argv);

// What --help and --version print.
std::string HelpText();
std::string VersionText();

}  // namespace corvelle
