// The real program killed with SIGKILL while its text is unsaved, then started again: the text
// comes back, byte for byte: while typing, during a run and a wait, during a save, and for a
// protected script.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QThread>

#include "app/recovery_file.h"
#include "editor/script_file.h"
#include "platform/seam/message_boxes.h"
#include "protection/protected_file.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/sanitizer.h"
#include "tests/support/xdotool.h"

namespace corvelle {
namespace {

using testing::TempFolder;

constexpr int kTimeoutMs = 60000;

using testing::VisibleWindowsOf;
using testing::XdoTool;

// Long enough that writing it takes a while: a kill can fall inside the write.
std::string LongScript() {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "echo.line " + std::to_string(i) + " caf\xE9\r\n";
    return text;
}

class RecoveryKillTest : public ::testing::Test {
protected:
    void Start(const std::string& script = {}) {
        program = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", QString::fromStdString(data.Path("")));
        // Settings of its own too: what an earlier test's program remembered stays there.
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(data.Path("config")));
        program->setProcessEnvironment(env);
        program->start(CORVELLE_PROGRAM, script.empty()
                                             ? QStringList()
                                             : QStringList{QString::fromStdString(script)});
        ASSERT_TRUE(program->waitForStarted(kTimeoutMs));
    }
    // Waits for the program's window of this title and gives it the keyboard.
    bool Focus(const QString& title) {
        const QString window = VisibleWindowsOf(program->processId(), "^" + title).value(0);
        if (window.isEmpty()) return false;
        XdoTool({"windowfocus", "--sync", window});
        return true;
    }
    // What the program remembers, as it will read it at its start.
    void Remember(const QString& key, const QVariant& value) {
        // The file name the program's settings take, under its own settings folder.
        const QSettings ours(QSettings::NativeFormat, QSettings::UserScope,
                             QCoreApplication::organizationName(), "Corvelle");
        const QString relative =
            QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).relativeFilePath(ours.fileName());
        QSettings settings(QString::fromStdString(data.Path("config")) + "/" + relative,
                           QSettings::NativeFormat);
        settings.setValue(key, value);
        settings.sync();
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
    // The program has a file in the folder open (other than the lock it holds for its life).
    bool WritesIn(const QDir& folder) const {
        const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(program->processId()));
        for (const QString& fd : descriptors.entryList(QDir::Files | QDir::System)) {
            const QString target = QFile::symLinkTarget(descriptors.filePath(fd));
            if (target.startsWith(folder.path() + "/") && !target.endsWith(".lock")) return true;
        }
        return false;
    }
    // The one recovery copy in the folder, read.
    RecoveryReading OnlyCopy() const {
        const QStringList copies = Copies();
        if (copies.size() != 1) return {};
        QFile file(QString::fromStdString(data.Path("Corvelle/recovery")) + "/" + copies[0]);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return ParseRecovery(file.readAll());
    }
    // Presses Save until the file is no longer what it was: keys reach the editor only once the
    // text is back, which a slow build may take a while to get to.
    bool SaveUntilChanged(const std::string& script, const std::string& before) {
        bool saved = false;
        for (int attempt = 0; attempt < 8 && !saved; ++attempt) {
            if (!Focus("Corvelle - ")) return false;
            XdoTool({"key", "ctrl+s"});
            QDeadlineTimer wait(3000);
            while (!(saved = TempFolder::ReadBytes(script) != before) && !wait.hasExpired()) {
                QThread::msleep(50);
            }
        }
        return saved;
    }
    // Types a line at the end of the text and waits until the copy of the last key is written.
    void TypeALine() {
        ASSERT_TRUE(Focus("Corvelle - "));
        XdoTool({"key", "ctrl+End", "Return"});
        XdoTool({"type", "--delay", "20", "echo.two"});
        ASSERT_TRUE(Eventually([&] { return !Copies().isEmpty(); })) << "no recovery copy written";
        QThread::msleep(2500);  // the copy of the last key, not of an earlier one
    }
    // Starts the program on a script of this text and types a line into it.
    void StartAndType(const std::string& script, const std::string& text) {
        TempFolder::WriteBytes(script, text);
        Start(script);
        TypeALine();
    }
    void TypeKillRestoreAndSave(const std::string& before,
                                const std::function<void()>& beforeKill = {});
    ~RecoveryKillTest() override {
        if (program && program->state() != QProcess::NotRunning) Kill();
    }

    TempFolder data, shows;
    std::unique_ptr<QProcess> program;
};

// Types a line at the end of the file's text, kills the program once its copy is written (and
// beforeKill has brought it where it is to be killed), starts it again, restores and saves.
void RecoveryKillTest::TypeKillRestoreAndSave(const std::string& before,
                                              const std::function<void()>& beforeKill) {
    const std::string script = shows.Path("show.qvx");
    StartAndType(script, before);
    if (HasFatalFailure()) return;
    if (beforeKill) beforeKill();
    if (HasFatalFailure()) return;
    Kill();
    EXPECT_EQ(TempFolder::ReadBytes(script), before);  // nothing was saved

    Start(script);
    ASSERT_TRUE(Focus("Recover Unsaved Work"));
    XdoTool({"key", "Return"});  // Yes
    ASSERT_TRUE(SaveUntilChanged(script, before));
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

// Killed while a run is under way, at its question box, and while it waits on a timer: the
// text the run was started with, typed and unsaved, comes back.
TEST_F(RecoveryKillTest, TextTypedBeforeARunComesBackAfterAKillDuringTheRunOrItsWait) {
    // Typed keys race the sanitized program's slow start and restore.
    CORVELLE_SKIP_UNDER_ADDRESS_SANITIZER();
    const struct {
        const char* script;
        const char* window;  // shown while the run is where it is to be killed
    } cases[] = {
        {"TITLE.Killed show\r\nQUESTION.Go on?\r\n", "Question"},
        {"TITLE.Killed show\r\nECHO.waiting\r\nTIMER.60\r\n", "Killed show"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // F5 runs at once, without asking whether to check first.
        Remember("run/checkSyntaxAnswer", box::kAnswerNo);
        TypeKillRestoreAndSave(c.script, [&] {
            XdoTool({"key", "F5"});
            ASSERT_TRUE(Focus(c.window)) << "the run did not get there";
            // Long enough for a copy that the run's event passes might write meanwhile.
            QThread::msleep(3000);
        });
        if (HasFatalFailure()) return;
    }
}

// Killed while Save writes the file: the file is the old text or the new one, never a part of
// either, and what is not in the file is in the recovery copy. The script is long, and the kill
// comes as soon as the save's temporary file is seen, so that it falls inside the write.
TEST_F(RecoveryKillTest, AKillDuringASaveLeavesTheTextInTheFileOrInTheCopy) {
    // Typed keys race the sanitized program's slow start and restore.
    CORVELLE_SKIP_UNDER_ADDRESS_SANITIZER();
    const std::string before = LongScript();
    const std::string after = before + "echo.two\r\n";
    const std::string script = shows.Path("show.qvx");
    const QDir folder(QString::fromStdString(shows.Path("")));
    for (const int delayMs : {0, 2, 10}) {
        SCOPED_TRACE(delayMs);
        StartAndType(script, before);
        if (HasFatalFailure()) return;
        XdoTool({"key", "ctrl+s"});
        // The save writes a file of its own in the folder first (unnamed until it is done); a
        // save done before this looks is not seen.
        QDeadlineTimer deadline(5000);
        while (!WritesIn(folder) && !deadline.hasExpired()) QThread::usleep(100);
        QThread::msleep(static_cast<unsigned long>(delayMs));
        Kill();
        const std::string written = TempFolder::ReadBytes(script);
        ASSERT_TRUE(written == before || written == after)
            << "a part of a file: " << written.size() << " bytes, ending "
            << written.substr(written.size() - std::min<std::size_t>(written.size(), 24));
        Start(script);
        if (Copies().isEmpty()) {
            // The copy goes only once the file holds the text.
            EXPECT_EQ(written, after) << "the typed line is lost";
        } else {
            ASSERT_TRUE(Focus("Recover Unsaved Work"));
            XdoTool({"key", "Return"});  // Yes
            if (written == before) {
                ASSERT_TRUE(SaveUntilChanged(script, before));
            } else {
                // The file has the text already: Save writes the same bytes again.
                ASSERT_TRUE(Eventually([&] { return Copies().size() == 1; }));
                ASSERT_TRUE(Focus("Corvelle - "));
                XdoTool({"key", "ctrl+s"});
                ASSERT_TRUE(Eventually([&] { return Copies().isEmpty(); }));
            }
            EXPECT_EQ(TempFolder::ReadBytes(script), after);
        }
        Kill();
        // What the killed save left beside the file is no script.
        for (const QString& name : folder.entryList(QDir::Files)) {
            if (name != "show.qvx") QFile::remove(folder.filePath(name));
        }
    }
}

// Killed while the recovery copy itself is being written: the copy on disk is the previous one or
// the new one, whole, and the text comes back from it.
TEST_F(RecoveryKillTest, AKillWhileTheCopyIsWrittenLeavesThePreviousCopyWhole) {
    // Typed keys race the sanitized program's slow start and restore.
    CORVELLE_SKIP_UNDER_ADDRESS_SANITIZER();
    const std::string before = LongScript();
    const std::string script = shows.Path("show.qvx");
    const QDir recovery(QString::fromStdString(data.Path("Corvelle/recovery")));
    for (const int delayMs : {0, 1, 3}) {
        SCOPED_TRACE(delayMs);
        StartAndType(script, before);
        if (HasFatalFailure()) return;
        const RecoveryReading previous = OnlyCopy();
        ASSERT_EQ(previous.state, RecoveryReading::State::Whole);
        XdoTool({"key", "x"});
        // The next copy is written a quiet spell after the key.
        QDeadlineTimer deadline(20000);
        while (!WritesIn(recovery) && !deadline.hasExpired()) QThread::usleep(100);
        QThread::msleep(static_cast<unsigned long>(delayMs));
        Kill();
        const RecoveryReading left = OnlyCopy();
        ASSERT_EQ(left.state, RecoveryReading::State::Whole) << Copies().join(' ').toStdString();
        const bool isPrevious = left.record.body == previous.record.body;
        EXPECT_TRUE(isPrevious || left.record.body == previous.record.body + "x")
            << left.record.body.substr(left.record.body.size() - 20);

        Start(script);
        ASSERT_TRUE(Focus("Recover Unsaved Work"));
        XdoTool({"key", "Return"});  // Yes
        ASSERT_TRUE(SaveUntilChanged(script, before));
        EXPECT_EQ(TempFolder::ReadBytes(script),
                  before + (isPrevious ? "echo.two\r\n" : "echo.twox\r\n"));
        Kill();
    }
}

// A protected script's text reaches the disk only in the protected format, also in its
// recovery copy, and comes back after its edit password is given again.
TEST_F(RecoveryKillTest, AProtectedScriptComesBackByteForByteAndNeverInTheClear) {
    // Typed keys race the sanitized program's slow start and restore.
    CORVELLE_SKIP_UNDER_ADDRESS_SANITIZER();
    const std::string script = shows.Path("secret.qCP");
    const std::string text = "echo.the secret\r\ntitle.hidden words";
    const EncodedFile encoded = EncodeProtectedScript({"Edit1", "Run1", text});
    ASSERT_TRUE(encoded.ok());
    ASSERT_TRUE(WriteProtectedFile(script, encoded).ok);
    Remember("recentFiles", QStringList{QString::fromStdString(script)});
    const auto decoded = [](const RecoveryReading& reading) {
        std::size_t lines = 0;
        const std::string joined = JoinScriptLines(reading.record.body, &lines);
        const DecodedFile file = DecodeProtectedFile(joined, lines);
        EXPECT_TRUE(file.valid);
        EXPECT_EQ(EditPasswordOf(file), "Edit1");
        EXPECT_EQ(RunPasswordOf(file), "Run1");
        return ScriptTextOf(file);
    };
    const auto giveEditPassword = [this] {
        ASSERT_TRUE(Focus("Tavrin 98"));
        XdoTool({"type", "--delay", "20", "Edit1"});
        XdoTool({"key", "Return"});
    };

    Start();
    ASSERT_TRUE(Focus("Corvelle - "));
    // File > Recent Files (its last entry) > the first script.
    XdoTool({"key", "alt+f"});
    QThread::msleep(500);
    XdoTool({"key", "Up", "Right", "1"});
    giveEditPassword();
    TypeALine();
    if (HasFatalFailure()) return;
    const RecoveryReading first = OnlyCopy();
    ASSERT_EQ(first.state, RecoveryReading::State::Whole);
    EXPECT_TRUE(first.record.isProtected);
    for (const char* clear : {"secret", "hidden words", "echo.two", "Edit1", "Run1"}) {
        EXPECT_EQ(first.record.body.find(clear), std::string::npos) << clear << " in the clear";
    }
    const std::string typed = decoded(first);
    EXPECT_NE(typed.find("echo.two"), std::string::npos) << typed;
    EXPECT_EQ(typed.find("echo.the secret\r\ntitle.hidden words"), 0u) << typed;
    Kill();

    Start();
    ASSERT_TRUE(Focus("Recover Unsaved Work"));
    XdoTool({"key", "Return"});  // Yes
    giveEditPassword();
    // Restored, the text is unsaved from its first moment: the program's own copy of it, in
    // place of the old one, holds what was typed, byte for byte.
    ASSERT_TRUE(Eventually([&] {
        const RecoveryReading copy = OnlyCopy();
        return copy.state == RecoveryReading::State::Whole &&
               copy.record.changed > first.record.changed;
    })) << Copies().join(' ').toStdString();
    EXPECT_EQ(decoded(OnlyCopy()), typed);
    EXPECT_EQ(TempFolder::ReadBytes(script),
              std::string(encoded.lines[0] + "\r\n" + encoded.lines[1] + "\r\n" + encoded.lines[2] +
                          "\r\n"))
        << "the file itself is as it was";
    Kill();
}

}  // namespace
}  // namespace corvelle
