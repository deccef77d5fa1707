#include "platform/qt_system_services.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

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

}  // namespace
}  // namespace corvelle
