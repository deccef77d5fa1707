/*
 * Checks the command line at two levels: the parser called directly through Read, and the program
 * started as a process through RunProgram. The parser tests are tables of words with the expected
 * fields or the exact error text. The help text serves as a reference too, compared with the man
 * page and with what the process prints. The process tests then check exit status and both output
 * streams, including how a start fails when there is no display.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

#include "app/startup_argument.h"
#include "tests/app/program_process.h"

namespace corvelle {
namespace {

using Action = CommandLine::Action;
using testing::ProgramRun;
using testing::ProgramSetting;
using testing::RunProgram;

// Builds an argv from plain words, with a program name in front as a real start has. The pointers
// are taken only after the insert, since that can move the strings, and they point into the
// by-value parameter, which lives until the call returns. No null pointer follows the last entry,
// so the parser has to go by the count.
CommandLine Read(std::vector<std::string> words) {
    words.insert(words.begin(), "corvelle");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    return ReadCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Names end up in one of two places: Start and Play join them into startupArgument, while the
// check modes keep them apart in files. Only the first "--" is a separator, so "a", "--", "b"
// gives "a b" and a second "--" is itself a name. A lone "-" counts as a name, not as an option.
// With --help the file name is accepted but not reported.
TEST(CommandLine, ReadsModesNamesAndOptionsUpToTheDoubleDash) {
    const struct {
        std::vector<std::string> words;
        Action action;
        std::string startupArgument;
        std::vector<std::string> files;
        bool json;
        bool fullscreenOutput;
    } cases[] = {
        {{}, Action::Start, "", {}, false, false},
        {{"--help"}, Action::Help, "", {}, false, false},
        {{"--version"}, Action::Version, "", {}, false, false},
        {{"--help", "me.qvx"}, Action::Help, "", {}, false, false},
        {{"my", "script.qvx"}, Action::Start, "my script.qvx", {}, false, false},  // names join
                                                                                   // with blanks
        {{"--", "--help"}, Action::Start, "--help", {}, false, false},
        {{"--", "-x", "y.qCP"}, Action::Start, "-x y.qCP", {}, false, false},
        {{"--"}, Action::Start, "", {}, false, false},
        {{"a", "--", "b"}, Action::Start, "a b", {}, false, false},
        {{"--", "--"}, Action::Start, "--", {}, false, false},
        {{"-"}, Action::Start, "-", {}, false, false},
        {{"--fullscreen-output", "show.QCP"}, Action::Start, "show.QCP", {}, false, true},
        {{"--check", "a.qvx", "b.qvx"}, Action::Check, "", {"a.qvx", "b.qvx"}, false, false},
        {{"a.qvx", "--check", "-"}, Action::Check, "", {"a.qvx", "-"}, false, false},
        {{"--check", "--format=json", "--", "-odd.qvx"},
         Action::Check,
         "",
         {"-odd.qvx"},
         true,
         false},
        {{"--format=text", "--check-media", "x y.qvx"},
         Action::CheckMedia,
         "",
         {"x y.qvx"},
         false,
         false},
        {{"--check-media", "--format=json", "s.qvx"},
         Action::CheckMedia,
         "",
         {"s.qvx"},
         true,
         false},
        {{"--play", "show.qvx"}, Action::Play, "show.qvx", {}, false, false},
        {{"--fullscreen-output", "--play", "s.qCP"}, Action::Play, "s.qCP", {}, false, true},
        {{"--play", "--", "-show.qvx"}, Action::Play, "-show.qvx", {}, false, false},
    };
    for (const auto& c : cases) {
        const CommandLine line = Read(c.words);
        const std::string shown = ::testing::PrintToString(c.words);
        // Showing line.error here tells why the parser refused words that this table expects it to
        // accept.
        EXPECT_EQ(line.action, c.action) << shown << " " << line.error;
        EXPECT_EQ(line.startupArgument, c.startupArgument) << shown;
        EXPECT_EQ(line.files, c.files) << shown;
        EXPECT_EQ(line.json, c.json) << shown;
        EXPECT_EQ(line.fullscreenOutput, c.fullscreenOutput) << shown;
    }
}

// Each row pins the whole message, so a change of wording has to be made here as well. Repeats are
// counted by option name, which is why --format=json followed by --format=text is a repeat
// although the values differ. A clash is named in a fixed order: --check-media before --check
// still reports '--check' first. A bare --format does not take the next word as its value.
TEST(CommandLine, RefusesUnknownRepeatedAndClashingOptions) {
    const struct {
        std::vector<std::string> words;
        std::string error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-odd.qvx"}, "unknown option '-odd.qvx'"},
        {{"show.qvx", "-x"}, "unknown option '-x'"},
        {{"--check", "--check", "a.qvx"}, "option '--check' given twice"},
        {{"--format=json", "--format=text", "--check", "a"}, "option '--format' given twice"},
        {{"--help", "--help"}, "option '--help' given twice"},
        {{"--check", "--play", "a"}, "'--check' and '--play' cannot be used together"},
        {{"--check-media", "--check", "a"},
         "'--check' and '--check-media' cannot be used together"},
        {{"--check"}, "'--check' needs a FILE"},
        {{"--check-media"}, "'--check-media' needs a FILE"},
        {{"--check-media", "-"}, "'--check-media' reads no standard input; name the file"},
        {{"--play"}, "'--play' needs one FILE"},
        {{"--play", "a.qvx", "b.qvx"}, "'--play' needs one FILE"},
        {{"--format", "--check", "a"},
         "option '--format' needs a value: --format=json or "
         "--format=text"},
        {{"--format=xml", "--check", "a"}, "unknown format 'xml' (json or text)"},
        {{"--format=json", "a.qvx"}, "'--format' works with '--check' and '--check-media' only"},
        {{"--format=json", "--play", "a.qvx"},
         "'--format' works with '--check' and '--check-media' only"},
        {{"--fullscreen-output", "show.qvx"},
         "'--fullscreen-output' works with '--play' or a .qCP FILE only"},
        {{"--fullscreen-output"}, "'--fullscreen-output' works with '--play' or a .qCP FILE only"},
        {{"--fullscreen-output", "--check", "a"},
         "'--fullscreen-output' cannot be used with '--check'"},
    };
    for (const auto& c : cases) {
        const CommandLine line = Read(c.words);
        const std::string shown = ::testing::PrintToString(c.words);
        EXPECT_EQ(line.action, Action::UsageError) << shown;
        EXPECT_EQ(line.error, c.error) << shown;
    }
}

TEST(CommandLine, HelpListsEveryOptionOnALineOfItsOwn) {
    const std::string help = HelpText();
    EXPECT_EQ(help.rfind(UsageText(), 0), 0u);
    // The blank after each name makes the match exact: without it, "--check" would also be found
    // in the "--check-media" line.
    for (const char* option : {"--check ", "--check-media ", "--format=json ", "--play ",
                               "--fullscreen-output ", "--help ", "--version "}) {
        EXPECT_NE(help.find(std::string("\n  ") + option), std::string::npos) << option;
    }
}

// The man page gives each option of --help a section with an example, and the exit statuses.
TEST(CommandLine, TheManPageHasASectionWithAnExampleForEachOption) {
    QFile file(CORVELLE_MAN_PAGE);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    ASSERT_NE(page.indexOf("\n.SH EXIT STATUS\n"), -1);
    // The first cut keeps what follows the OPTIONS heading, and the second stops at the next .SH
    // heading, so an example elsewhere in the page cannot satisfy the test.
    const QString options = page.section("\n.SH OPTIONS", 1).section("\n.SH ", 0, 0);
    const QStringList sections = options.split("\n.TP\n", Qt::SkipEmptyParts);
    for (const char* option : {"--check", "--check-media", "--format=json", "--play",
                               "--fullscreen-output", "--help", "--version"}) {
        // The page source writes each hyphen as an escaped one, so --check-media is looked up as
        // \-\-check\-media.
        const QString written = QString(option).replace("-", "\\-");
        const auto section = std::find_if(sections.begin(), sections.end(), [&](const QString& s) {
            // Only the first line of a section is its heading. It must equal the .B form or have a
            // blank after the name in the .BR form, so --check does not match the section of
            // --check-media.
            const QString heading = s.section('\n', 0, 0);
            return heading == ".B " + written || heading.startsWith(".BR " + written + " ");
        });
        // This has to be an ASSERT, because the next line dereferences the iterator.
        ASSERT_NE(section, sections.end()) << option;
        EXPECT_NE(section->indexOf("Example:"), -1) << option;
        EXPECT_NE(HelpText().find(std::string("\n  ") + option + " "), std::string::npos);
    }
}

// The options answer before any window system is needed.
TEST(CommandLineProcess, HelpAndVersionPrintAndExitWithoutADisplay) {
    const struct {
        const char* option;
        std::string expected;
    } cases[] = {
        {"--version", "Corvelle " CORVELLE_VERSION "\n"},
        {"--help", HelpText()},
    };
    for (const auto& c : cases) {
        // RunProgram gets the same default settings with which the last test expects a display
        // error, so status 0 here shows that these options are answered earlier.
        const ProgramRun run = RunProgram({c.option});
        EXPECT_EQ(run.status, 0) << c.option;
        EXPECT_EQ(run.out, c.expected);
        EXPECT_EQ(run.err, "") << c.option;
    }
}

TEST(CommandLineProcess, AUsageErrorPrintsTheProblemAndTheUsageAndOpensNoWindow) {
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"--bogus"}, {"--check", "--check", "a.qvx"}, {"show.qvx", "--play", "x.qvx"}}) {
        const ProgramRun run = RunProgram(words);
        EXPECT_EQ(run.status, 2) << words.front();
        EXPECT_EQ(run.out, "");
        // The same words go through the parser in this process to get the expected message, which
        // ties the program's output to ReadCommandLine for every row.
        const CommandLine line = Read(words);
        EXPECT_EQ(run.err, "corvelle: " + line.error + "\n" + UsageText());
    }
    // The literal text guards against the comparison above passing merely because both sides
    // changed together.
    EXPECT_EQ(RunProgram({"--bogus"}).err, "corvelle: unknown option '--bogus'\n" + UsageText());
}

// A missing display gives status 1, unlike the 2 of a usage error. The rows cover a script, no
// arguments, --play and a protected name, and each must end in the same message.
TEST(CommandLineProcess, WithoutAnyDisplayTheWindowsAreRefusedWithAClearMessage) {
    constexpr const char* kMessage =
        "corvelle: cannot open a display (set DISPLAY or QT_QPA_PLATFORM)\n";
    testing::TempFolder folder;
    const std::string script = folder.Path("show.qvx");
    // The script really exists, so a failure to start cannot be put down to a missing file.
    testing::TempFolder::WriteBytes(script, "ECHO.Hello\r\n");
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {script}, {}, {"--play", script}, {"--", "-x.qCP"}}) {
        const ProgramRun run = RunProgram(words);
        EXPECT_EQ(run.status, 1) << ::testing::PrintToString(words);
        EXPECT_EQ(run.err, kMessage) << ::testing::PrintToString(words);
    }
    // A display that is named but does not answer: Qt gives up, and the program says why.
    ProgramSetting deadDisplay;
    deadDisplay.environment["DISPLAY"] = ":377";
    const ProgramRun dead = RunProgram({script}, deadDisplay);
    EXPECT_EQ(dead.status, 1);
    // Only the end is compared, since Qt may write its own lines to the error stream before the
    // program's message.
    EXPECT_TRUE(dead.err.ends_with(kMessage)) << dead.err;
}

}  // namespace
}  // namespace corvelle
