#include "editor/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include "platform/file_kind.h"
#include "platform/file_replace.h"
#include "platform/text_codec.h"

namespace corvelle {

namespace {

constexpr const char* kFolderError = "It is a folder, not a file";
constexpr const char* kNotRegularError = "It is not a regular file";
constexpr std::string_view kLineEnd = "\r\n";
constexpr const char* kNotInCodePage = "Windows-1252 lacks a character of the script";

ScriptWriteResult WriteFailure(const QFileDevice& file) {
    return {false, FromQString(file.errorString())};
}

bool WriteParts(QFileDevice& file, FileParts parts) {
    for (const std::string_view part : parts) {
        if (!WriteAll(file, part.data(), static_cast<qint64>(part.size()))) return false;
    }
    return true;
}

// Devices cannot be replaced through a temporary file; they are written in place.
ScriptWriteResult WriteDirectly(const QString& name, FileParts parts) {
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return WriteFailure(file);
    if (!WriteParts(file, parts)) return WriteFailure(file);
    file.close();
    if (file.error() != QFileDevice::NoError) return WriteFailure(file);
    return {true, {}};
}

}  // namespace

std::string JoinScriptLines(std::string_view contents, std::size_t* lineCount) {
    std::string text;
    text.reserve(contents.size());
    std::size_t lines = 0;
    std::size_t start = 0;
    while (start < contents.size()) {
        const std::size_t cr = contents.find('\r', start);
        if (lines > 0) text += kLineEnd;
        ++lines;
        if (cr == std::string_view::npos) {
            text.append(contents.substr(start));  // last line without a line end
            break;
        }
        text.append(contents.substr(start, cr - start));
        start = cr + 1;
        if (start < contents.size() && contents[start] == '\n') ++start;
    }
    if (lineCount != nullptr) *lineCount = lines;
    return text;
}

void JoinScriptLinesInPlace(std::string& contents, std::size_t* lineCount) {
    std::size_t lineEnds = 0;
    for (std::size_t cr = contents.find('\r'); cr != std::string::npos;
         cr = contents.find('\r', cr + 2)) {
        if (cr + 1 == contents.size() || contents[cr + 1] != '\n') {
            // A lone CR ends a line too: the text is put together anew.
            contents = JoinScriptLines(contents, lineCount);
            return;
        }
        ++lineEnds;
    }
    const bool endsWithLineEnd = contents.ends_with(kLineEnd);
    if (lineCount != nullptr) {
        *lineCount = contents.empty() ? 0 : lineEnds + (endsWithLineEnd ? 0 : 1);
    }
    if (endsWithLineEnd) contents.resize(contents.size() - kLineEnd.size());
}

double ScriptOpenPeakPerByte() {
    // bench/open_memory_bench measures 3.9 for 64 MB and 3.75 for 256 MB, Open and the protected
    // open alike: the file's bytes, the decoded text and the editor's copy with its line data.
    return 4.5;
}

std::uint64_t EditableSizeLimit() {
    // Positions in the editor are 32-bit.
    constexpr std::uint64_t kCeiling = std::uint64_t{1} << 30;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return kCeiling;
    // Opening such a file takes at most a quarter of the memory at its peak.
    const double memory = static_cast<double>(pages) * static_cast<double>(pageSize);
    return std::min(kCeiling, static_cast<std::uint64_t>(memory / 4 / ScriptOpenPeakPerByte()));
}

namespace {

// How a size is named to the user: "512 bytes", "1.5 MB".
std::string SizeText(std::uint64_t bytes) {
    constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB"};
    if (bytes < 1024) return std::to_string(bytes) + " bytes";
    double value = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    while (value >= 1024 && unit + 1 < std::size(kUnits)) value /= 1024, ++unit;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
    return text;
}

}  // namespace

std::string TooLargeToEdit(std::uint64_t bytes, std::uint64_t limit) {
    if (limit == 0) return "It is too large to edit (" + SizeText(bytes) + ")";
    return "It is too large to edit (" + SizeText(bytes) + "; at most " + SizeText(limit) +
           " can be opened here)";
}

namespace {

// Reads the file from where it stands to its end, also when it grows or shrinks meanwhile;
// false on a read error or when it holds more than maxBytes.
bool ReadWhole(QFile& file, std::string& bytes, std::uint64_t maxBytes) {
    // A file is read into room for all of it and a piece more, where its end shows; a pipe gives
    // at most its buffer at a time, so its room grows a buffer's worth a read.
    constexpr std::size_t kPiece = 1 << 16;
    const bool stream = file.isSequential();
    bytes.clear();
    bytes.reserve((stream ? 0 : static_cast<std::size_t>(file.size())) + kPiece);
    for (;;) {
        const std::size_t used = bytes.size();
        const std::size_t room = stream ? kPiece : std::max(kPiece, bytes.capacity() - used);
        bytes.resize(used + room);
        const qint64 got = file.read(bytes.data() + used, static_cast<qint64>(room));
        bytes.resize(used + static_cast<std::size_t>(std::max<qint64>(got, 0)));
        if (got <= 0) return got == 0;
        if (bytes.size() > maxBytes) return false;
    }
}

// The lines an open file holds, read to its end: as a script's text when decode is set, else
// as the file's own bytes.
ScriptFileResult ReadOpenLines(QFile& file, std::uint64_t maxBytes, bool decode) {
    ScriptFileResult result;
    const auto size = static_cast<std::uint64_t>(file.size());
    if (size > maxBytes) {
        result.error = TooLargeToEdit(size, maxBytes);
        return result;
    }
    try {
        std::string& bytes = result.text;
        if (!ReadWhole(file, bytes, maxBytes)) {
            result.error = file.error() != QFileDevice::NoError
                               ? FromQString(file.errorString())
                               : TooLargeToEdit(static_cast<std::uint64_t>(bytes.size()), maxBytes);
            bytes = std::string();
            return result;
        }
        if (decode) result.encoding = DetectEncoding(bytes);
        if (result.encoding.byteOrderMark) bytes.erase(0, kUtf8Mark.size());
        // The lines are joined in the buffer they were read into: a large file is held once.
        JoinScriptLinesInPlace(bytes, &result.lineCount);
        if (decode && result.encoding.encoding == ScriptEncoding::kWindows1252) {
            Windows1252ToUtf8InPlace(bytes);
        }
    } catch (const std::bad_alloc&) {
        result.text = std::string();
        result.error = TooLargeToEdit(size);
        return result;
    }
    result.ok = true;
    return result;
}

ScriptFileResult ReadLines(const std::string& path, std::uint64_t maxBytes, bool decode) {
    const QString name = ToQString(path);
    ScriptFileResult result;
    // Only regular files: a device or a pipe may never come to an end or block the window.
    switch (KindOf(name)) {
        case FileKind::Folder:
            result.error = kFolderError;
            return result;
        case FileKind::CharacterDevice:
        case FileKind::Other:
            result.error = kNotRegularError;
            return result;
        case FileKind::Missing:
        case FileKind::Regular:
            break;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = FromQString(file.errorString());
        return result;
    }
    return ReadOpenLines(file, maxBytes, decode);
}

}  // namespace

ScriptFileResult ReadScriptFile(const std::string& path, std::uint64_t maxBytes) {
    return ReadLines(path, maxBytes, true);
}

ScriptFileResult ReadFileLines(const std::string& path, std::uint64_t maxBytes) {
    return ReadLines(path, maxBytes, false);
}

ScriptFileResult ReadScriptStream(int descriptor, std::uint64_t maxBytes) {
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly)) {
        ScriptFileResult result;
        result.error = FromQString(file.errorString());
        return result;
    }
    return ReadOpenLines(file, maxBytes, true);
}

ScriptFileResult ReadNamedScript(const std::string& name) {
    if (name == "-") return ReadScriptStream(STDIN_FILENO);
    ScriptFileResult result;
    // Opened by the name's own bytes: a name from the command line is already the system's.
    const int descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        result.error = std::strerror(errno);
        return result;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode)) {
        result.error = kFolderError;
    } else {
        result = ReadScriptStream(descriptor);
    }
    ::close(descriptor);
    return result;
}

std::string FolderOfScript(const std::string& path) {
    return FromQString(QFileInfo(ToQString(path)).absolutePath());
}

std::size_t FirstUnencodable(std::string_view text, FileEncoding encoding) {
    if (encoding.encoding == ScriptEncoding::kUtf8) return std::string_view::npos;
    return FirstOutsideWindows1252(text);
}

ScriptWriteResult WriteScriptFile(const std::string& path, std::string_view editorText,
                                  FileEncoding encoding) {
    if (encoding.encoding == ScriptEncoding::kUtf8) {
        return WriteFileParts(
            path, {encoding.byteOrderMark ? kUtf8Mark : std::string_view(), editorText, kLineEnd});
    }
    std::string bytes;
    if (!Utf8ToWindows1252(editorText, bytes)) return {false, kNotInCodePage};
    return WriteFileParts(path, {bytes, kLineEnd});
}

ScriptWriteResult WriteFileParts(const std::string& path, FileParts parts) {
    const QString name = ToQString(path);
    switch (KindOf(name)) {
        case FileKind::Folder:
            return {false, kFolderError};
        case FileKind::CharacterDevice:
            return WriteDirectly(name, parts);
        case FileKind::Other:
            return {false, kNotRegularError};
        case FileKind::Missing:
        case FileKind::Regular:
            break;
    }
    const ReplaceResult replaced = ReplaceFileContents(
        name, [parts](QFileDevice& file, QString*) { return WriteParts(file, parts); });
    return {replaced.ok, FromQString(replaced.error)};
}

}  // namespace corvelle
