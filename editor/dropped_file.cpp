/*
 * Sorts dropped files by their suffix and turns a media file's path into the script command that
 * shows or plays it. A separate check words the refusal for a name that would break the script
 * line.
 */
#include "editor/dropped_file.h"

#include <QFileInfo>

#include "engine/paths.h"
#include "platform/picture_size.h"

namespace corvelle {

DroppedKind KindOfDroppedFile(const QString& path) {
    // Only the part after the last dot counts, so take.1.WAV gives wav.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty()) return DroppedKind::Other;
    if (suffix == "qvx") return DroppedKind::Script;
    if (suffix == "wav") return DroppedKind::Wave;
    if (suffix == "mid" || suffix == "midi") return DroppedKind::Midi;
    // Whatever the picture window can read.
    if (PictureSuffixes().contains(suffix)) {
        return DroppedKind::Picture;
    }
    return DroppedKind::Other;
}

std::string LineBreakRefusal(const std::string& path) {
    if (path.find_first_of("\r\n") == std::string::npos) return {};
    std::string shown = path;
    // Each break becomes one space, so the message keeps the name on one line; CR LF leaves two
    // spaces.
    for (char& c : shown) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return "The file \"" + shown +
           "\" cannot be named in a script: its name holds a line break, which would split the "
           "line.";
}

QString DroppedFileLine(const QString& path, const std::string& documentFolder) {
    const QString written =
        QString::fromStdString(PathRelativeTo(documentFolder, path.toStdString()));
    // Lower case, as the Events menu writes these commands.
    switch (KindOfDroppedFile(path)) {
        case DroppedKind::Picture:
            return "picture." + written;
        case DroppedKind::Wave:
            return "playwave." + written;
        case DroppedKind::Midi:
            return "playmidi." + written;
        // Scripts and unknown files have no command and fall through to the empty result.
        case DroppedKind::Script:
        case DroppedKind::Other:
            break;
    }
    return {};
}

}  // namespace corvelle
