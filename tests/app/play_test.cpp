// corvelle --play, as a kiosk starts it: the real program runs a script without the editor and
// ends with the run.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include "protection/protected_file.h"
#include "tests/app/program_process.h"
#include "tests/support/xdotool.h"

namespace corvelle::testing {
namespace {

// Plays scripts with the program and judges each run by its exit status, its windows and the files
// it leaves. Play waits for the end and returns the result; Start leaves the program running, so
// that a test can look at its windows and send keys before Ended collects the status. The status
// is 0 for a run that reaches its end, 1 after Escape and 2 for a script that cannot be opened.
constexpr int kTimeoutMs = 60000;

class PlayTest : public ::testing::Test {
protected:
    PlayTest() { TempFolder::WriteBytes(folder.Path("src.txt"), "copied by the script"); }

    // Gives back the full path, which the program needs because it is started in the other folder.
    std::string Script(const std::string& name, const std::string& text) {
        TempFolder::WriteBytes(folder.Path(name), text);
        return folder.Path(name);
    }
    // Started elsewhere: the script's relative names are its own folder's.
    ProgramRun Play(std::vector<std::string> words, std::map<std::string, std::string> env = {}) {
        ProgramSetting setting;
        setting.withDisplay = true;
        setting.folder = elsewhere.Path("");
        setting.environment = std::move(env);
        return RunProgram(words, setting);
    }
    // Returns nothing because ASSERT_ can only be used in a void function.
    void Start(const QStringList& words) {
        ProgramSetting setting;
        setting.withDisplay = true;
        program.setProcessEnvironment(ProgramEnvironment(setting));
        program.setWorkingDirectory(QString::fromStdString(elsewhere.Path("")));
        program.start(CORVELLE_PROGRAM, words);
        ASSERT_TRUE(program.waitForStarted(kTimeoutMs));
    }
    // The program's visible windows, waiting until there is one.
    QStringList VisibleWindows() { return testing::VisibleWindowsOf(program.processId(), ""); }
    int Ended() {
        EXPECT_TRUE(program.waitForFinished(kTimeoutMs)) << "the program is still running";
        // Checked first, because an exit code means something only after a normal exit, not after
        // a crash.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        return program.exitCode();
    }
    // COPY is the last line of the scripts tested with this, so dst.txt shows that the run got to
    // its end.
    bool Copied() const { return folder.Listing().find("dst.txt") != std::string::npos; }
    // A test that fails early can leave the program sitting in its PAUSE.; it is ended here,
    // before the folders it works in are destroyed with the other members.
    ~PlayTest() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    TempFolder folder, elsewhere;
    QProcess program;
};

TEST_F(PlayTest, AScriptThatCopiesAFileRunsToItsEndAndTheProgramEnds) {
    const ProgramRun run =
        Play({"--play", Script("show.qvx", "TITLE.Show\r\nECHO.Hello\r\nCOPY.src.txt,dst.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(TempFolder::ReadBytes(folder.Path("dst.txt")), "copied by the script");
}

TEST_F(PlayTest, EscapeEndsThePlayWithStatusOneAndTheEditorNeverShows) {
    // The COPY behind PAUSE. tells the two outcomes apart: if Escape ended only the wait, as
    // another key does, dst.txt would appear and the status would be 0.
    Start({"--play", QString::fromStdString(
                         Script("wait.qvx", "ECHO.Waiting\r\nPAUSE.\r\nCOPY.src.txt,dst.txt"))});
    const QStringList windows = VisibleWindows();
    ASSERT_EQ(windows.size(), 1);  // the output window alone
    // The script has no TITLE line, so the output window's title is empty.
    EXPECT_EQ(XdoTool({"getwindowname", windows.front()}), "");
    // The key goes to whichever window has the focus, so --sync waits until the focus has really
    // moved.
    XdoTool({"windowfocus", "--sync", windows.front()});
    XdoTool({"key", "Escape"});
    EXPECT_EQ(Ended(), 1);
    EXPECT_FALSE(Copied());
}

TEST_F(PlayTest, FullscreenOutputCoversTheScreen) {
    Start({"--play", "--fullscreen-output",
           QString::fromStdString(Script("kiosk.qvx", "TITLE.Kiosk\r\nECHO.Welcome\r\nPAUSE."))});
    const QStringList windows = VisibleWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(XdoTool({"getwindowname", windows.front()}), "Kiosk");
    EXPECT_NE(XdoTool({"getwindowgeometry", windows.front()}).indexOf("Geometry: 1280x1024"), -1);
    XdoTool({"windowfocus", "--sync", windows.front()});
    XdoTool({"key", "space"});  // any key ends the PAUSE, and the run reaches its end
    EXPECT_EQ(Ended(), 0);
}

TEST_F(PlayTest, AFileThatCannotBeOpenedGivesTwo) {
    const ProgramRun missing = Play({"--play", folder.Path("missing.qvx")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err,
              "corvelle: " + folder.Path("missing.qvx") + ": No such file or directory\n");
}

TEST_F(PlayTest, AProtectedScriptPlaysAsAtStartUp) {
    const std::string path = folder.Path("show.qCP");
    const EncodedFile encoded = EncodeProtectedFile({"edit", "", "COPY.src.txt,dst.txt"});
    // The && keeps a script that failed to encode from being written at all.
    ASSERT_TRUE(encoded.ok() && WriteProtectedFile(path, encoded).ok);
    EXPECT_EQ(Play({"--play", path}).status, 0);
    EXPECT_TRUE(Copied());
}

// Without X, where Qt draws off screen, the program never reaches for X: these crashed.
TEST_F(PlayTest, ProtectedRunsAndPlaysWorkOffscreen) {
    const std::string path = folder.Path("show.qCP");
    // TITLE. with nothing after it sets the empty title, the one that is written natively under X,
    // so this run covers that path off screen too.
    const EncodedFile encoded =
        EncodeProtectedFile({"edit", "", "TITLE.\r\nECHO.Hello\r\nCOPY.src.txt,dst.txt"});
    ASSERT_TRUE(encoded.ok() && WriteProtectedFile(path, encoded).ok);
    const ProgramRun run = Play({path}, {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_FALSE(run.crashed) << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Copied());

    // Copies to a new name, since dst.txt is already there from the first run and would prove
    // nothing about this one.
    const ProgramRun played =
        Play({"--play", Script("show.qvx", "TITLE.\r\nECHO.Hello\r\nCOPY.src.txt,again.txt")},
             {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_FALSE(played.crashed) << played.err;
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_NE(folder.Listing().find("again.txt"), std::string::npos);
}

}  // namespace
}  // namespace corvelle::testing
