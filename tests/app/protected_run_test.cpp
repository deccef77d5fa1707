// The real program started on a protected file: it runs the script and ends by itself.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include "protection/protected_file.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/xdotool.h"

namespace corvelle {
namespace {

using testing::TempFolder;

constexpr int kTimeoutMs = 60000;

using testing::XdoTool;
// Waits for the program's window with this title, gives it the keyboard and types.
bool TypeInto(const QProcess& program, const QString& title, const QString& text) {
    const QString window =
        testing::VisibleWindowsOf(program.processId(), "^" + title + "$").value(0);
    if (window.isEmpty()) return false;
    XdoTool({"windowfocus", "--sync", window});
    if (!text.isEmpty()) XdoTool({"type", "--delay", "30", text});
    XdoTool({"key", "Return"});
    return true;
}

class ProtectedRunTest : public ::testing::Test {
protected:
    // A protected file whose script leaves a trace: it copies a file beside it.
    std::string ProtectedShow(const std::string& runPassword) {
        TempFolder::WriteBytes(folder.Path("src.txt"), "copied by the script");
        const std::string path = folder.Path("show.qCP");
        const EncodedFile encoded = EncodeProtectedFile(
            {"edit", runPassword, "TITLE.Show\r\nECHO.Hello\r\nCOPY.src.txt,dst.txt"});
        EXPECT_TRUE(encoded.ok() && WriteProtectedFile(path, encoded).ok);
        return path;
    }
    void Start(const std::string& path) {
        // Started elsewhere: the script's relative names are the protected file's neighbours.
        program.setWorkingDirectory(QString::fromStdString(elsewhere.Path("")));
        program.start(CORVELLE_PROGRAM, {QString::fromStdString(path)});
        ASSERT_TRUE(program.waitForStarted(kTimeoutMs));
    }
    void ExpectEndedByItself(int exitStatus = 0) {
        ASSERT_TRUE(program.waitForFinished(kTimeoutMs)) << "the program is still running";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), exitStatus);
    }
    ~ProtectedRunTest() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    TempFolder folder, elsewhere;
    QProcess program;
};

TEST_F(ProtectedRunTest, AFileWithoutARunPasswordRunsAtOnceAndTheProgramEnds) {
    Start(ProtectedShow(""));
    ExpectEndedByItself();
    EXPECT_EQ(TempFolder::ReadBytes(folder.Path("dst.txt")), "copied by the script");
}

TEST_F(ProtectedRunTest, TheRightRunPasswordInAnyCaseRunsTheScript) {
    Start(ProtectedShow("Go Now"));
    ASSERT_TRUE(TypeInto(program, "Tavrin 98", "gO nOW"));
    ExpectEndedByItself();
    EXPECT_EQ(TempFolder::ReadBytes(folder.Path("dst.txt")), "copied by the script");
}

// In a folder named in Cyrillic, a protected file named in CJK runs from the command line, and
// its script's names resolve against that folder.
TEST_F(ProtectedRunTest, AFileInAFolderNamedBeyondWindows1252Runs) {
    const std::string dom = folder.MakeFolder("\xD0\x94\xD0\xBE\xD0\xBC");
    TempFolder::WriteBytes(dom + "/src.txt", "copied in the folder");
    const std::string path = dom + "/\xE9\x9F\xB3\xE6\xA5\xBD.qCP";
    const EncodedFile encoded = EncodeProtectedFile({"edit", "", "COPY.src.txt,dst.txt"});
    ASSERT_TRUE(encoded.ok() && WriteProtectedFile(path, encoded).ok);
    Start(path);
    ExpectEndedByItself();
    EXPECT_EQ(TempFolder::ReadBytes(dom + "/dst.txt"), "copied in the folder");
}

TEST_F(ProtectedRunTest, AWrongRunPasswordIsRefusedAndTheProgramEnds) {
    Start(ProtectedShow("Go Now"));
    ASSERT_TRUE(TypeInto(program, "Tavrin 98", "Go"));
    ASSERT_TRUE(TypeInto(program, "Accessing CP File", ""));
    ExpectEndedByItself(1);
    EXPECT_EQ(folder.Listing(), "show.qCP src.txt");  // nothing ran: no copy
}

}  // namespace
}  // namespace corvelle
