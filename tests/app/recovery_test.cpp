// Recovery copies of unsaved text: their file, the keeper that writes them, and the offer at
// start-up, on the real Program with the recording fake's boxes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QSysInfo>
#include <QThread>

#include "app/recovery_file.h"
#include "app/recovery_keeper.h"
#include "app/recovery_offer.h"
#include "app/recovery_store.h"
#include "editor/document_state.h"
#include "editor/file_commands.h"
#include "editor/script_file.h"
#include "platform/seam/message_boxes.h"
#include "protection/protected_format.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/test_program.h"

namespace corvelle {
namespace {

using testing::TempFolder;
using testing::TestProgram;

// Lets events run until the condition holds or five seconds pass.
bool Eventually(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(5000);
    // The condition is tested before the deadline, so one that already holds returns true without
    // running any events, and a success in the last round still counts.
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents comes back as soon as nothing is pending, so without this sleep the loop
        // would spin at full speed while it waits for a timer or a write.
        QThread::msleep(5);
    }
    return true;
}

// A file that cannot be opened reads as empty, the same as an empty file. ParseRecovery calls such
// input Unreadable, so a missing copy shows up as a failed check on the state.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void, and its failure leaves this helper alone: the
// calling test runs on. The QFile closes, and so flushes, at the end of the scope.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Makes a file look as if it was last written that many seconds ago.
void Age(const QString& path, int seconds) {
    QFile file(path);
    // setFileTime works on an open file. ReadWrite keeps the bytes, where WriteOnly alone would
    // empty the copy whose age is being set.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds),
                                 QFileDevice::FileModificationTime));
}

// Builds a record whose change time lies a minute back, in UTC. Copies made in one test therefore
// carry almost the same time, and tests that need a clear order between files set it with Age.
RecoveryRecord Record(std::string body, QString path = {}, bool isProtected = false) {
    return {std::move(path), "windows-1252", isProtected,
            QDateTime::currentDateTimeUtc().addSecs(-60), std::move(body)};
}

// Takes each record through SerializeRecovery and ParseRecovery and compares it field by field,
// then harms the serialized bytes in two ways, by cutting and by altering, to see that both are
// noticed.
TEST(RecoveryFile, KeepsEveryByteAndTellsACutOrAlteredCopy) {
    // The length is given because the text holds a zero byte, where a plain C string would end.
    // 0x81, 0x8D, 0x8F, 0x90 and 0x9D are the bytes to which Windows-1252 gives no character, so a
    // body passed through a text conversion could lose them.
    const std::string bytes("echo.\xE9\x80\x81\x8D\x8F\x90\x9D\r\nlone\nLF\r\0nul\n\n", 26);
    struct Case {
        RecoveryRecord record;
    } cases[] = {
        {Record(bytes, QString::fromUtf8("/tmp/Дом/音楽.qvx"))},
        {Record("", {})},
        {Record("abc\r\ndef", "/x/show.qCP", true)},
    };
    for (const Case& c : cases) {
        const QByteArray file = SerializeRecovery(c.record);
        const RecoveryReading whole = ParseRecovery(file);
        ASSERT_EQ(whole.state, RecoveryReading::State::Whole);
        EXPECT_EQ(whole.record.body, c.record.body);
        EXPECT_EQ(whole.record.documentPath, c.record.documentPath);
        EXPECT_EQ(whole.record.isProtected, c.record.isProtected);
        EXPECT_EQ(whole.record.encoding, c.record.encoding);
        EXPECT_EQ(whole.record.changed, c.record.changed);
        // With no body, the last three bytes of the file belong to what stands before it, so the
        // cut below would test something else.
        if (c.record.body.empty()) continue;
        // The body comes last in the file, so three bytes off the file are three bytes off the
        // body: "abc\r\ndef" must come back as "abc\r\n", marked Damaged but still usable.
        const RecoveryReading cut = ParseRecovery(file.left(file.size() - 3));
        EXPECT_EQ(cut.state, RecoveryReading::State::Damaged);
        EXPECT_EQ(cut.record.body, c.record.body.substr(0, c.record.body.size() - 3));
        QByteArray altered = file;
        // Flipping the lowest bit keeps the length right, as when a final "f" becomes "g", so the
        // change can be told by the content alone and not by a size check.
        altered[altered.size() - 1] = char(altered[altered.size() - 1] ^ 1);
        EXPECT_EQ(ParseRecovery(altered).state, RecoveryReading::State::Damaged);
    }
    // Damaged is for a copy that still yields part of its text. These yield none: nothing at all,
    // an ordinary script, and a real copy cut off after 30 bytes.
    for (const QByteArray& junk :
         {QByteArray(), QByteArray("ECHO.hello\r\n"), SerializeRecovery(Record("x")).left(30)}) {
        EXPECT_EQ(ParseRecovery(junk).state, RecoveryReading::State::Unreadable) << junk.data();
    }
}

// Wires a keeper to the fixture through two callbacks: one hands out the snapshot as it stands at
// that moment, so a test can change it between writes, the other collects in told what the user
// would be told. The keeper is a local of each test and so is gone before the members its
// callbacks use.
class RecoveryKeeperTest : public ::testing::Test {
protected:
    // The first time is the quiet spell after the last change, the second the longest wait while
    // changes keep coming. Both are short by default so that the tests need not wait long.
    std::unique_ptr<RecoveryKeeper> Keeper(const QString& file,
                                           RecoveryKeeper::Timing timing = {
                                               std::chrono::milliseconds(50),
                                               std::chrono::milliseconds(300)}) {
        return std::make_unique<RecoveryKeeper>(
            file, [this] { return snapshot; }, [this](const QString& text) { told << text; },
            timing);
    }
    QString CopyPath() const { return QString::fromStdString(folder.Path("own.recovery")); }

    TempFolder folder;
    RecoveryKeeper::Snapshot snapshot{Record("echo.one\r\necho.two"), {}, false};
    QStringList told;
};

TEST_F(RecoveryKeeperTest, WritesAfterAQuietSpellAndRemovesTheCopyOnceSettled) {
    auto keeper = Keeper(CopyPath());
    keeper->TextChanged();
    EXPECT_FALSE(QFile::exists(CopyPath()));  // not at once: typing is still going on
    ASSERT_TRUE(Eventually([&] { return QFile::exists(CopyPath()); }));
    // The file's existence alone does not show that the keeper is done with it. Flush completes
    // the pending work, which is why the checks after it can go straight to the disk.
    keeper->Flush();
    const RecoveryReading reading = ParseRecovery(ReadFile(CopyPath()));
    EXPECT_EQ(reading.state, RecoveryReading::State::Whole);
    EXPECT_EQ(reading.record.body, "echo.one\r\necho.two");

    keeper->DocumentSettled();
    keeper->Flush();
    EXPECT_FALSE(QFile::exists(CopyPath()));
    // Neither writing nor removing a copy is worth a message as long as it works.
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(RecoveryKeeperTest, ContinuousTypingStillGetsACopyWithinTheLongestSpell) {
    // The quiet spell is 200 ms here because a round of the loop below takes 20 ms or more. With
    // the default 50 ms, one slow round could pass for a pause and the test would prove nothing
    // about the 400 ms limit.
    auto keeper =
        Keeper(CopyPath(), {std::chrono::milliseconds(200), std::chrono::milliseconds(400)});
    // The copy is due after about 400 ms, so 1500 ms leaves room for a slow machine. The loop
    // stops at the first sight of the file.
    QDeadlineTimer typing(1500);
    bool writtenWhileTyping = false;
    while (!typing.hasExpired() && !writtenWhileTyping) {
        keeper->TextChanged();  // a key every 20 ms: the quiet spell never comes
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
        writtenWhileTyping = QFile::exists(CopyPath());
    }
    EXPECT_TRUE(writtenWhileTyping);
}

TEST_F(RecoveryKeeperTest, ANormalEndRemovesTheCopy) {
    auto keeper = Keeper(CopyPath());
    // WriteNow does not wait for the quiet spell, so this test needs no Eventually.
    keeper->WriteNow();
    keeper->Flush();
    ASSERT_TRUE(QFile::exists(CopyPath()));
    // No Flush follows: the copy has to be gone by the time EndNormally returns, since a program
    // that is ending runs no more events.
    keeper->EndNormally();
    EXPECT_FALSE(QFile::exists(CopyPath()));
}

TEST_F(RecoveryKeeperTest, AFolderThatCannotBeWrittenIsToldOnceAndEditingGoesOn) {
    // A plain file standing where the folder should be makes the path impossible for any user.
    // Permission bits would not stop a test run as root.
    TempFolder::WriteBytes(folder.Path("plain-file"), "x");
    auto keeper = Keeper(QString::fromStdString(folder.Path("plain-file")) + "/own.recovery");
    // Three writes fail one after the other, yet told must hold a single message: the keeper
    // remembers that it has already spoken.
    for (int i = 0; i < 3; ++i) {
        keeper->WriteNow();
        keeper->Flush();
    }
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith("No recovery copy could be written: ")) << told[0].toStdString();
}

TEST_F(RecoveryKeeperTest, ARefusedDocumentLeavesNoCopyAndSaysWhyOnce) {
    auto keeper = Keeper(CopyPath());
    keeper->WriteNow();
    keeper->Flush();
    // The refusal is set after a good copy was written, so the next write has to do two things:
    // write nothing new and take the earlier copy away.
    snapshot.refusal =
        "No recovery copy: this protected script holds characters the protected "
        "format cannot store.";
    // Asked twice, the keeper gives the reason once, as the comparison of the whole list shows.
    keeper->WriteNow();
    keeper->WriteNow();
    keeper->Flush();
    EXPECT_FALSE(QFile::exists(CopyPath()));  // the earlier copy would bring back less
    EXPECT_EQ(told, QStringList{QString::fromStdString(snapshot.refusal)});
}

// Sets up four copies in one folder, of which ClaimOrphans may return two: the store's own copy is
// not an orphan, and 1-1 belongs to a lock that is held.
TEST(RecoveryStoreTest, OrphansAreTheCopiesOfProgramsNoLongerRunningNewestFirst) {
    TempFolder folder;
    const QString dir = QString::fromStdString(folder.Path("recovery"));
    RecoveryStore own(dir);
    QString error;
    ASSERT_TRUE(own.Claim(&error)) << error.toStdString();
    WriteFile(own.OwnFile(), SerializeRecovery(Record("mine")));
    // Another program still running holds its lock.
    WriteFile(dir + "/1-1.recovery", SerializeRecovery(Record("running")));
    QLockFile running(dir + "/1-1.recovery.lock");
    // Zero switches off staleness by age in QLockFile, so this lock does not lapse however long
    // the test takes.
    running.setStaleLockTime(0);
    ASSERT_TRUE(running.tryLock(0));
    // Two left behind: one older with a lock file whose process is gone, one with none at all.
    WriteFile(dir + "/2-2.recovery", SerializeRecovery(Record("older")));
    Age(dir + "/2-2.recovery", 3600);
    // QLockFile keeps the process id, the program name and the host name on a line each. The id
    // 999999999 lies above the highest that Linux hands out, so no process has it, and the host
    // must be this one because a process can be looked up on its own machine alone.
    WriteFile(dir + "/2-2.recovery.lock", "999999999\n" +
                                              QCoreApplication::applicationName().toUtf8() + "\n" +
                                              QSysInfo::machineHostName().toUtf8() + "\n");
    WriteFile(dir + "/3-3.recovery", SerializeRecovery(Record("newer")));

    std::vector<RecoveryStore::Orphan> orphans = own.ClaimOrphans();
    // An assertion, since the lines below index the vector.
    ASSERT_EQ(orphans.size(), 2u);
    EXPECT_TRUE(orphans[0].file.endsWith("3-3.recovery"));
    EXPECT_TRUE(orphans[1].file.endsWith("2-2.recovery"));
    // While this program holds them, a second one starting now takes none of them.
    EXPECT_TRUE(RecoveryStore(dir).ClaimOrphans().empty());
    // Remove takes the orphan that ClaimOrphans returned and deletes its lock file along with the
    // copy, so nothing of 2-2 is left in the folder.
    ASSERT_TRUE(RecoveryStore::Remove(orphans[1]));
    EXPECT_FALSE(QFile::exists(dir + "/2-2.recovery"));
    EXPECT_FALSE(QFile::exists(dir + "/2-2.recovery.lock"));
}

// Starts the program and lets the event loop run once, when recovery copies are offered and
// kept.
bool StartShown(Program& program) {
    const bool started = program.Start();
    QCoreApplication::processEvents();
    return started;
}

// The real Program started with recovery on, in a folder of its own, after a program that
// left copies behind.
class RecoveryOfferTest : public ::testing::Test {
protected:
    QString Dir() const { return QString::fromStdString(folder.Path("recovery")); }
    // Puts down a copy without a lock file, which the store treats as left behind by a program
    // that is gone. The folder is made first, because no program has run in it yet.
    void LeaveCopy(const std::string& name, const RecoveryRecord& record) {
        QDir().mkpath(Dir());
        WriteFile(Dir() + "/" + QString::fromStdString(name) + ".recovery",
                  SerializeRecovery(record));
    }
    // The pattern matches the end of the name, so lock files ending in ".recovery.lock" are not
    // listed. Sorting by name makes the list comparable as a whole.
    QStringList Copies() const {
        return QDir(Dir()).entryList({"*.recovery"}, QDir::Files, QDir::Name);
    }
    // The folder has to be set before the program starts. Tests that answer boxes build the
    // program themselves, since their answers must be in place by then too.
    std::unique_ptr<TestProgram> Start(std::string argument = "") {
        auto program = std::make_unique<TestProgram>(std::move(argument));
        program->program.recoveryFolder = Dir();
        StartShown(program->program);
        return program;
    }

    TempFolder folder;
};

TEST_F(RecoveryOfferTest, YesRestoresTheNewestAsUnsavedTextWithItsPath) {
    const std::string path = folder.Path("show.qvx");
    LeaveCopy("2-2", Record("echo.restored \xE9\r\nlone\nLF", QString::fromStdString(path)));
    auto program = std::make_unique<TestProgram>();
    // One answer for one box: the offer comes up inside StartShown, so the fake must know its
    // reply beforehand.
    program->fake.boxes.answers = {box::kAnswerYes};
    program->program.recoveryFolder = Dir();
    StartShown(program->program);
    EXPECT_NE(program->fake.log.Joined().find("Corvelle did not end properly. Restore the unsaved "
                                              "text of show.qvx (changed "),
              std::string::npos)
        << program->fake.log.Joined();
    // A copy with Windows-1252 bytes, as an older build kept them, gives their characters.
    EXPECT_EQ(program->form1().EditorText(), "echo.restored \xC3\xA9\r\nlone\nLF");
    EXPECT_FALSE(program->program.document.documentSaved);
    // The path comes from the copy, not from the disk: show.qvx does not exist until the save
    // below.
    EXPECT_EQ(program->program.document.documentPath, path);
    EXPECT_EQ(program->form1().StatusText(), "*");
    // The old copy is gone; this program's own copy holds the text now.
    program->program.recovery->Flush();
    ASSERT_EQ(Copies().size(), 1);
    EXPECT_NE(Copies()[0], "2-2.recovery");
    // Save writes it where it belongs.
    ASSERT_TRUE(program->form1().Files().SaveScript());
    // The character goes back to its one Windows-1252 byte, the lone LF stays as it is, and the
    // last line gains the CR LF that the editor's text does not show.
    EXPECT_EQ(TempFolder::ReadBytes(path), "echo.restored \xE9\r\nlone\nLF\r\n");
    program->program.recovery->Flush();
    // Saving settles the document, and the keeper then removes its copy. The Flush before this
    // makes sure that has happened.
    EXPECT_TRUE(Copies().isEmpty());
}

TEST_F(RecoveryOfferTest, NoAsksAgainAndOnlyASecondYesDiscardsTheCopy) {
    LeaveCopy("2-2", Record("echo.kept"));
    {
        // The inner block ends the first program, which gives up its hold on the copy. Otherwise
        // the second program would find it claimed and offer nothing.
        auto program = std::make_unique<TestProgram>();
        // The first No declines to restore, the second declines to discard.
        program->fake.boxes.answers = {box::kAnswerNo, box::kAnswerNo};
        program->program.recoveryFolder = Dir();
        StartShown(program->program);
        EXPECT_NE(program->fake.log.Joined().find("of untitled (changed"), std::string::npos);
        EXPECT_NE(program->fake.log.Joined().find("Discard the unsaved text for good?"),
                  std::string::npos);
        EXPECT_EQ(program->form1().EditorText(), "");
    }
    EXPECT_EQ(Copies(), QStringList{"2-2.recovery"});  // offered again next time
    auto program = std::make_unique<TestProgram>();
    program->fake.boxes.answers = {box::kAnswerNo, box::kAnswerYes};
    program->program.recoveryFolder = Dir();
    StartShown(program->program);
    EXPECT_TRUE(Copies().isEmpty());
}

TEST_F(RecoveryOfferTest, AScriptNamedAtStartUpIsOfferedOnlyItsOwnCopy) {
    const std::string path = folder.Path("named.qvx");
    TempFolder::WriteBytes(path, "echo.on disk\r\n");
    LeaveCopy("2-2", Record("echo.someone else's"));
    LeaveCopy("3-3", Record("echo.in the copy", QString::fromStdString(path)));
    // Ageing the named script's copy makes the other one the newest, so a choice by time would
    // pick the wrong text. The path has to decide.
    Age(Dir() + "/3-3.recovery", 600);
    auto program = std::make_unique<TestProgram>(path);
    program->fake.boxes.answers = {box::kAnswerYes};
    program->program.recoveryFolder = Dir();
    ASSERT_TRUE(StartShown(program->program));
    // Both times are shown: the copy's and the file's.
    EXPECT_NE(program->fake.log.Joined().find("It takes the place of the file's text (saved "),
              std::string::npos)
        << program->fake.log.Joined();
    EXPECT_EQ(program->form1().EditorText(), "echo.in the copy");
    EXPECT_FALSE(program->program.document.documentSaved);
    program->program.recovery->Flush();
    // Membership is checked instead of the whole list, because the restored text is unsaved and
    // this program keeps a copy of its own in the same folder.
    EXPECT_TRUE(Copies().contains("2-2.recovery"));
    EXPECT_FALSE(Copies().contains("3-3.recovery"));
}

TEST_F(RecoveryOfferTest, AProtectedCopyIsEncipheredAndAsksForItsEditPasswordFirst) {
    const QString path = QString::fromStdString(folder.Path("secret.qCP"));
    // The three values are the edit password, the run password and the script's text. Encoding
    // gives three lines, which joined by CR LF form the body of a protected copy.
    const EncodedFile encoded = EncodeProtectedFile({"Edit", "run", "echo.hidden text"});
    ASSERT_TRUE(encoded.ok());
    const std::string body =
        encoded.lines[0] + "\r\n" + encoded.lines[1] + "\r\n" + encoded.lines[2] + "\r\n";
    LeaveCopy("2-2", Record(body, path, true));
    {
        auto program = std::make_unique<TestProgram>();
        program->fake.boxes.answers = {box::kAnswerYes};
        // The offer is accepted, but the password that follows is wrong, so nothing reaches the
        // editor.
        program->fake.boxes.inputs = {{true, "wrong"}};
        program->program.recoveryFolder = Dir();
        StartShown(program->program);
        EXPECT_NE(program->fake.log.Joined().find("Password not correct."), std::string::npos);
        EXPECT_EQ(program->form1().EditorText(), "");
    }
    EXPECT_EQ(Copies(), QStringList{"2-2.recovery"});  // a wrong password keeps the copy
    auto program = std::make_unique<TestProgram>();
    program->fake.boxes.answers = {box::kAnswerYes};
    // Letter case does not count when the password is compared: "EDIT" opens what was protected
    // with "Edit". The document then holds the spelling from the copy, not the one typed.
    program->fake.boxes.inputs = {{true, "EDIT"}};
    program->program.recoveryFolder = Dir();
    StartShown(program->program);
    EXPECT_EQ(program->form1().EditorText(), "echo.hidden text") << program->fake.log.Joined();
    EXPECT_EQ(program->program.protection.editPassword, "Edit");
    EXPECT_EQ(program->program.protection.runPassword, "run");
    EXPECT_EQ(program->program.document.documentPath, path.toStdString());
    // Its own copy is enciphered too: the plain text never reaches the disk.
    program->program.recovery->Flush();
    ASSERT_EQ(Copies().size(), 1);
    const QByteArray copy = ReadFile(Dir() + "/" + Copies()[0]);
    // indexOf gives -1 when the word is not found. The editor holds the plain text at this point,
    // so the keeper must have encoded it before writing.
    EXPECT_EQ(copy.indexOf("hidden"), -1);
    EXPECT_TRUE(ParseRecovery(copy).record.isProtected);
}

TEST_F(RecoveryOfferTest, ADamagedCopyIsOfferedWithANoteAndAnUnreadableOneIsLeftAlone) {
    QByteArray cut = SerializeRecovery(Record("echo.first line\r\necho.second line"));
    // The five bytes taken off are " line", so the second line comes back as "echo.second".
    cut.chop(5);
    QDir().mkpath(Dir());
    WriteFile(Dir() + "/2-2.recovery", cut);
    // With the damaged copy ten minutes old, the unreadable one is met first, which is why the
    // answers below are OK for its note and then Yes for the offer.
    Age(Dir() + "/2-2.recovery", 600);
    WriteFile(Dir() + "/1-1.recovery", "not a recovery copy");  // the newest
    auto program = std::make_unique<TestProgram>();
    program->fake.boxes.answers = {box::kAnswerOk, box::kAnswerYes};
    program->program.recoveryFolder = Dir();
    StartShown(program->program);
    const std::string log = program->fake.log.Joined();
    EXPECT_NE(log.find("A recovery copy could not be read and was left where it is"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("The copy is damaged: only part of the text could be read."),
              std::string::npos);
    EXPECT_EQ(program->form1().EditorText(), "echo.first line\r\necho.second");
    EXPECT_TRUE(Copies().contains("1-1.recovery"));
}

TEST_F(RecoveryOfferTest, TypingKeepsACopyThatSavingRemoves) {
    auto program = Start();
    // An untouched, empty document has nothing to recover, so starting alone must leave no copy.
    program->program.recovery->Flush();
    EXPECT_TRUE(Copies().isEmpty());
    program->form1().Text1()->insert("echo.typed");
    // The program's own timing applies here, not the short one of the keeper tests, and the copy
    // must appear within the five seconds of Eventually. The assertion also guards the index into
    // Copies below.
    ASSERT_TRUE(Eventually([&] { return !Copies().isEmpty(); }));
    program->program.recovery->Flush();
    EXPECT_EQ(ParseRecovery(ReadFile(Dir() + "/" + Copies()[0])).record.body, "echo.typed");
    program->fake.boxes.fileChoices = {folder.Path("saved.qvx")};
    ASSERT_TRUE(program->form1().Files().SaveScriptAs());
    program->program.recovery->Flush();
    EXPECT_TRUE(Copies().isEmpty());
}

}  // namespace
}  // namespace corvelle
