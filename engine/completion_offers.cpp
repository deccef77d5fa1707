/*
 * Finds what can be completed at the caret on one script line and builds the edit that puts a
 * chosen offer in. FindCompletionSite parses the line and returns a site of byte offsets and
 * views; FileOffers filters and sorts a folder's entries against that site; the Replacement
 * functions join the site with the choice into a range and its new text, which AlreadyReads
 * compares with the line. The site's typed and folder point into the line passed in, so that text
 * must outlive the site, and the offsets hold only for that same text.
 */
#include "engine/completion_offers.h"

#include <algorithm>

#include "engine/line_parser.h"

namespace corvelle {

namespace {

// Command words and the kinds' suffixes are ASCII; file names are compared on their ASCII
// letters without regard to case, and byte for byte otherwise.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool SameCaseless(std::string_view a, std::string_view b) {
    // The sizes must be compared first: std::equal is given no end for b and would read past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

bool StartsCaseless(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && SameCaseless(text.substr(0, start.size()), start);
}

bool LessCaseless(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Compared as unsigned bytes: where char is signed, the bytes of a UTF-8 letter beyond
        // ASCII are negative and would sort before "a" instead of behind "z".
        return static_cast<unsigned char>(LowerAscii(x)) <
               static_cast<unsigned char>(LowerAscii(y));
    });
}

// What stands behind the last dot, in lower case: "Song.MID" gives "mid" and "a.wav.txt" gives
// "txt". A name without a dot and one that ends in a dot both give an empty string.
std::string Suffix(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    std::string suffix(name.substr(dot + 1));
    for (char& c : suffix) c = LowerAscii(c);
    return suffix;
}

// Fonts are missing here because FindCompletionSite handles them before it asks; a kind that
// answers false gets no site in its argument.
bool NamesFiles(MediaKind kind) {
    switch (kind) {
        case MediaKind::kWave:
        case MediaKind::kMidi:
        case MediaKind::kPicture:
        case MediaKind::kProgram:
        case MediaKind::kCopy:
        case MediaKind::kDelete:
            return true;
        default:
            return false;
    }
}

// The command word's site: the letters behind the answer prefix, with the caret among them.
CompletionSite WordSite(std::string_view line, std::size_t caret) {
    const std::size_t start = PrefixLength(line);
    if (caret < start) return {};
    // Scans the whole word, not just the part before the caret, so that an offer taken in mid-word
    // replaces its tail too.
    std::size_t letters = start;
    while (letters < line.size() && IsAsciiLetter(line[letters])) ++letters;
    if (caret > letters) return {};
    CompletionSite site;
    site.kind = CompletionKind::kCommandWord;
    site.start = start;
    // A full stop right behind the letters belongs to the replaced range, since the inserted word
    // brings its own. In "tim.5" with the caret at 3, start is 0, end is 4 and typed is "tim"; the
    // 5 stays.
    site.end = letters < line.size() && line[letters] == '.' ? letters + 1 : letters;
    site.typed = line.substr(start, caret - start);
    return site;
}

// The part of the argument that holds the file name the caret is in; false when the caret is
// outside it (behind RUN's program, among its arguments).
bool FileSegment(std::string_view line, std::size_t caret, std::size_t argument,
                 CompletionSite& site, std::size_t& segmentEnd) {
    std::size_t segmentStart = argument;
    segmentEnd = line.size();
    if (site.command->media == MediaKind::kCopy) {
        const std::size_t comma = line.find(',', argument);
        // A caret directly before the comma still belongs to the source. Behind the comma the
        // destination runs to the end of the line, and commaEnds stays false for it.
        if (comma == std::string_view::npos || caret <= comma) {
            segmentEnd = std::min(comma, line.size());
            site.commaEnds = true;
        } else {
            segmentStart = comma + 1;
        }
    } else if (site.command->media == MediaKind::kProgram) {
        if (argument < line.size() && line[argument] == '"') {
            segmentStart = argument + 1;
            // The segment lies between the quotes. With the argument at 4, RUN."a b" c has its
            // segment from 5 to 8, so a caret on the opening quote or behind the closing one gets
            // no offers. An unclosed quote lets the segment run to the end of the line, as min
            // turns npos into the line's size.
            segmentEnd = std::min(line.find('"', segmentStart), line.size());
            site.quoted = true;
        } else {
            // Without quotes a blank ends the program's name, so what follows are its arguments
            // and stays out of the replaced range.
            segmentEnd = std::min(line.find_first_of(" \t", argument), line.size());
            site.quotable = true;
        }
    }
    if (caret < segmentStart || caret > segmentEnd) return false;
    site.folderStart = segmentStart;
    return true;
}

CompletionSite FileSite(std::string_view line, std::size_t caret, const CommandEntry& command,
                        std::size_t argument) {
    CompletionSite site;
    site.command = &command;
    std::size_t segmentEnd = 0;
    // FileSegment may have set some flags before it refused, so the half-filled site is dropped
    // for an empty one.
    if (!FileSegment(line, caret, argument, site, segmentEnd)) return {};
    const std::string_view before = line.substr(site.folderStart, caret - site.folderStart);
    // Only a slash before the caret splits off the folder. For the argument "snd/beep/x" with the
    // caret behind "be", folder is "snd/", typed is "be" and the replaced range is "beep", up to
    // the next slash.
    const std::size_t slash = before.rfind('/');
    site.start = slash == std::string_view::npos ? site.folderStart : site.folderStart + slash + 1;
    site.folder = line.substr(site.folderStart, site.start - site.folderStart);
    const std::size_t next = line.find('/', caret);
    // A slash beyond the segment, such as one in RUN's arguments, does not count; npos is larger
    // than any segmentEnd and so falls to it as well.
    site.end = next < segmentEnd ? next : segmentEnd;
    site.typed = line.substr(site.start, caret - site.start);
    site.kind = CompletionKind::kFileName;
    return site;
}

}  // namespace

CompletionSite FindCompletionSite(std::string_view line, std::size_t caret) {
    // A caret past the end would make the substr calls below throw or their lengths wrap around,
    // so it is pulled back first.
    caret = std::min(caret, line.size());
    const ParsedLine parsed = ParseLine(line);
    if (parsed.comment) return {};
    // A caret in front of the argument completes the word even when the line already holds a known
    // command, so that one command can be exchanged for another.
    if (parsed.command == nullptr || caret < parsed.ArgumentStart()) return WordSite(line, caret);
    const CommandEntry& command = *parsed.command;
    const std::size_t argument = parsed.ArgumentStart();
    if (command.media == MediaKind::kFont) {
        CompletionSite site;
        site.kind = CompletionKind::kFontName;
        site.command = &command;
        site.start = argument;
        // A font name may hold blanks and commas, so the whole rest of the line is replaced.
        site.end = line.size();
        site.typed = line.substr(argument, caret - argument);
        return site;
    }
    if (NamesFiles(command.media)) return FileSite(line, caret, command, argument);
    return {};
}

const CommandEntry* ArgumentCommandAt(std::string_view line, std::size_t caret) {
    const ParsedLine parsed = ParseLine(line);
    // A comment needs no test of its own: ParseLine leaves command null for it.
    if (parsed.command == nullptr || caret < parsed.ArgumentStart()) return nullptr;
    return parsed.command;
}

std::string ArgumentHint(const CommandEntry& command) {
    std::string hint(command.word);
    if (command.shape.empty()) return hint + "  (no argument)";
    return hint + std::string(command.shape);
}

std::vector<const CommandEntry*> OfferedCommands(std::string_view typed) {
    std::vector<const CommandEntry*> offered;
    for (const CommandEntry& command : CommandTable()) {
        // An empty typed text begins every word, so the whole table is offered then.
        if (StartsCaseless(command.word, typed)) offered.push_back(&command);
    }
    std::sort(offered.begin(), offered.end(),
              [](const CommandEntry* a, const CommandEntry* b) { return a->word < b->word; });
    return offered;
}

std::string InsertedWord(const CommandEntry& command) {
    std::string word(command.word);
    for (char& c : word) c = LowerAscii(c);
    return word;
}

// The typed name is copied, so the object stays usable after the line has changed. Quotes already
// there and quotes still to be added become one flag, as a quote inside a name would end either. A
// site without a command gets kNone, for which OfKind lets every file through.
FileOffers::FileOffers(const CompletionSite& site, std::vector<std::string> pictureSuffixes)
    : typedName_(site.typed),
      media_(site.command ? site.command->media : MediaKind::kNone),
      commaEnds_(site.commaEnds),
      quotable_(site.quoted || site.quotable),
      pictureSuffixes_(std::move(pictureSuffixes)) {}

bool FileOffers::Offers(const FolderEntry& entry) const {
    const std::string_view name = entry.name;
    // The typed name first: it turns most entries of a large folder away.
    if (name.empty() || !StartsCaseless(name, typedName_)) return false;
    if (name.find_first_of("\r\n") != std::string_view::npos) return false;
    if (commaEnds_ && name.find(',') != std::string_view::npos) return false;
    if (quotable_ && name.find('"') != std::string_view::npos) return false;
    const bool hiddenTyped = !typedName_.empty() && typedName_.front() == '.';
    if (name.front() == '.' && !hiddenTyped) return false;
    return OfKind(entry);
}

bool FileOffers::OfKind(const FolderEntry& entry) const {
    if (entry.folder) return true;
    switch (media_) {
        case MediaKind::kWave:
            return Suffix(entry.name) == "wav";
        case MediaKind::kMidi: {
            const std::string suffix = Suffix(entry.name);
            return suffix == "mid" || suffix == "midi";
        }
        case MediaKind::kPicture: {
            const std::string suffix = Suffix(entry.name);
            // The suffix was lowered by Suffix, so an entry of pictureSuffixes_ with a capital
            // letter would never match.
            return !suffix.empty() && std::find(pictureSuffixes_.begin(), pictureSuffixes_.end(),
                                                suffix) != pictureSuffixes_.end();
        }
        case MediaKind::kProgram:
            return entry.executable;
        default:
            return true;
    }
}

bool FileOffers::Before(const FolderEntry& a, const FolderEntry& b) {
    if (a.folder != b.folder) return a.folder;
    if (LessCaseless(a.name, b.name)) return true;
    if (LessCaseless(b.name, a.name)) return false;
    // Names that differ only in letter case are put in byte order, "A.wav" before "a.wav". Without
    // this they would count as equal, and std::sort may leave equal entries in any order.
    return a.name < b.name;
}

void FileOffers::Sort(std::vector<FolderEntry>& entries) {
    std::sort(entries.begin(), entries.end(), Before);
}

Replacement ReplacementForWord(const CompletionSite& site, const CommandEntry& command) {
    return {site.start, site.end, InsertedWord(command), true};
}

Replacement ReplacementForEntry(const CompletionSite& site, const FolderEntry& entry,
                                std::string_view line) {
    // caseless stays false here: a file name in other letters can be another file.
    Replacement replacement{site.start, site.end, entry.name + (entry.folder ? "/" : "")};
    // A folder taken before a "/" that is already there takes that one.
    if (entry.folder && site.end < line.size() && line[site.end] == '/') ++replacement.end;
    const bool blank = entry.name.find_first_of(" \t") != std::string::npos;
    if (site.quotable && blank) {
        // The whole program so far goes into the quotes.
        replacement.start = site.folderStart;
        replacement.text =
            "\"" + std::string(site.folder) + entry.name + (entry.folder ? "/" : "\"");
    } else if (site.quoted && !entry.folder && (site.end >= line.size() || line[site.end] != '"')) {
        replacement.text += '"';
    }
    return replacement;
}

Replacement ReplacementForFont(const CompletionSite& site, std::string_view family) {
    return {site.start, site.end, std::string(family), true};
}

bool AlreadyReads(std::string_view line, const Replacement& replacement) {
    // A range that does not fit the line cannot already read the same; without this test substr
    // could throw.
    if (replacement.end > line.size() || replacement.start > replacement.end) return false;
    const std::string_view now =
        line.substr(replacement.start, replacement.end - replacement.start);
    return replacement.caseless ? SameCaseless(now, replacement.text) : now == replacement.text;
}

}  // namespace corvelle
