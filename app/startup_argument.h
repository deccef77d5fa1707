#pragma once
#include <string>
#include <vector>

namespace corvelle {

// What the command line asks for. An argument that begins with "-" is an option, up to the first
// "--"; a lone "-" is a name (standard input for --check). Without a mode option the names,
// joined by blanks, are the one startup argument.
struct CommandLine {
    enum class Action { Start, Play, Check, CheckMedia, Help, Version, UsageError };
    Action action = Action::Start;
    // Start and Play: the script to open, run or play.
    std::string startupArgument;
    // Check and CheckMedia: the scripts, as written on the command line.
    std::vector<std::string> files;
    bool json = false;
    bool fullscreenOutput = false;
    // UsageError: what is wrong, in a few words.
    std::string error;
};

CommandLine ReadCommandLine(int argc, char** argv);

// The forms of the command line, as shown after a usage error.
std::string UsageText();
// What --help and --version print.
std::string HelpText();
std::string VersionText();

}  // namespace corvelle
