#include "platform/file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>

#include "platform/file_kind.h"
#include "platform/text_codec.h"
#include "tests/support/file_fixtures.h"

namespace corvelle {
namespace {

using testing::TempFolder;

ContentsWriter Writes(const std::string& bytes) {
    return [bytes](QFileDevice& out, QString*) {
        return WriteAll(out, bytes.data(), static_cast<qint64>(bytes.size()));
    };
}

ReplaceResult ReplaceAsUser(const std::string& path, const ContentsWriter& write) {
    testing::UnprivilegedFileAccess unprivileged;
    return ReplaceFileContents(ToQString(path), write);
}

// A line-numbered text, so that a mix of old and new would show.
std::string Lines(char tag, std::size_t bytes) {
    std::string text;
    for (int line = 0; text.size() < bytes; ++line) {
        text += tag + std::to_string(line) + " ECHO.some words on the line\r\n";
    }
    text.resize(bytes);
    return text;
}

// A file in a folder that takes no temporary file is written in place. On a full disk the write
// fails part way, and the old contents go back where they were.
TEST(ReplaceFileContents, InPlaceOnAFullDiskPutsTheOldContentsBack) {
    TempFolder folder;
    testing::CacheFolder cache(folder);
    const std::string old = Lines('o', 161723);
    const struct {
        std::string written;
        bool ok;
        std::string error;
    } cases[] = {
        {Lines('n', 224 * 1024), false, "No space left on device; its old contents were put back"},
        {Lines('n', 1000), true, ""},  // fits where the old contents were: shorter now
        {old, true, ""},
    };
    for (const auto& c : cases) {
        const testing::LockedFileOnFullDisk disk(folder, old);
        if (!disk.mounted()) GTEST_SKIP() << testing::kNoSmallDisk;
        const ReplaceResult result = ReplaceAsUser(disk.path(), Writes(c.written));
        EXPECT_EQ(result.ok, c.ok) << c.written.size();
        EXPECT_EQ(FromQString(result.error), c.error);
        EXPECT_TRUE(TempFolder::ReadBytes(disk.path()) == (c.ok ? c.written : old))
            << c.written.size();
        EXPECT_EQ(cache.KeptCopies(), "");  // no copy is left over when all went back
    }
}

// When even putting the old contents back fails (here the room they had was taken meanwhile),
// the copy kept in the cache folder stays, and the error says where it is.
TEST(ReplaceFileContents, OldContentsThatCannotGoBackAreLeftInTheCacheFolderAndNamed) {
    TempFolder folder;
    testing::CacheFolder cache(folder);
    const std::string old = Lines('o', 100000);
    const testing::LockedFileOnFullDisk disk(folder, old);
    if (!disk.mounted()) GTEST_SKIP() << testing::kNoSmallDisk;
    TempFolder::WriteBytes(disk.Top("taken"), "");
    ::chmod(disk.Top("taken").c_str(), 0666);  // for the unprivileged user to fill
    const ReplaceResult result = ReplaceAsUser(disk.path(), [&](QFileDevice& out, QString*) {
        QFile other(ToQString(disk.path()));
        other.open(QIODevice::ReadWrite);
        other.resize(0);
        disk.FillUp("taken");
        return WriteAll(out, old.data(), static_cast<qint64>(old.size()));
    });
    EXPECT_FALSE(result.ok);
    const std::string kept = cache.KeptCopies();
    ASSERT_EQ(kept.rfind("old.qCP.", 0), 0u) << kept;
    const std::string copy = FromQString(KeptCopiesFolder()) + "/" + kept;
    EXPECT_EQ(FromQString(result.error),
              "No space left on device; its old contents could not be put back (No space left "
              "on device), and a copy of them is kept in " +
                  copy);
    EXPECT_TRUE(TempFolder::ReadBytes(copy) == old);
    struct stat info {};
    ASSERT_EQ(::stat(copy.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);  // for its owner's eyes alone, as the file may be
}

// Without a copy to fall back on the file is not touched at all.
TEST(ReplaceFileContents, NoCopyCanBeKeptSoTheFileIsLeftAsItWas) {
    TempFolder folder;
    const std::string old = Lines('o', 50000);
    const testing::LockedFileOnFullDisk disk(folder, old);
    if (!disk.mounted()) GTEST_SKIP() << testing::kNoSmallDisk;
    const testing::CacheFolder cache(folder);
    const std::string closed = folder.Path("closed");
    ASSERT_EQ(::mkdir(closed.c_str(), 0755), 0);  // the user may not write here
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(closed));
    const ReplaceResult result = ReplaceAsUser(disk.path(), Writes("new"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(FromQString(result.error), "No copy of its old contents could be kept in " + closed +
                                             "/platform_tests/kept (the folder could not be "
                                             "made), so it was left as it was");
    EXPECT_TRUE(TempFolder::ReadBytes(disk.path()) == old);
}

}  // namespace
}  // namespace corvelle
