#pragma once
#include <QProcessEnvironment>
#include <map>
#include <string>
#include <vector>

#include "tests/support/file_fixtures.h"

namespace corvelle::testing {

// How the real program ended, and what it wrote.
struct ProgramRun {
    int status = -1;       // the exit status; -1 when it did not exit by itself
    bool crashed = false;  // ended by a signal
    std::string out, err;
};

struct ProgramSetting {
    // Added to the environment, which otherwise names no display and no Qt platform.
    std::map<std::string, std::string> environment;
    bool withDisplay = false;  // keeps the test's own DISPLAY
    std::string input;         // on standard input
    std::string folder;        // the working folder; the test's own when empty
};

// The environment the program is started in: the test's own without a window system.
QProcessEnvironment ProgramEnvironment(const ProgramSetting& setting);

// Starts the real program with these arguments and waits for its end.
ProgramRun RunProgram(const std::vector<std::string>& arguments,
                      const ProgramSetting& setting = {});

}  // namespace corvelle::testing
