// What completion offers where the caret stands: the site on a line, the command words, the
// folder entries and the edit that takes an offer.
#include "engine/completion_offers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvelle {
namespace {

constexpr std::size_t kEnd = std::string_view::npos;

TEST(CompletionSite, FindsWhereTheCaretStands) {
    using enum CompletionKind;
    const struct {
        std::string_view line;
        std::size_t caret;  // kEnd: at the end of the line
        CompletionKind kind;
        std::string_view typed;
        std::string_view folder;
        std::string_view replaced;  // the bytes an offer replaces
    } cases[] = {
        // Command words, behind an optional answer prefix, the caret anywhere in the word.
        {"pl", kEnd, kCommandWord, "pl", "", "pl"},
        {"", 0, kCommandWord, "", "", ""},
        {"Y.ti", kEnd, kCommandWord, "ti", "", "ti"},
        {"n.TIMER", kEnd, kCommandWord, "TIMER", "", "TIMER"},
        {"PLAYWAVE.a.wav", 3, kCommandWord, "PLA", "", "PLAYWAVE."},
        {"Y.", 1, kNone, "", "", ""},
        {"ec ho", kEnd, kNone, "", "", ""},
        {"; echo", kEnd, kNone, "", "", ""},
        {"ECHO.hello", kEnd, kNone, "", "", ""},
        {"TIMER.3", kEnd, kNone, "", "", ""},
        // File names: the folder typed so far and the name in it, up to the next "/".
        {"PLAYWAVE.", kEnd, kFileName, "", "", ""},
        {"playwave.sounds/ch", kEnd, kFileName, "ch", "sounds/", "ch"},
        {"PICTURE./tmp/pics/b", kEnd, kFileName, "b", "/tmp/pics/", "b"},
        {"PICTURE.photos/beach.jpg", 10, kFileName, "ph", "", "photos"},
        {"Y.PLAYMIDI.music/", kEnd, kFileName, "", "music/", ""},
        {"DEL.old/*.t", kEnd, kFileName, "*.t", "old/", "*.t"},
        // COPY: both names, the source ending at the first comma.
        {"COPY.a/b", kEnd, kFileName, "b", "a/", "b"},
        {"COPY.a/b,c/d", 8, kFileName, "b", "a/", "b"},
        {"COPY.a/b,c/d,e", kEnd, kFileName, "d,e", "c/", "d,e"},
        // RUN: only the program, quoted or not; its arguments are not completed.
        {"RUN.bin/ged", kEnd, kFileName, "ged", "bin/", "ged"},
        {"RUN.bin/gedit notes.txt", 8, kFileName, "", "bin/", "gedit"},
        {"RUN.bin/gedit notes.txt", kEnd, kNone, "", "", ""},
        {"RUN.\"my tools/ed", kEnd, kFileName, "ed", "my tools/", "ed"},
        {"RUN.\"my tools/ed\" x", kEnd, kNone, "", "", ""},
        // FONT: the whole font name, blanks included.
        {"FONT.DejaVu S", kEnd, kFontName, "DejaVu S", "", "DejaVu S"},
    };
    for (const auto& c : cases) {
        const std::size_t caret = c.caret == kEnd ? c.line.size() : c.caret;
        const CompletionSite site = FindCompletionSite(c.line, caret);
        SCOPED_TRACE(std::string(c.line) + " @" + std::to_string(caret));
        EXPECT_EQ(site.kind, c.kind);
        if (site.kind == kNone) continue;
        EXPECT_EQ(site.typed, c.typed);
        EXPECT_EQ(site.folder, c.folder);
        EXPECT_EQ(c.line.substr(site.start, site.end - site.start), c.replaced);
        EXPECT_EQ(site.start + site.typed.size(), caret) << "typed ends at the caret";
    }
}

TEST(CompletionSite, ArgumentHintsComeFromTheTable) {
    const struct {
        std::string_view line;
        std::size_t caret;
        std::string hint;  // empty: the caret is in no argument
    } cases[] = {
        {"FCOLOUR.255.0", kEnd, "FCOLOUR.rrr.ggg.bbb  (red, green, blue: 000\u2013255)"},
        {"y.pbcolour.", kEnd, "PBCOLOUR.rrr.ggg.bbb  (red, green, blue: 000\u2013255)"},
        {"TIMER.3", kEnd, "TIMER.seconds"},
        {"TIMER.3", 6, "TIMER.seconds"},
        {"TIMER.3", 5, ""},
        {"COPY.a,b", kEnd, "COPY.source,destination"},
        {"PAUSE.", kEnd, "PAUSE.  (no argument)"},
        {"; TIMER.3", kEnd, ""},
        {"TIMERS", kEnd, ""},
    };
    for (const auto& c : cases) {
        const std::size_t caret = c.caret == kEnd ? c.line.size() : c.caret;
        const CommandEntry* command = ArgumentCommandAt(c.line, caret);
        SCOPED_TRACE(std::string(c.line));
        EXPECT_EQ(command ? ArgumentHint(*command) : std::string(), c.hint);
    }
}

std::vector<std::string> Words(std::string_view typed) {
    std::vector<std::string> words;
    for (const CommandEntry* command : OfferedCommands(typed)) words.emplace_back(command->word);
    return words;
}

TEST(CompletionOffers, CommandWordsBeginWithWhatWasTyped) {
    EXPECT_EQ(Words("pl"), (std::vector<std::string>{"PLAYMIDI.", "PLAYWAVE."}));
    EXPECT_EQ(Words("Sh"), (std::vector<std::string>{"SHOW.", "SHOWIFN."}));
    EXPECT_EQ(Words("x"), std::vector<std::string>{});
    const std::vector<std::string> all = Words("");
    EXPECT_EQ(all.size(), CommandTable().size());
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));

    const CompletionSite site = FindCompletionSite("Y.pla", 5);
    const Replacement taken = ReplacementForWord(site, *OfferedCommands("pla").back());
    EXPECT_EQ(taken.text, "playwave.");
    EXPECT_EQ(taken.start, 2u);
    EXPECT_EQ(taken.end, 5u);
    // A word that stands complete, full stop and all, in any case, is not completed again.
    const CompletionSite inWord = FindCompletionSite("PAUSE.", 3);
    EXPECT_TRUE(AlreadyReads("PAUSE.", ReplacementForWord(inWord, *OfferedCommands("PAU")[0])));
    EXPECT_FALSE(AlreadyReads(
        "pause", ReplacementForWord(FindCompletionSite("pause", 5), *OfferedCommands("pause")[0])));
}

std::vector<std::string> Offered(std::string_view line, std::vector<FolderEntry> entries) {
    const CompletionSite site = FindCompletionSite(line, line.size());
    const FileOffers offers(site, {"png", "jpg", "bmp"});
    std::erase_if(entries, [&](const FolderEntry& e) { return !offers.Offers(e); });
    FileOffers::Sort(entries);
    std::vector<std::string> names;
    for (const FolderEntry& e : entries) names.push_back(e.name + (e.folder ? "/" : ""));
    return names;
}

TEST(CompletionOffers, FolderEntriesAreFilteredByKindAndSortedFoldersFirst) {
    const std::vector<FolderEntry> folder = {
        {"zeta.wav"},          {"Alpha.WAV"},
        {"beta.mid"},          {"song.midi"},
        {"photo.JPG"},         {"notes.txt"},
        {".hidden.wav"},       {"sounds", true},
        {".cache", true},      {"Backup", true},
        {"tool", false, true}, {"with, comma.wav"},
        {"say \"hi\".wav"},    {"line\nbreak.wav"},
        {"caf\xC3\xA9.wav"},   {"\xD0\xB7\xD0\xB2\xD1\x83\xD0\xBA.wav"},
    };
    const struct {
        std::string_view line;
        std::vector<std::string> offered;
    } cases[] = {
        {"PLAYWAVE.",
         {"Backup/", "sounds/", "Alpha.WAV", "caf\xC3\xA9.wav", "say \"hi\".wav", "with, comma.wav",
          "zeta.wav", "\xD0\xB7\xD0\xB2\xD1\x83\xD0\xBA.wav"}},
        {"PLAYWAVE.a", {"Alpha.WAV"}},
        {"PLAYWAVE.caf\xC3\xA9", {"caf\xC3\xA9.wav"}},
        {"PLAYWAVE.\xD0\xB7\xD0\xB2", {"\xD0\xB7\xD0\xB2\xD1\x83\xD0\xBA.wav"}},
        // Hidden entries once a "." is typed.
        {"PLAYWAVE.sub/.", {".cache/", ".hidden.wav"}},
        {"PLAYMIDI.", {"Backup/", "sounds/", "beta.mid", "song.midi"}},
        {"PICTURE.p", {"photo.JPG"}},
        {"RUN.t", {"tool"}},
        {"RUN.s", {"sounds/"}},
        {"DEL.n", {"notes.txt"}},
        // COPY's source cannot hold a comma, its destination can.
        {"COPY.w", {}},
        {"COPY.x,w", {"with, comma.wav"}},
        // A quote cannot stand in RUN's quotes.
        {"RUN.\"s", {"sounds/"}},
        {"DEL.s", {"sounds/", "say \"hi\".wav", "song.midi"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        EXPECT_EQ(Offered(c.line, folder), c.offered);
    }
}

TEST(CompletionOffers, TakingAnEntryWritesItIntoTheLine) {
    const auto take = [](std::string line, std::size_t caret, const FolderEntry& entry) {
        const CompletionSite site = FindCompletionSite(line, caret);
        const Replacement r = ReplacementForEntry(site, entry, line);
        return line.replace(r.start, r.end - r.start, r.text);
    };
    EXPECT_EQ(take("PLAYWAVE.sounds/ch", 18, {"chime.wav"}), "PLAYWAVE.sounds/chime.wav");
    // A folder goes on into it; the name behind the caret is replaced, the rest kept.
    EXPECT_EQ(take("PICTURE.ph/beach.jpg", 10, {"photos", true}), "PICTURE.photos/beach.jpg");
    EXPECT_EQ(take("COPY.r,backup/x", 6, {"report.txt"}), "COPY.report.txt,backup/x");
    // RUN's program with a blank is put in quotes, a folder leaves them open.
    EXPECT_EQ(take("RUN.bin/my", 10, {"my tool", false, true}), "RUN.\"bin/my tool\"");
    EXPECT_EQ(take("RUN.my", 6, {"my tools", true}), "RUN.\"my tools/");
    EXPECT_EQ(take("RUN.\"my tools/e", 15, {"edit", false, true}), "RUN.\"my tools/edit\"");
    EXPECT_EQ(take("RUN.\"my tools/e\" a", 15, {"edit", false, true}), "RUN.\"my tools/edit\" a");

    const std::string done = "PLAYWAVE.chime.wav";
    const CompletionSite site = FindCompletionSite(done, done.size());
    EXPECT_TRUE(AlreadyReads(done, ReplacementForEntry(site, {"chime.wav"}, done)));
    EXPECT_FALSE(AlreadyReads(done, ReplacementForEntry(site, {"Chime.wav"}, done)));
}

}  // namespace
}  // namespace corvelle
