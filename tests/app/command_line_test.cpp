#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <string>
#include <vector>

#include "app/startup_argument.h"

namespace corvelle {
namespace {

using Action = CommandLine::Action;

CommandLine Read(std::vector<std::string> words) {
    words.insert(words.begin(), "corvelle");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    return ReadCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, OnlyALoneOptionIsAnOptionAndDoubleDashFreesTheName) {
    const struct {
        std::vector<std::string> words;
        Action action;
        std::string startupArgument;
    } cases[] = {
        {{}, Action::Start, ""},
        {{"--help"}, Action::Help, ""},
        {{"--version"}, Action::Version, ""},
        {{"my", "script.qvx"}, Action::Start, "my script.qvx"},
        {{"-odd.qvx"}, Action::Start, "-odd.qvx"},  // not an option either
        {{"--help", "me.qvx"}, Action::Start, "--help me.qvx"},
        {{"--", "--help"}, Action::Start, "--help"},
        {{"--", "-x", "y.qCP"}, Action::Start, "-x y.qCP"},
        {{"--"}, Action::Start, ""},
        {{"a", "--", "b"}, Action::Start, "a -- b"},  // only a leading "--" is taken away
        {{"--", "--"}, Action::Start, "--"},
    };
    for (const auto& c : cases) {
        const CommandLine line = Read(c.words);
        const std::string shown = ::testing::PrintToString(c.words);
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.startupArgument, c.startupArgument) << shown;
    }
}

// The options answer before any window system is needed.
TEST(CommandLine, HelpAndVersionPrintAndExitWithoutADisplay) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(name);
    }
    const struct {
        const char* option;
        std::string expected;
    } cases[] = {
        {"--version", "Corvelle " CORVELLE_VERSION "\n"},
        {"--help", HelpText()},
    };
    for (const auto& c : cases) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(CORVELLE_PROGRAM, {c.option});
        ASSERT_TRUE(program.waitForFinished(30000)) << c.option;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.option;
        EXPECT_EQ(program.exitCode(), 0) << c.option;
        EXPECT_EQ(program.readAllStandardOutput().toStdString(), c.expected);
        EXPECT_EQ(program.readAllStandardError().toStdString(), "") << c.option;
    }
    EXPECT_NE(HelpText().find("--version"), std::string::npos);
}

}  // namespace
}  // namespace corvelle
