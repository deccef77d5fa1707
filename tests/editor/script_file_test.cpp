#include "editor/script_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <csignal>
#include <cstdlib>
#include <fstream>

#include "tests/support/file_fixtures.h"
#include "tests/support/transcript.h"

namespace corvelle {
namespace {

using testing::Quote;
using testing::TempFolder;

std::string HighBytes() {
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; ++b) bytes += static_cast<char>(b);
    return bytes;
}

struct JoinCase {
    std::string contents;
    std::string text;
    std::size_t lines;
};

TEST(ScriptFile, CutsLinesAtCrLfAndLoneCr) {
    const JoinCase cases[] = {
        {"", "", 0},
        {"a\r\nb", "a\r\nb", 2},
        {"a\r\nb\r\n", "a\r\nb", 2},
        {"a\r\n\r\n", "a\r\n", 2},
        {"\r\n", "", 1},
        {"a\rb\r", "a\r\nb", 2},                      // a lone CR ends a line
        {"\r\r\n", "\r\n", 2},                        // a lone CR, then CR LF
        {"one\nline\r\ntwo", "one\nline\r\ntwo", 2},  // a lone LF stays inside its line
        {"\n", "\n", 1},
        {"x\n\r\n", "x\n", 1},
        {"a\r\nb\r", "a\r\nb", 2},  // a lone CR at the very end
        {"a\r\n\rb", "a\r\n\r\nb", 3},
    };
    for (const JoinCase& c : cases) {
        std::size_t lines = 99;
        EXPECT_EQ(JoinScriptLines(c.contents, &lines), c.text) << Quote(c.contents);
        EXPECT_EQ(lines, c.lines) << Quote(c.contents);
        // Joining in the file's own buffer gives the same text.
        std::string inPlace = c.contents;
        lines = 99;
        JoinScriptLinesInPlace(inPlace, &lines);
        EXPECT_EQ(inPlace, c.text) << Quote(c.contents);
        EXPECT_EQ(lines, c.lines) << Quote(c.contents);
    }
}

constexpr FileEncoding kWindows1252{ScriptEncoding::kWindows1252, false};
constexpr FileEncoding kUtf8{ScriptEncoding::kUtf8, false};
constexpr FileEncoding kUtf8Bom{ScriptEncoding::kUtf8, true};

struct RoundTrip {
    std::string fileBytes;   // what is on disk first
    std::string editorText;  // what Open gives, UTF-8
    FileEncoding encoding;   // how Open reads it
    std::string savedBytes;  // what Save of that text writes; empty: the file's bytes again
};

// Open and Save of real files, in a folder whose name is Cyrillic and a file whose name is CJK:
// each file is read in its encoding and written back byte for byte, mark included.
TEST(ScriptFile, RealFilesRoundTripInTheirEncoding) {
    const std::string w1252 = "title.caf\xE9 \x80 \xDF\r\necho.a\x9F\x8A\r\n";
    const std::string words =
        "echo.\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80\r\n"
        "title.\xE9\x9F\xB3\xE6\xA5\xBD\r\nplaywave.\xE9\x9F\xB3\xE6\xA5\xBD.wav\r\n";
    const RoundTrip cases[] = {
        // Windows-1252 as before: lines at CR LF or a lone CR, a final line end added.
        {"a\r\nb", "a\r\nb", kWindows1252, "a\r\nb\r\n"},
        {"a\r\n\r\n", "a\r\n", kWindows1252, ""},
        {"", "", kWindows1252, "\r\n"},
        {"echo.a\nb\r\nbeep.\r\n", "echo.a\nb\r\nbeep.", kWindows1252, ""},
        {w1252, "title.caf\xC3\xA9 \xE2\x82\xAC \xC3\x9F\r\necho.a\xC5\xB8\xC5\xA0", kWindows1252,
         ""},
        {HighBytes() + "\r\n", Windows1252ToUtf8(HighBytes()), kWindows1252, ""},
        // The bytes the code page leaves undefined come back as they were.
        {"echo.\x81\x8D\x8F\x90\x9D\r\n", "echo.\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D",
         kWindows1252, ""},
        // A lone LF inside a line, in both encodings.
        {"echo.a\n\xE9\r\n", "echo.a\n\xC3\xA9", kWindows1252, ""},
        {"echo.a\n\xD0\xB1\r\n", "echo.a\n\xD0\xB1", kUtf8, ""},
        // UTF-8 with the mark, and without it when a multi-byte sequence shows it.
        {std::string(kUtf8Mark) + words, words.substr(0, words.size() - 2), kUtf8Bom, ""},
        {words, words.substr(0, words.size() - 2), kUtf8, ""},
        {std::string(kUtf8Mark), "", kUtf8Bom, std::string(kUtf8Mark) + "\r\n"},
        // Windows-1252 text that is also valid UTF-8 reads as UTF-8 ("Ã©" is "é", "Â " a no-break
        // space), and is still written back unchanged.
        {"echo.\xC3\xA9\r\n", "echo.\xC3\xA9", kUtf8, ""},
        {"echo.\xC2\xA0x\r\n", "echo.\xC2\xA0x", kUtf8, ""},
        // Not UTF-8: a lead byte without its continuation, an overlong form, a surrogate, a
        // value past U+10FFFF, a continuation byte alone; and ASCII alone.
        {"caf\xE9\r\n", "caf\xC3\xA9", kWindows1252, ""},
        {"\xC3\xA9 \xE9\r\n", "\xC3\x83\xC2\xA9 \xC3\xA9", kWindows1252, ""},
        {"\xC0\xAF\r\n", "\xC3\x80\xC2\xAF", kWindows1252, ""},
        {"\xED\xA0\x80\r\n", "\xC3\xAD\xC2\xA0\xE2\x82\xAC", kWindows1252, ""},
        {"\xF4\x90\x80\x80\r\n", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC", kWindows1252, ""},
        {"\x80\r\n", "\xE2\x82\xAC", kWindows1252, ""},
        {"echo.plain\r\n", "echo.plain", kWindows1252, ""},
    };
    TempFolder folder;
    const std::string path =
        folder.MakeFolder("\xD0\x94\xD0\xBE\xD0\xBC") + "/\xE9\x9F\xB3\xE6\xA5\xBD.qvx";
    for (const RoundTrip& c : cases) {
        TempFolder::WriteBytes(path, c.fileBytes);
        const ScriptFileResult opened = ReadScriptFile(path);
        ASSERT_TRUE(opened.ok) << opened.error;
        EXPECT_EQ(opened.text, c.editorText) << Quote(c.fileBytes);
        EXPECT_EQ(EncodingName(opened.encoding), EncodingName(c.encoding)) << Quote(c.fileBytes);

        const ScriptWriteResult saved = WriteScriptFile(path, opened.text, opened.encoding);
        ASSERT_TRUE(saved.ok) << saved.error;
        const std::string expected = c.savedBytes.empty() ? c.fileBytes : c.savedBytes;
        EXPECT_EQ(TempFolder::ReadBytes(path), expected) << Quote(c.fileBytes);
        // Saved and opened again: the text comes back unchanged.
        EXPECT_EQ(ReadScriptFile(path).text, c.editorText) << Quote(c.fileBytes);
    }
    EXPECT_EQ(folder.Listing(), "\xD0\x94\xD0\xBE\xD0\xBC");  // no temporary file left behind
}

// A text Windows-1252 cannot hold is not written in it, and never as 0x1A: the first character
// it lacks is found, which UTF-8 holds.
TEST(ScriptFile, WindowsTextRefusesWhatItLacks) {
    const std::string text = "echo.caf\xC3\xA9\r\ntitle.\xCE\xA9mega\xE2\x86\x92x";
    EXPECT_EQ(FirstUnencodable(text, kWindows1252), text.find("\xCE"));
    EXPECT_EQ(FirstUnencodable(text, kUtf8), std::string::npos);
    EXPECT_EQ(FirstUnencodable("caf\xC3\xA9 \xE2\x82\xAC", kWindows1252), std::string::npos);
    TempFolder folder;
    const std::string path = folder.Path("s.qvx");
    TempFolder::WriteBytes(path, "old\r\n");
    EXPECT_FALSE(WriteScriptFile(path, text, kWindows1252).ok);
    EXPECT_EQ(TempFolder::ReadBytes(path), "old\r\n");
    ASSERT_TRUE(WriteScriptFile(path, text, kUtf8).ok);
    EXPECT_EQ(TempFolder::ReadBytes(path), text + "\r\n");
}

TEST(ScriptFile, SavingKeepsTheFilePermissionsAndFollowsALink) {
    TempFolder folder;
    const std::string target = folder.Path("target.qvx");
    const std::string link = folder.Path("link.qvx");
    TempFolder::WriteBytes(target, "old");
    ::chmod(target.c_str(), 0640);
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

    ASSERT_TRUE(WriteScriptFile(link, "new").ok);
    EXPECT_EQ(TempFolder::ReadBytes(target), "new\r\n");
    struct stat info {};
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A save that fails names the reason and leaves what was there before.
TEST(ScriptFile, FailedWritesReportTheReasonAndKeepTheOldFile) {
    TempFolder folder;
    const std::string plain = folder.Path("plain.txt");
    TempFolder::WriteBytes(plain, "old");

    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {folder.Path("missing/x.qvx"), "No such file or directory"},
        {plain + "/x.qvx", "Not a directory"},
        {folder.Path(""), "It is a folder, not a file"},
    };
    for (const auto& c : cases) {
        const ScriptWriteResult result = WriteScriptFile(c.path, "text");
        EXPECT_FALSE(result.ok) << c.path;
        EXPECT_EQ(result.error, c.reason) << c.path;
    }
    EXPECT_EQ(TempFolder::ReadBytes(plain), "old");
    EXPECT_EQ(folder.Listing(), "plain.txt");
}

// A folder that allows no new file does not keep the user from saving a file they may write;
// a new file cannot be made there at all.
TEST(ScriptFile, ReadOnlyFolderStillLetsAWritableFileBeSaved) {
    TempFolder folder;
    const testing::CacheFolder cache(folder);  // the old contents are kept there meanwhile
    const std::string locked = folder.Path("locked");
    ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
    const std::string path = locked + "/script.qvx";
    TempFolder::WriteBytes(path, "old");
    ::chmod(path.c_str(), 0666);  // the file itself is writable: only the folder is locked
    ::chmod(locked.c_str(), 0555);

    ScriptWriteResult saved;
    ScriptWriteResult created;
    {
        testing::UnprivilegedFileAccess unprivileged;
        saved = WriteScriptFile(path, "new");
        created = WriteScriptFile(locked + "/other.qvx", "new");
    }
    EXPECT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(TempFolder::ReadBytes(path), "new\r\n");
    EXPECT_FALSE(created.ok);
    EXPECT_EQ(created.error, "Permission denied");
}

TEST(ScriptFile, WriteCutShortKeepsTheOldFile) {
    TempFolder folder;
    const std::string path = folder.Path("script.qvx");
    TempFolder::WriteBytes(path, "old contents\r\n");
    const std::string big(100000, 'x');

    ScriptWriteResult result;
    {
        testing::FileSizeLimit limit(4096);
        result = WriteScriptFile(path, big);
    }
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "File too large");
    const std::string after = TempFolder::ReadBytes(path);
    EXPECT_EQ(after.substr(0, 40), "old contents\r\n");
    EXPECT_EQ(after.size(), 14u);
    EXPECT_EQ(folder.Listing(), "script.qvx");
}

// A save that a signal ends half-way through a large file: the file keeps its old contents and
// nothing half-written is left beside it. The kernel kills the saving process at the moment the
// new file has grown to its size limit.
TEST(ScriptFile, AProcessKilledWhileSavingALargeFileLeavesTheOldFile) {
    TempFolder folder;
    const std::string path = folder.Path("large.qvx");
    std::string old;
    for (int i = 0; i < 20000; ++i) old += "ECHO.old line " + std::to_string(i) + "\r\n";
    TempFolder::WriteBytes(path, old);
    const std::string text(32 << 20, 'x');

    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        rlimit size{1 << 20, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &size);
        std::signal(SIGXFSZ, SIG_DFL);
        WriteScriptFile(path, text);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not cut short";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    EXPECT_EQ(TempFolder::ReadBytes(path), old);
    EXPECT_EQ(folder.Listing(), "large.qvx");
    const ScriptFileResult reopened = ReadScriptFile(path);
    ASSERT_TRUE(reopened.ok) << reopened.error;
    EXPECT_EQ(reopened.text + "\r\n", old);
}

// A device is written in place, never replaced by a regular file.
TEST(ScriptFile, FullDeviceReportsNoSpace) {
    TempFolder folder;
    const std::string device = folder.FullDevice();
    const ScriptWriteResult result = WriteScriptFile(device, "text");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "No space left on device");
    struct stat info {};
    ASSERT_EQ(::stat(device.c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));

    const ScriptWriteResult null = WriteScriptFile("/dev/null", "text");
    EXPECT_TRUE(null.ok) << null.error;
}

TEST(ScriptFile, FilesThatCannotBeReadAreErrors) {
    TempFolder folder;
    const std::string secret = folder.Path("secret.qvx");
    TempFolder::WriteBytes(secret, "hidden");
    ::chmod(secret.c_str(), 0600);

    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {folder.Path("missing.qvx"), "No such file or directory"},
        {folder.Path(""), "It is a folder, not a file"},
        {"/dev/zero", "It is not a regular file"},  // would never come to an end
    };
    for (const auto& c : cases) {
        const ScriptFileResult result = ReadScriptFile(c.path);
        EXPECT_FALSE(result.ok) << c.path;
        EXPECT_EQ(result.error, c.reason) << c.path;
        EXPECT_EQ(result.text, "") << c.path;
    }
    ScriptFileResult result;
    {
        testing::UnprivilegedFileAccess unprivileged;
        result = ReadScriptFile(secret);
    }
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "Permission denied");
}

// The size is looked at before anything is read: a sparse file of 100 GB costs nothing on disk.
// The refusal names the size and the largest that is taken.
TEST(ScriptFile, AFileTooLargeToEditIsRefusedWithItsSizeAndTheLimit) {
    TempFolder folder;
    const struct {
        std::uint64_t bytes;
        std::uint64_t limit;
        const char* size;
        const char* largest;
    } cases[] = {
        {100ull << 30, 1ull << 30, "100.0 GB", "1.0 GB"},
        {1536ull << 20, 1ull << 30, "1.5 GB", "1.0 GB"},
        {3000, 2999, "2.9 KB", "2.9 KB"},
        {1000, 999, "1000 bytes", "999 bytes"},
    };
    const std::string path = folder.Path("huge.qvx");
    for (const auto& c : cases) {
        TempFolder::WriteBytes(path, "");
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(c.bytes)), 0);
        const ScriptFileResult result = ReadScriptFile(path, c.limit);
        EXPECT_FALSE(result.ok) << c.size;
        EXPECT_EQ(result.error, std::string("It is too large to edit (") + c.size + "; at most " +
                                    c.largest + " can be opened here)");
        EXPECT_EQ(result.text, "");
    }
    // Open's own limit lets no file through whose opening would peak above a quarter of the
    // memory.
    const double memory = static_cast<double>(::sysconf(_SC_PHYS_PAGES)) *
                          static_cast<double>(::sysconf(_SC_PAGESIZE));
    EXPECT_LE(static_cast<double>(EditableSizeLimit()) * ScriptOpenPeakPerByte(), memory / 4);
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(100ull << 30)), 0);
    EXPECT_NE(ReadScriptFile(path).error.find("; at most "), std::string::npos);
    const std::string fits = folder.Path("fits.qvx");
    TempFolder::WriteBytes(fits, std::string(1000, 'x'));
    EXPECT_TRUE(ReadScriptFile(fits, 1000).ok);
}

// A file that passes the size check but that memory cannot hold is refused the same way, and
// the program lives on. Run in a child process whose address space is capped.
TEST(ScriptFileDeathTest, ALoadThatRunsOutOfMemoryIsRefused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempFolder folder;
    const std::string path = folder.Path("big.qvx");
    TempFolder::WriteBytes(path, std::string(64 << 20, '\r'));  // every CR grows into CR LF
    EXPECT_EXIT(
        {
            rlimit limit{};
            ::getrlimit(RLIMIT_AS, &limit);
            std::ifstream status("/proc/self/statm");
            std::uint64_t pages = 0;
            status >> pages;
            limit.rlim_cur =
                pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) + (96ull << 20);
            ::setrlimit(RLIMIT_AS, &limit);
            const ScriptFileResult result = ReadScriptFile(path, 1ull << 40);
            std::_Exit(!result.ok && result.error == "It is too large to edit (64.0 MB)" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace corvelle
