// The real program killed with SIGKILL while its text is unsaved, then started again: the text
// comes back, byte for byte.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include "tests/support/file_fixtures.h"
#include "tests/support/sanitizer.h"
#include "tests/support/xdotool.h"

namespace corvelle {
namespace {

using testing::TempFolder;

constexpr int kTimeoutMs = 60000;

using testing::VisibleWindowsOf;
using testing::XdoTool;
class RecoveryKillTest : public ::testing::Test {
protected:
    void Start(const std::string& script) {
        program = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", QString::fromStdString(data.Path("")));
        // Settings of its own too: what an earlier test's program remembered stays there.
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(data.Path("config")));
        program->setProcessEnvironment(env);
        program->start(CORVELLE_PROGRAM, {QString::fromStdString(script)});
        ASSERT_TRUE(program->waitForStarted(kTimeoutMs));
    }
    // Waits for the program's window of this title and gives it the keyboard.
    bool Focus(const QString& title) {
        const QString window = VisibleWindowsOf(program->processId(), "^" + title).value(0);
        if (window.isEmpty()) return false;
        XdoTool({"windowfocus", "--sync", window});
        return true;
    }
    QStringList Copies() const {
        return QDir(QString::fromStdString(data.Path("Corvelle/recovery")))
            .entryList({"*.recovery"}, QDir::Files);
    }
    bool Eventually(const std::function<bool()>& condition) {
        QDeadlineTimer deadline(20000);
        while (!condition()) {
            if (deadline.hasExpired()) return false;
            QThread::msleep(50);
        }
        return true;
    }
    void Kill() {
        program->kill();  // SIGKILL: nothing of the program's own runs
        program->waitForFinished(kTimeoutMs);
    }
    void TypeKillRestoreAndSave(const std::string& before);
    ~RecoveryKillTest() override {
        if (program && program->state() != QProcess::NotRunning) Kill();
    }

    TempFolder data, shows;
    std::unique_ptr<QProcess> program;
};

// Types a line at the end of the file's text, kills the program once its copy is written,
// starts it again, restores and saves.
void RecoveryKillTest::TypeKillRestoreAndSave(const std::string& before) {
    const std::string script = shows.Path("show.qvx");
    TempFolder::WriteBytes(script, before);
    Start(script);
    ASSERT_TRUE(Focus("Corvelle - "));
    XdoTool({"key", "ctrl+End", "Return"});
    XdoTool({"type", "--delay", "20", "echo.two"});
    ASSERT_TRUE(Eventually([&] { return !Copies().isEmpty(); })) << "no recovery copy written";
    QThread::msleep(300);  // the copy of the last key, not of an earlier one
    Kill();
    EXPECT_EQ(TempFolder::ReadBytes(script), before);  // nothing was saved

    Start(script);
    ASSERT_TRUE(Focus("Recover Unsaved Work"));
    XdoTool({"key", "Return"});  // Yes
    // Keys reach the editor only once the box is gone and the text is back, which a slow
    // (sanitized) build may take a while to get to: Save is pressed until the file changes.
    bool saved = false;
    for (int attempt = 0; attempt < 8 && !saved; ++attempt) {
        ASSERT_TRUE(Focus("Corvelle - "));
        XdoTool({"key", "ctrl+s"});
        QDeadlineTimer wait(3000);
        while (!(saved = TempFolder::ReadBytes(script) != before) && !wait.hasExpired()) {
            QThread::msleep(50);
        }
    }
    ASSERT_TRUE(saved);
    EXPECT_EQ(TempFolder::ReadBytes(script), before + "echo.two\r\n");
    // Saved: no copy is left to offer again.
    EXPECT_TRUE(Eventually([&] { return Copies().isEmpty(); }));
    Kill();
}

// Bytes beyond ASCII come from the file: typing them through xdotool races its keymap.
TEST_F(RecoveryKillTest, AWindows1252TextTypedBeforeAKillComesBackByteForByte) {
    // Typed keys race the sanitized program's slow start and restore.
    CORVELLE_SKIP_UNDER_ADDRESS_SANITIZER();
    TypeKillRestoreAndSave("echo.caf\xE9 \x80\x81\r\necho.lone\nLF\r\n");
}

TEST_F(RecoveryKillTest, AUtf8TextWithItsMarkTypedBeforeAKillComesBackByteForByte) {
    // Typed keys race the sanitized program's slow start and restore.
    CORVELLE_SKIP_UNDER_ADDRESS_SANITIZER();
    TypeKillRestoreAndSave(
        "\xEF\xBB\xBF"
        "echo.\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n"
        "title.\xE9\x9F\xB3\xE6\xA5\xBD\r\n");
}

}  // namespace
}  // namespace corvelle
