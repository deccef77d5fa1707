#pragma once
#include <QString>
#include <string>

namespace corvelle {

enum class DroppedKind { Script, Picture, Wave, Midi, Other };

// What a file dropped on the editor is, by its extension in any letter case.
DroppedKind KindOfDroppedFile(const QString& path);

// A line break in a file's name would split the script line that names it: such a file cannot
// be written in a script. The message that refuses it, naming it; empty for any other name.
std::string LineBreakRefusal(const std::string& path);

// The line a dropped media file inserts: the command that shows or plays it, with its path as
// the argument (relative to the folder of the script it is dropped on, when it lies there);
// empty for any other file.
QString DroppedFileLine(const QString& path, const std::string& documentFolder = {});

}  // namespace corvelle
