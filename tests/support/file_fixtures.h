#pragma once
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace corvelle::testing {

// A temporary folder for tests that read and write real files.
class TempFolder {
public:
    TempFolder();
    // The path of a name inside the folder, as UTF-8, the file system's bytes.
    std::string Path(const std::string& name) const;
    // A folder made inside it (a name such as "Дом"), its path.
    std::string MakeFolder(const std::string& name) const;
    static void WriteBytes(const std::string& path, const std::string& bytes);
    static std::string ReadBytes(const std::string& path);
    // Names in the folder, "." and ".." left out, sorted.
    std::string Listing() const;
    // A device that refuses every write as a full disk does: a copy of /dev/full's node in the
    // folder where this process may make one, so that no mistake can touch the system's own.
    std::string FullDevice() const;

private:
    QTemporaryDir dir_;
};

// A folder entry that is no regular file: name is what it is, path where it lies.
struct SpecialFile {
    std::string name;
    std::string path;
};

// One of each kind of entry that is not a regular file, made in the folder: a pipe without a
// writer, a socket, a dangling link, a link to a folder, and (as root) a character device node
// that acts as /dev/zero, so that a mistake cannot touch the system's own nodes.
std::vector<SpecialFile> MakeSpecialFiles(const TempFolder& folder);

// While alive, file access is checked as an unprivileged user, so that permission bits stop
// writes even when the tests run as root. Only the file system identity of this thread changes.
class UnprivilegedFileAccess {
public:
    UnprivilegedFileAccess();
    ~UnprivilegedFileAccess();
    UnprivilegedFileAccess(const UnprivilegedFileAccess&) = delete;
    UnprivilegedFileAccess& operator=(const UnprivilegedFileAccess&) = delete;

private:
    bool switched_ = false;
};

// While alive, files written by this process may hold at most `bytes` bytes; a longer write
// fails part way through, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long oldSoft_ = 0;
    void (*oldHandler_)(int) = nullptr;
};

// A tiny file system of its own at `folder` (created if missing), full after `bytes`: a tmpfs
// where this process may mount one, else nothing (mounted() is false) and callers fall back
// to FileSizeLimit. Unmounted again when it goes.
class SmallFileSystem {
public:
    SmallFileSystem(const std::string& folder, unsigned long bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool mounted() const { return mounted_; }

private:
    std::string folder_;
    bool mounted_ = false;
};

}  // namespace corvelle::testing
