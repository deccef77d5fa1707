#include "platform/qt_system_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <string_view>
#include <vector>

#include "tests/support/file_fixtures.h"

namespace corvelle {
namespace {

std::string Path(const QTemporaryDir& dir, const char* name) {
    return dir.filePath(name).toStdString();
}

void Write(const std::string& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Read(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(CopyFile, ReplacesTheDestinationAndReportsFailures) {
    QTemporaryDir dir;
    QtSystemServices system;
    Write(Path(dir, "a.txt"), "new");
    Write(Path(dir, "b.txt"), "old");
    std::string error;
    EXPECT_TRUE(system.CopyFile(Path(dir, "a.txt"), Path(dir, "b.txt"), &error));
    EXPECT_EQ(Read(Path(dir, "b.txt")), "new");

    EXPECT_FALSE(system.CopyFile(Path(dir, "missing"), Path(dir, "c.txt"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(QFile::exists(dir.filePath("c.txt")));

    // A destination that cannot be written leaves what was there.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    error.clear();
    EXPECT_FALSE(system.CopyFile(Path(dir, "a.txt"), Path(dir, "folder"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(system.CopyFile(Path(dir, "a.txt"), "/dev/full", &error));
    EXPECT_FALSE(system.CopyFile(Path(dir, "a.txt"), Path(dir, "no/such/b.txt"), &error));
}

TEST(DeleteFiles, MatchesWildcardsInOneFolderOnly) {
    QTemporaryDir dir;
    QtSystemServices system;
    for (const char* name : {"a1.tmp", "a2.tmp", "b.tmp", "keep.txt", ".hidden.tmp", "x[1].log"}) {
        Write(Path(dir, name), "x");
    }
    ASSERT_TRUE(QDir(dir.path()).mkpath("sub.tmp/inner"));
    Write(dir.filePath("sub.tmp/c.tmp").toStdString(), "x");

    DeleteResult result = system.DeleteFiles(Path(dir, "a?.tmp"));
    EXPECT_EQ(result.matched, 2);
    EXPECT_TRUE(result.failures.empty());
    result = system.DeleteFiles(Path(dir, "*.tmp"));
    EXPECT_EQ(result.matched, 1) << "b.tmp only: no folders, no hidden files, no recursion";
    EXPECT_TRUE(QFile::exists(dir.filePath(".hidden.tmp")));
    EXPECT_TRUE(QFile::exists(dir.filePath("sub.tmp/c.tmp")));
    EXPECT_TRUE(QFile::exists(dir.filePath("keep.txt")));
    // Brackets are plain characters, not a character class.
    result = system.DeleteFiles(Path(dir, "x[1].log"));
    EXPECT_EQ(result.matched, 1);
    result = system.DeleteFiles(Path(dir, "nothing*"));
    EXPECT_EQ(result.matched, 0);
    result = system.DeleteFiles(Path(dir, "no-folder/*"));
    EXPECT_FALSE(result.error.empty());
}

TEST(MatchesWildcard, StarAndQuestionMark) {
    EXPECT_TRUE(MatchesWildcard("abc", "a*"));
    EXPECT_TRUE(MatchesWildcard("abc", "*c"));
    EXPECT_TRUE(MatchesWildcard("abc", "a?c"));
    EXPECT_TRUE(MatchesWildcard("abc", "*"));
    EXPECT_TRUE(MatchesWildcard("a.b.c", "*.c"));
    EXPECT_FALSE(MatchesWildcard("abc", "a?"));
    EXPECT_FALSE(MatchesWildcard("abc", "*d"));
    EXPECT_FALSE(MatchesWildcard("ABC", "abc"));
    // Stars and question marks in the name are characters like any other.
    EXPECT_TRUE(MatchesWildcard("*x", "*"));
    EXPECT_TRUE(MatchesWildcard("a*b", "a*"));
    EXPECT_TRUE(MatchesWildcard("?", "*"));
    EXPECT_FALSE(MatchesWildcard("*x", "*y"));
}

// Whatever the pattern, only regular files go; everything else stays and is reported.
TEST(DeleteFiles, LeavesWhatIsNotARegularFileAndReportsIt) {
    testing::TempFolder folder;
    QtSystemServices system;
    const std::vector<testing::SpecialFile> specials = testing::MakeSpecialFiles(folder);
    testing::TempFolder::WriteBytes(folder.Path("plain"), "x");
    ASSERT_EQ(::symlink(folder.Path("plain").c_str(), folder.Path("plainlink").c_str()), 0);
    auto present = [](const std::string& path) {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0;
    };
    for (const testing::SpecialFile& special : specials) {
        const DeleteResult result = system.DeleteFiles(special.path);
        EXPECT_TRUE(present(special.path)) << special.name;
        if (result.matched == 0) continue;  // not even listed as a file (a link to a folder)
        ASSERT_EQ(result.failures.size(), 1u) << special.name;
        EXPECT_EQ(result.failures.front(), "\"" + special.path + "\": it is not a regular file")
            << special.name;
    }
    // A link to a regular file counts as one: the link goes, the file it names stays.
    DeleteResult result = system.DeleteFiles(folder.Path("plainl*"));
    EXPECT_EQ(result.matched, 1);
    EXPECT_TRUE(result.failures.empty());
    EXPECT_FALSE(present(folder.Path("plainlink")));
    EXPECT_TRUE(present(folder.Path("plain")));

    result = system.DeleteFiles(folder.Path("*"));
    EXPECT_FALSE(present(folder.Path("plain")));
    EXPECT_EQ(result.failures.size(), static_cast<std::size_t>(result.matched - 1));
    for (const testing::SpecialFile& special : specials) {
        EXPECT_TRUE(present(special.path)) << special.name;
    }
}

// A pipe would block the copy for ever and a device would fill the disk: both are refused
// before anything is opened, as source and as destination.
TEST(CopyFile, RefusesWhatIsNotARegularFile) {
    testing::TempFolder folder;
    QtSystemServices system;
    const std::string plain = folder.Path("plain");
    testing::TempFolder::WriteBytes(plain, "x");
    const std::vector<testing::SpecialFile> specials = testing::MakeSpecialFiles(folder);
    for (const testing::SpecialFile& special : specials) {
        if (special.name == "dangling link") continue;  // names no file: nothing special to copy
        const std::string kind =
            special.name == "link to a folder" ? " is a folder" : " is not a regular file";
        std::string error;
        EXPECT_FALSE(system.CopyFile(special.path, folder.Path("copy"), &error)) << special.name;
        EXPECT_EQ(error, "the source" + kind) << special.name;
        EXPECT_FALSE(system.CopyFile(plain, special.path, &error)) << special.name;
        EXPECT_EQ(error, "the destination" + kind) << special.name;
    }
    std::string error;
    EXPECT_FALSE(system.CopyFile("/dev/zero", folder.Path("copy"), &error));
    EXPECT_EQ(error, "the source is not a regular file");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.Path("copy"))));
    EXPECT_EQ(Read(plain), "x");
}

// A write that comes up short is tried again, so that the real reason is reported.
TEST(CopyFile, AShortWriteReportsTheReason) {
    testing::TempFolder folder;
    QtSystemServices system;
    testing::TempFolder::WriteBytes(folder.Path("big"), std::string(1 << 20, 'x'));
    testing::TempFolder::WriteBytes(folder.Path("old"), "old");
    std::string error;
    {
        testing::FileSizeLimit limit(64 * 1024);
        EXPECT_FALSE(system.CopyFile(folder.Path("big"), folder.Path("old"), &error));
    }
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(Read(folder.Path("old")), "old");
    EXPECT_EQ(folder.Listing(), "big old");
}

// A folder that allows no new file does not keep the user from replacing a file they may write.
TEST(CopyFile, WritesInPlaceWhereTheFolderAllowsNoTemporaryFile) {
    testing::TempFolder folder;
    const testing::CacheFolder cache(folder);  // the old contents are kept there meanwhile
    QtSystemServices system;
    const std::string locked = folder.Path("locked");
    ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
    testing::TempFolder::WriteBytes(folder.Path("new"), "new");
    testing::TempFolder::WriteBytes(locked + "/target", "old");
    ::chmod((locked + "/target").c_str(), 0666);
    ::chmod(locked.c_str(), 0555);
    std::string error;
    bool copied = false;
    {
        testing::UnprivilegedFileAccess unprivileged;
        copied = system.CopyFile(folder.Path("new"), locked + "/target", &error);
    }
    EXPECT_TRUE(copied) << error;
    EXPECT_EQ(Read(locked + "/target"), "new");
    // A new file cannot be made there at all.
    {
        testing::UnprivilegedFileAccess unprivileged;
        EXPECT_FALSE(system.CopyFile(folder.Path("new"), locked + "/other", &error));
    }
    EXPECT_EQ(error, "Permission denied");
}

// COPY onto a file that has to be written in place, on a full disk: the copy fails and says so,
// and the destination holds its old contents again.
TEST(CopyFile, AFailedCopyInPlaceOnAFullDiskPutsTheOldFileBack) {
    testing::TempFolder folder;
    const testing::CacheFolder cache(folder);
    const std::string old(161723, 'o');
    const testing::LockedFileOnFullDisk disk(folder, old);
    if (!disk.mounted()) GTEST_SKIP() << testing::kNoSmallDisk;
    testing::TempFolder::WriteBytes(folder.Path("new"), std::string(224 * 1024, 'n'));
    QtSystemServices system;
    std::string error;
    bool copied = true;
    {
        testing::UnprivilegedFileAccess unprivileged;
        copied = system.CopyFile(folder.Path("new"), disk.path(), &error);
    }
    EXPECT_FALSE(copied);
    EXPECT_EQ(error, "No space left on device; its old contents were put back");
    EXPECT_TRUE(testing::TempFolder::ReadBytes(disk.path()) == old);
    EXPECT_EQ(cache.KeptCopies(), "");
}

// The straightforward reading of the rule, to hold the fast matcher against.
bool ReferenceMatch(std::string_view name, std::string_view pattern) {
    if (pattern.empty()) return name.empty();
    if (pattern[0] == '*') {
        for (std::size_t skip = 0; skip <= name.size(); ++skip) {
            if (ReferenceMatch(name.substr(skip), pattern.substr(1))) return true;
        }
        return false;
    }
    return !name.empty() && (pattern[0] == '?' || pattern[0] == name[0]) &&
           ReferenceMatch(name.substr(1), pattern.substr(1));
}

// Every name and pattern of up to four characters, wildcards included in the names.
TEST(MatchesWildcard, AgreesWithTheReferenceOverAllShortNamesAndPatterns) {
    std::vector<std::string> texts{""};
    for (std::size_t from = 0; from < texts.size() && texts[from].size() < 4; ++from) {
        for (char c : {'a', 'b', '*', '?'}) texts.push_back(texts[from] + c);
    }
    int disagreements = 0;
    for (const std::string& name : texts) {
        for (const std::string& pattern : texts) {
            const bool expected = ReferenceMatch(name, pattern);
            if (MatchesWildcard(QString::fromStdString(name), QString::fromStdString(pattern)) !=
                    expected &&
                ++disagreements <= 10) {
                ADD_FAILURE() << "name \"" << name << "\" pattern \"" << pattern << "\" should "
                              << (expected ? "" : "not ") << "match";
            }
        }
    }
    EXPECT_EQ(disagreements, 0);
}

TEST(StartProcess, StartsWithoutAShell) {
    QTemporaryDir dir;
    QtSystemServices system;
    const std::string marker = Path(dir, "marker");
    // Shell syntax is passed to the program as plain arguments.
    EXPECT_TRUE(system.StartProcess("/bin/echo hi > " + marker + " ; touch " + marker,
                                    dir.path().toStdString()));
    EXPECT_FALSE(system.StartProcess("no-such-program-anywhere", dir.path().toStdString()));
    EXPECT_FALSE(system.StartProcess("", dir.path().toStdString()));
    EXPECT_FALSE(system.StartProcess("true;touch " + marker, dir.path().toStdString()));
    // A program named relative to the script's folder starts there.
    Write(Path(dir, "tool.sh"), "#!/bin/sh\ntouch \"$1\"\n");
    QFile::setPermissions(dir.filePath("tool.sh"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(system.StartProcess("./tool.sh made", dir.path().toStdString()));
    for (int i = 0; i < 100 && !QFile::exists(dir.filePath("made")); ++i) QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(dir.filePath("made")));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(marker)));
}

// In a folder named in Cyrillic, COPY, DEL and RUN reach files and programs named in CJK: names
// are the file system's own bytes and pass through no code page.
TEST(SystemServices, CopyDeleteAndRunNamesBeyondWindows1252) {
    QTemporaryDir top;
    ASSERT_TRUE(QDir(top.path()).mkdir(QString::fromUtf8("Дом")));
    const std::string dom = top.filePath(QString::fromUtf8("Дом")).toStdString();
    const std::string music = "\xE9\x9F\xB3\xE6\xA5\xBD";  // "音楽"
    QtSystemServices system;
    Write(dom + "/" + music + ".wav", "sound");
    std::string error;
    EXPECT_TRUE(system.CopyFile(dom + "/" + music + ".wav", dom + "/" + music + " 2.wav", &error))
        << error;
    EXPECT_EQ(Read(dom + "/" + music + " 2.wav"), "sound");
    EXPECT_EQ(QDir(QString::fromStdString(dom)).entryList(QDir::Files),
              (QStringList{QString::fromUtf8("音楽 2.wav"), QString::fromUtf8("音楽.wav")}));

    Write(dom + "/" + music + ".sh", "#!/bin/sh\ntouch \"$1\"\n");
    QFile::setPermissions(QString::fromStdString(dom + "/" + music + ".sh"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(system.StartProcess("./" + music + ".sh \xD0\x94.made", dom));
    const QString made = QString::fromStdString(dom) + QString::fromUtf8("/Д.made");
    for (int i = 0; i < 100 && !QFile::exists(made); ++i) QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(made));

    const DeleteResult deleted = system.DeleteFiles(dom + "/" + music + "*.wav");
    EXPECT_EQ(deleted.matched, 2);
    EXPECT_TRUE(deleted.failures.empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dom + "/" + music + ".wav")));
}

}  // namespace
}  // namespace corvelle
