#pragma once
#include <QByteArray>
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

// Sets the user's cache folder (XDG_CACHE_HOME) to a folder of its own that anyone may write,
// for as long as it lives, so that copies kept there are seen and kept out of the real one.
class CacheFolder {
public:
    explicit CacheFolder(const TempFolder& folder);
    ~CacheFolder();
    CacheFolder(const CacheFolder&) = delete;
    CacheFolder& operator=(const CacheFolder&) = delete;
    // The names of the copies kept of files written in place, sorted, space-separated.
    std::string KeptCopies() const;

private:
    QByteArray old_;
    bool hadOld_ = false;
};

// A file that the unprivileged user may write, in a folder where they may make no file, on a
// tmpfs that is then filled up: a save over it must be written in place, and the disk has no
// room for it to grow. Mounting needs root; mounted() says whether it worked.
class LockedFileOnFullDisk {
public:
    LockedFileOnFullDisk(const TempFolder& folder, const std::string& contents,
                         const std::string& name = "old.qCP");
    bool mounted() const { return disk_.mounted(); }
    const std::string& path() const { return path_; }
    // Takes what room is left on the disk, in a file of its own at the disk's top.
    void FillUp(const std::string& name = "fill") const;
    std::string Top(const std::string& name) const { return root_ + "/" + name; }

private:
    std::string root_;
    SmallFileSystem disk_;
    std::string path_;
};
constexpr const char* kNoSmallDisk =
    "a tmpfs cannot be mounted here (that needs root), so a real full disk cannot be tried";

}  // namespace corvelle::testing
