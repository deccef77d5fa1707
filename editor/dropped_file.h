#pragma once
#include <QString>

namespace corvelle {

enum class DroppedKind { Script, Picture, Wave, Midi, Other };

// What a file dropped on the editor is, by its extension in any letter case.
DroppedKind KindOfDroppedFile(const QString& path);

// The line a dropped media file inserts: the command that shows or plays it, with its path as
// the argument; empty for any other file.
QString DroppedFileLine(const QString& path);

}  // namespace corvelle
