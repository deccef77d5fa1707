// corvelle --check as editors and CI start it: the real program, with no display at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <thread>

#include "tests/app/program_process.h"

namespace corvelle::testing {
namespace {

// Runs the built program as a process of its own for each check and compares exit status, standard
// output and standard error. Scripts lie in a temporary folder that is also the working folder, so
// short relative names work on the command line and come back in the messages.
class ScriptCheckTest : public ::testing::Test {
protected:
    // A script in the folder, written as these bytes; its name as the command line gives it.
    std::string Script(const std::string& name, const std::string& bytes) {
        TempFolder::WriteBytes(folder.Path(name), bytes);
        return name;
    }
    // Puts --check before the given words and feeds input to standard input, which the program
    // reads when "-" is among the names.
    ProgramRun Check(std::vector<std::string> words, std::string input = {}) {
        words.insert(words.begin(), "--check");
        ProgramSetting setting;
        setting.folder = folder.Path("");
        setting.input = std::move(input);
        return RunProgram(words, setting);
    }

    TempFolder folder;
};

TEST_F(ScriptCheckTest, ReportsEveryRejectedLineWithTheCheckersReason) {
    const std::string script = Script("show.qvx",
                                      "TITLE.Show\r\n"
                                      "ECHOES.no such word\r\n"
                                      "COPY.a.txt\r\n"
                                      "COPY.,b.txt\r\n"
                                      "DEL.\r\n"
                                      "CDTRACK.0\r\n"
                                      " ;a blank makes no comment\r\n"
                                      "Y.PLAYWAVEE.x.wav\r\n"  // judged as if the answer were Yes
                                      "N.ECHO\r\n"             // and this one as if it were No
                                      ";COPY.\r\n"
                                      "\r\n"
                                      "y.echo.fine\r\n"
                                      "copy.a,b");
    const ProgramRun run = Check({script});
    EXPECT_EQ(run.status, 1);
    // Rejected lines are results and go to standard output. Standard error stays free for files
    // that could not be read.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "show.qvx:2: error: Error in command line parameter.\n"
              "show.qvx:3: error: No destination file entry!\n"
              "show.qvx:4: error: No source file entry!\n"
              "show.qvx:5: error: Must enter file name to delete.\n"
              "show.qvx:6: error: Error in command line parameter.\n"
              "show.qvx:7: error: Error in command line parameter.\n"
              "show.qvx:8: error: Error in command line parameter.\n"
              "show.qvx:9: error: Error in command line parameter.\n");
}

TEST_F(ScriptCheckTest, LinesAreCutAndNumberedAsTheEditorOpensThem) {
    // CR ends a line, with or without an LF after it. So "bad\rECHO.a\rbad\r" has three lines with
    // faults in 1 and 3, while "bad\nECHO.x\n" is a single line and gives one finding. A final
    // line break starts no further line.
    const struct {
        const char* what;
        // A hex escape runs on for as long as hex digits follow. That is why the C after \xC9 is
        // itself written as \x43, and why the literal is split between the UTF-8 mark and ECHO.
        std::string bytes;
        std::string out;
    } cases[] = {
        {"CR LF", "ECHO.a\r\nbad\r\nECHO.b\r\n",
         "s.qvx:2: error: Error in command line parameter.\n"},
        {"no final line break", "ECHO.a\r\nbad",
         "s.qvx:2: error: Error in command line parameter.\n"},
        {"a lone CR ends a line", "bad\rECHO.a\rbad\r",
         "s.qvx:1: error: Error in command line "
         "parameter.\ns.qvx:3: error: Error in "
         "command line parameter.\n"},
        // A lone LF stays inside its line, which the run reads without it.
        {"lone LF", "ECHO.a\nbad\nCOPY.\r\nbad",
         "s.qvx:2: error: Error in command line parameter.\n"},
        {"LF only", "bad\nECHO.x\n", "s.qvx:1: error: Error in command line parameter.\n"},
        {"empty", "", ""},
        {"one empty line", "\r\n", ""},
        {"Windows-1252", "ECHO.Caf\xE9 \x80 \x9F\r\n\xC9\x43HO.x\r\n",
         "s.qvx:2: error: Error in command line parameter.\n"},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF"
         "ECHO.x\r\nbad",
         "s.qvx:2: error: Error in command line parameter.\n"},
        {"UTF-8", "ECHO.\xD0\x9F\xD1\x80\xD0\xB8\r\nTITLE.\xE9\x9F\xB3\xE6\xA5\xBD\r\n\xD0\x9F.x",
         "s.qvx:3: error: Error in command line parameter.\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Check({Script("s.qvx", c.bytes)});
        EXPECT_EQ(run.out, c.out) << c.what;
        // An empty expectation stands for a script without faults, which must end with status 0;
        // one finding is enough for 1.
        EXPECT_EQ(run.status, c.out.empty() ? 0 : 1) << c.what;
        EXPECT_EQ(run.err, "") << c.what;
    }
}

TEST_F(ScriptCheckTest, EveryFileIsReportedUnderItsGivenNameAndTheWorstStatusWins) {
    Script("good.qvx", "ECHO.fine\r\n");
    Script("bad.qvx", "ECHO.fine\r\nnonsense\r\n");
    ::mkdir(folder.Path("sub").c_str(), 0755);
    Script("sub/other.qvx", "DEL.\r\n");
    ::mkdir(folder.Path("folder.qvx").c_str(), 0755);
    // Names are reported as typed: "./bad.qvx" keeps its "./" and the long path keeps its
    // "sub/../sub", so an editor can match them to what it passed.
    const ProgramRun both = Check({"good.qvx", "./bad.qvx", folder.Path("sub/../sub/other.qvx")});
    EXPECT_EQ(both.status, 1);
    EXPECT_EQ(both.out, "./bad.qvx:2: error: Error in command line parameter.\n" +
                            folder.Path("sub/../sub/other.qvx") +
                            ":1: error: Must enter file name to delete.\n");

    // Two of the four names cannot be read, and 2 outranks the 1 that bad.qvx alone would give.
    // The run does not stop at the first of them: the folder after the missing file is reported as
    // well.
    const ProgramRun unreadable = Check({"bad.qvx", "missing.qvx", "folder.qvx", "good.qvx"});
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_EQ(unreadable.out, "bad.qvx:2: error: Error in command line parameter.\n");
    EXPECT_EQ(unreadable.err,
              "corvelle: missing.qvx: No such file or directory\n"
              "corvelle: folder.qvx: It is a folder, not a file\n");

    // Naming a file twice is no error.
    EXPECT_EQ(Check({"good.qvx", "good.qvx"}).status, 0);
}

TEST_F(ScriptCheckTest, AFileThatMayNotBeReadIsNamedWithTheReason) {
    const std::string locked = folder.Path(Script("locked.qvx", "ECHO.x\r\n"));
    ::chmod(locked.c_str(), 0);
    // The program runs as a user the permission bits stop, also when the tests run as root.
    ProgramSetting setting;
    setting.folder = folder.Path("");
    // exec replaces the shell with setpriv, which in turn becomes the program, so the exit code
    // read below is the program's own. Clearing the groups keeps a group of the test's user from
    // granting access.
    const std::string command =
        "exec setpriv --reuid=65534 --regid=65534 --clear-groups " CORVELLE_PROGRAM
        " --check locked.qvx";
    ::chmod(folder.Path("").c_str(), 0755);
    // The folder is open to other users by now, so it is the file's own mode that refuses the read
    // and not the way to it.
    QProcess shell;
    shell.setProcessEnvironment(ProgramEnvironment(setting));
    shell.setWorkingDirectory(QString::fromStdString(setting.folder));
    shell.start("sh", {"-c", QString::fromStdString(command)});
    // waitForFinished also returns false when the shell could not be started, so the exit code is
    // looked at after a real run.
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 2);
    EXPECT_EQ(shell.readAllStandardError().toStdString(),
              "corvelle: locked.qvx: Permission denied\n");
}

TEST_F(ScriptCheckTest, ReadsStandardInputAndPipesToTheirEnd) {
    // Standard input is named "-" in the messages, and its last line counts although no line break
    // ends it.
    const ProgramRun piped = Check({"-"}, "ECHO.a\r\nbad\r\nDEL.");
    EXPECT_EQ(piped.status, 1);
    EXPECT_EQ(piped.out,
              "-:2: error: Error in command line parameter.\n"
              "-:3: error: Must enter file name to delete.\n");

    // A named pipe is read like standard input: whatever its writer sends, to the end.
    const std::string fifo = folder.Path("fifo.qvx");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a named pipe for writing blocks until someone opens it for reading. The writer
    // therefore needs its own thread: done here in sequence, it would wait for a program not yet
    // started.
    std::thread writer([&] { TempFolder::WriteBytes(fifo, "ECHO.a\r\nnonsense\r\n"); });
    const ProgramRun named = Check({"fifo.qvx"});
    // The thread must be joined before its object goes out of scope, or the standard library ends
    // the whole test process.
    writer.join();
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(named.out, "fifo.qvx:2: error: Error in command line parameter.\n");

    EXPECT_EQ(Check({"-"}, "").status, 0);
}

TEST_F(ScriptCheckTest, JsonHoldsOneObjectForEachRejectedLine) {
    // Quotes, a backslash and, from standard input, a control byte stand in the rejected lines.
    // Whatever the checker makes of them, its output has to parse as one JSON document.
    Script("a.qvx", "bad \"quoted\" \\ line\r\nECHO.x\r\nCOPY.x\r\n");
    Script("b.qvx", "ECHO.fine\r\n");
    const ProgramRun run = Check({"--format=json", "a.qvx", "b.qvx", "-"}, "\x01\r\n");
    EXPECT_EQ(run.status, 1);
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out;
    ASSERT_TRUE(json.isArray());
    const QJsonArray findings = json.array();
    // Line numbers start again at 1 for each input, and b.qvx, having no faults, adds no entry
    // between the other two.
    const struct {
        const char* file;
        int line;
        const char* message;
    } expected[] = {
        {"a.qvx", 1, "Error in command line parameter."},
        {"a.qvx", 3, "No destination file entry!"},
        {"-", 1, "Error in command line parameter."},
    };
    // The sizes are compared first because the loop indexes expected by the position in findings.
    ASSERT_EQ(findings.size(), std::size(expected));
    for (qsizetype i = 0; i < findings.size(); ++i) {
        const QJsonObject finding = findings[i].toObject();
        // keys() returns the names in alphabetical order, whatever their order in the output.
        // Comparing the whole list also rules out additional keys.
        EXPECT_EQ(finding.keys(), (QStringList{"file", "line", "message", "severity"}));
        EXPECT_EQ(finding["file"].toString(), expected[i].file);
        EXPECT_EQ(finding["line"].toInt(), expected[i].line);
        EXPECT_EQ(finding["severity"].toString(), "error");
        EXPECT_EQ(finding["message"].toString(), expected[i].message);
    }

    const ProgramRun clean = Check({"--format=json", "b.qvx"});
    EXPECT_EQ(clean.status, 0);
    EXPECT_TRUE(QJsonDocument::fromJson(QByteArray::fromStdString(clean.out)).array().isEmpty())
        << clean.out;
}

TEST_F(ScriptCheckTest, AMillionLinesAreAllJudged) {
    std::string text;
    text.reserve(40'000'000);
    for (int i = 1; i <= 1'000'000; ++i) {
        // Every 100,000th line is bad, which gives ten findings, the last of them on the very last
        // line. A checker that stopped early or lost count would miss or misnumber some.
        text += i % 100'000 == 0 ? "nonsense " : "ECHO.Line ";
        text += std::to_string(i);
        text += "\r\n";
    }
    const ProgramRun run = Check({Script("large.qvx", text)});
    EXPECT_EQ(run.status, 1);
    std::string expected;
    for (int i = 100'000; i <= 1'000'000; i += 100'000) {
        expected +=
            "large.qvx:" + std::to_string(i) + ": error: Error in command line parameter.\n";
    }
    EXPECT_EQ(run.out, expected);
}

}  // namespace
}  // namespace corvelle::testing
