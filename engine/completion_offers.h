#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/command_table.h"

namespace corvelle {

// What completion can offer where the caret stands on a line. Everything here reads one line
// and never the rest of the text, so it may run on every keystroke.

enum class CompletionKind { kNone, kCommandWord, kFileName, kFontName };

struct CompletionSite {
    CompletionKind kind = CompletionKind::kNone;
    // The command word's site has none yet; the others belong to this command's argument.
    const CommandEntry* command = nullptr;
    // An offer taken replaces the line's bytes from start to end; the caret stands in between.
    // typed is what stands from start to the caret: what the offers must begin with.
    std::size_t start = 0;
    std::size_t end = 0;
    std::string_view typed;
    // File names: the folder typed so far (up to its last "/", or empty) and where it begins.
    std::string_view folder;
    std::size_t folderStart = 0;
    // RUN's program stands in quotes, or must be put in them for a name with a blank.
    bool quoted = false;
    bool quotable = false;
    // COPY's source ends at the first comma, so a name with one cannot stand there.
    bool commaEnds = false;
};

// Where the caret (a byte index into line, which is one script line without its line end)
// stands: in the command word after the optional answer prefix, in the file name of a command
// that names a file, in FONT's font name, or elsewhere (kNone).
CompletionSite FindCompletionSite(std::string_view line, std::size_t caret);

// The argument of the command the caret is in, or nullptr when it is in no argument (before
// the command word's full stop, on a comment, on a line without a known word).
const CommandEntry* ArgumentCommandAt(std::string_view line, std::size_t caret);

// What the editor shows while the caret is in a command's argument: the word and the shape of
// its argument ("TIMER.seconds"), UTF-8.
std::string ArgumentHint(const CommandEntry& command);

// The command words that begin with typed, in any letter case, in alphabetical order.
std::vector<const CommandEntry*> OfferedCommands(std::string_view typed);
// The word as the Events menu writes it: lower case, with its full stop.
std::string InsertedWord(const CommandEntry& command);

// One entry of a folder.
struct FolderEntry {
    std::string name;  // UTF-8
    bool folder = false;
    bool executable = false;
};

// Which entries of the folder typed so far a file-name site offers: those whose names begin
// with the typed name (in any letter case), of the kinds its command uses (folders always);
// hidden ones only once the typed name starts with ".". Names that could not stand in the
// line (a line break, COPY source's comma, a quote in RUN's quotes) are left out.
class FileOffers {
public:
    // pictureSuffixes: lower case, without the dot; what the picture window can read.
    FileOffers(const CompletionSite& site, std::vector<std::string> pictureSuffixes);
    bool Offers(const FolderEntry& entry) const;
    // Folders first, then files, each by name without regard to letter case.
    static bool Before(const FolderEntry& a, const FolderEntry& b);
    static void Sort(std::vector<FolderEntry>& entries);

private:
    bool OfKind(const FolderEntry& entry) const;

    std::string typedName_;
    MediaKind media_;
    bool commaEnds_;
    bool quotable_;
    std::vector<std::string> pictureSuffixes_;
};

// The edit that takes an offer: the bytes from start to end of the line become text.
struct Replacement {
    std::size_t start = 0;
    std::size_t end = 0;
    std::string text;
    // Command words and font names read the same in any letter case.
    bool caseless = false;
};
Replacement ReplacementForWord(const CompletionSite& site, const CommandEntry& command);
// A folder ends in "/", so that completion goes on into it; RUN's program is put in quotes when
// its name holds a blank, and a file closes them.
Replacement ReplacementForEntry(const CompletionSite& site, const FolderEntry& entry,
                                std::string_view line);
Replacement ReplacementForFont(const CompletionSite& site, std::string_view family);

// True when the line already reads as the replacement would make it: taking the offer would
// change nothing, so the key that takes it belongs to the text.
bool AlreadyReads(std::string_view line, const Replacement& replacement);

}  // namespace corvelle
