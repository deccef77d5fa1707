/*
 * Gives tests real files, odd folder entries and disks that refuse to grow. TempFolder supplies
 * the paths the rest build on, so it must outlive whatever was made inside it. The guard types
 * change state in their constructors and put it back in their destructors: a thread's file
 * identity, a size limit, a mount, an environment variable. Nested guards of one kind must
 * therefore end in reverse order. LockedFileOnFullDisk combines a small mount with a file owned by
 * the unprivileged user.
 */
#include "tests/support/file_fixtures.h"

#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <stdexcept>

#include "platform/file_replace.h"
#include "platform/text_codec.h"

namespace corvelle::testing {

namespace {
// Serves as both user and group id. UnprivilegedFileAccess and the owner of the locked file must
// agree on it.
constexpr uid_t kNobody = 65534;
}

TempFolder::TempFolder() {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    // Readable by everyone, so that an unprivileged identity can reach what lies inside.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther);
}

std::string TempFolder::FullDevice() const {
    const std::string copy = Path("full");
    // Making a device node needs root. If mknod fails, the system's own device is returned
    // instead.
    if (::geteuid() == 0 && ::mknod(copy.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0) {
        return copy;
    }
    return "/dev/full";
}

std::string TempFolder::Path(const std::string& name) const {
    return FromQString(dir_.path()) + "/" + name;
}

// mkpath also makes missing parents and accepts a folder that already exists, so repeating a name
// does no harm.
std::string TempFolder::MakeFolder(const std::string& name) const {
    if (!QDir(dir_.path()).mkpath(ToQString(name))) throw std::runtime_error("cannot make " + name);
    return Path(name);
}

void TempFolder::WriteBytes(const std::string& path, const std::string& bytes) {
    QFile file(ToQString(path));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size())) {
        throw std::runtime_error("cannot write fixture " + path);
    }
}

std::string TempFolder::ReadBytes(const std::string& path) {
    QFile file(ToQString(path));
    // A file that cannot be opened yields this marker, which keeps it distinct from an empty file,
    // read as "".
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), bytes.size());
}

std::string TempFolder::Listing() const {
    std::string names;
    // Hidden brings in dot files; System brings in pipes, sockets and dangling links, which would
    // otherwise be left out.
    for (const QString& name :
         QDir(dir_.path())
             .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDir::Name)) {
        if (!names.empty()) names += " ";
        names += FromQString(name);
    }
    return names;
}

std::vector<SpecialFile> MakeSpecialFiles(const TempFolder& folder) {
    std::vector<SpecialFile> files;
    // The result argument is evaluated before the body runs, so the entry already exists, or has
    // failed, when this checks it.
    auto made = [&](const char* name, const std::string& path, int result) {
        if (result != 0) throw std::runtime_error("cannot make fixture " + path);
        files.push_back({name, path});
    };
    made("pipe", folder.Path("pipe"), ::mkfifo(folder.Path("pipe").c_str(), 0666));
    const std::string socketPath = folder.Path("socket");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy writes no terminator; the zeroed struct supplies it, hence the one byte held back.
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind creates the socket file. Its result is kept so that fd is closed before made can throw;
    // a failed socket call shows up here too, as bind rejects fd -1.
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(fd);  // the socket file stays
    made("socket", socketPath, bound);
    made("dangling link", folder.Path("dangling"),
         ::symlink(folder.Path("nowhere").c_str(), folder.Path("dangling").c_str()));
    ::mkdir(folder.Path("folder").c_str(), 0755);
    made("link to a folder", folder.Path("folderlink"),
         ::symlink(folder.Path("folder").c_str(), folder.Path("folderlink").c_str()));
    if (::geteuid() == 0) {
        made("device", folder.Path("zero"),
             ::mknod(folder.Path("zero").c_str(), S_IFCHR | 0666, ::makedev(1, 5)));
    }
    return files;
}

// Moving the file system uid away from 0 also clears the thread's effective file capabilities,
// such as the one that overrides permission bits. Going back to 0 in the destructor restores them.
UnprivilegedFileAccess::UnprivilegedFileAccess() {
    if (::geteuid() != 0) return;  // permission bits already apply
    ::setfsgid(kNobody);
    ::setfsuid(kNobody);
    switched_ = true;
}

UnprivilegedFileAccess::~UnprivilegedFileAccess() {
    if (!switched_) return;
    ::setfsuid(0);
    ::setfsgid(0);
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
    // Without this the process would be killed instead of seeing the write fail.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the soft
    // one again without privilege.
    oldSoft_ = limit.rlim_cur;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = oldSoft_;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Restored after the limit is lifted; in the other order, a write by another thread in between
    // could still kill the process.
    std::signal(SIGXFSZ, oldHandler_);
}

SmallFileSystem::SmallFileSystem(const std::string& folder, unsigned long bytes) : folder_(folder) {
    ::mkdir(folder.c_str(), 0755);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    // A refused mount is no error here: mounted_ stays false and the folder remains an ordinary
    // one.
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                       options.c_str()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
    // Detaching works even while a file on the mount is still open, where a plain unmount would
    // fail as busy.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

CacheFolder::CacheFolder(const TempFolder& folder) {
    // Remembered apart from the value, because qgetenv gives an empty array for an unset variable
    // as well as for an empty one.
    hadOld_ = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
    old_ = qgetenv("XDG_CACHE_HOME");
    // The mode is set again after mkdir because the umask may have taken bits from it.
    const std::string cache = folder.Path("cache");
    ::mkdir(cache.c_str(), 0777);
    ::chmod(cache.c_str(), 0777);
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(cache));
}

CacheFolder::~CacheFolder() {
    if (hadOld_) {
        qputenv("XDG_CACHE_HOME", old_);
    } else {
        qunsetenv("XDG_CACHE_HOME");
    }
}

std::string CacheFolder::KeptCopies() const {
    std::string names;
    for (const QString& name : QDir(KeptCopiesFolder()).entryList(QDir::Files, QDir::Name)) {
        if (!names.empty()) names += " ";
        names += FromQString(name);
    }
    return names;
}

LockedFileOnFullDisk::LockedFileOnFullDisk(const TempFolder& folder, const std::string& contents,
                                           const std::string& name)
    : root_(folder.Path("disk")), disk_(root_, 256 * 1024) {
    // Without the mount nothing is made and path_ stays empty, so callers must check mounted()
    // first.
    if (!disk_.mounted()) return;
    const std::string locked = root_ + "/rodir";
    ::mkdir(locked.c_str(), 0755);
    path_ = locked + "/" + name;
    // Written before FillUp, while there is still room for the contents.
    TempFolder::WriteBytes(path_, contents);
    ::chown(path_.c_str(), kNobody, kNobody);
    FillUp();
}

// Call this only when mounted() is true: the folder exists even without the mount, and the loops
// stop only when a write falls short.
void LockedFileOnFullDisk::FillUp(const std::string& name) const {
    QFile fill(ToQString(root_ + "/" + name));
    // Unbuffered, so that each write's return value tells what the disk really took.
    fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    const QByteArray page(4096, 'f');
    while (fill.write(page) == page.size()) {
    }
    // Single bytes use up whatever remained once a whole page no longer fitted.
    while (fill.write("f", 1) == 1) {
    }
}

}  // namespace corvelle::testing
