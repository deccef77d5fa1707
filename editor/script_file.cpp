#include "editor/script_file.h"

#include <sys/stat.h>

#include <QFile>
#include <QSaveFile>

#include "platform/text_codec.h"

namespace corvelle {

namespace {

enum class NodeKind { Missing, Regular, Folder, CharacterDevice, Other };

NodeKind KindOf(const QString& name) {
    struct stat info {};
    if (::stat(QFile::encodeName(name).constData(), &info) != 0) return NodeKind::Missing;
    if (S_ISREG(info.st_mode)) return NodeKind::Regular;
    if (S_ISDIR(info.st_mode)) return NodeKind::Folder;
    if (S_ISCHR(info.st_mode)) return NodeKind::CharacterDevice;
    return NodeKind::Other;
}

constexpr const char* kFolderError = "It is a folder, not a file";
constexpr const char* kNotRegularError = "It is not a regular file";
constexpr std::string_view kLineEnd = "\r\n";

ScriptWriteResult WriteFailure(const QFileDevice& file) {
    return {false, FromQString(file.errorString())};
}

// QFileDevice::write may write only part of the bytes without reporting an error (a file size
// limit, a full disk): the rest is written again until it is all out or the device fails.
bool WriteAll(QFileDevice& file, std::string_view bytes) {
    while (!bytes.empty()) {
        const qint64 written = file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool WriteParts(QFileDevice& file, FileParts parts) {
    for (const std::string_view part : parts) {
        if (!WriteAll(file, part)) return false;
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

ScriptFileResult ReadScriptFile(const std::string& path) {
    const QString name = ToQString(path);
    ScriptFileResult result;
    // Only regular files: a device or a pipe may never come to an end or block the window.
    switch (KindOf(name)) {
        case NodeKind::Folder:
            result.error = kFolderError;
            return result;
        case NodeKind::CharacterDevice:
        case NodeKind::Other:
            result.error = kNotRegularError;
            return result;
        case NodeKind::Missing:
        case NodeKind::Regular:
            break;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = FromQString(file.errorString());
        return result;
    }
    const QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = FromQString(file.errorString());
        return result;
    }
    result.text =
        JoinScriptLines(std::string_view(contents.constData(), contents.size()), &result.lineCount);
    result.ok = true;
    return result;
}

ScriptWriteResult WriteScriptFile(const std::string& path, std::string_view editorText) {
    return WriteFileParts(path, {editorText, kLineEnd});
}

ScriptWriteResult WriteFileParts(const std::string& path, FileParts parts) {
    const QString name = ToQString(path);
    switch (KindOf(name)) {
        case NodeKind::Folder:
            return {false, kFolderError};
        case NodeKind::CharacterDevice:
            return WriteDirectly(name, parts);
        case NodeKind::Other:
            return {false, kNotRegularError};
        case NodeKind::Missing:
        case NodeKind::Regular:
            break;
    }
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) return WriteFailure(file);
    if (!WriteParts(file, parts)) {
        const ScriptWriteResult failure = WriteFailure(file);
        file.cancelWriting();  // the temporary file goes, the old file stays
        return failure;
    }
    if (!file.commit()) return WriteFailure(file);
    return {true, {}};
}

}  // namespace corvelle
