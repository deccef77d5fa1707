/*
 * Walks a script line by line and keeps those whose command has a media kind, in script order,
 * each with its own text and line number.
 */
#include "engine/media_references.h"

#include "engine/line_parser.h"
#include "engine/script_lines.h"

namespace corvelle {

namespace {

void AddIfMedia(std::vector<MediaReference>& references, int lineNumber, std::string& line) {
    const ParsedLine parsed = ParseLine(line);
    const CommandEntry* command = parsed.command;
    if (command == nullptr || command->media == MediaKind::kNone) return;
    // Taken before line is moved away below; an offset still fits the text in its new place.
    const auto argumentStart = static_cast<std::uint32_t>(parsed.ArgumentStart());
    references.push_back(
        {std::move(line), command->word, lineNumber, command->media, argumentStart});
}

}  // namespace

std::vector<MediaReference> FindMediaReferences(std::string_view script) {
    std::vector<MediaReference> references;
    ScriptLines lines(script);
    std::string line;
    int lineNumber = 1;
    while (lines.NextEnded(line)) AddIfMedia(references, lineNumber++, line);
    // Text behind the last line ending is examined too.
    lines.Last(line);
    AddIfMedia(references, lineNumber, line);
    return references;
}

}  // namespace corvelle
