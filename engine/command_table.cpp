#include "engine/command_table.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/output_commands.h"
#include "engine/picture_commands.h"
#include "engine/sound_commands.h"
#include "engine/system_commands.h"
#include "engine/wait_commands.h"
#include "engine/windows1252_text.h"

namespace corvelle {

namespace {

constexpr std::array kCommands = {
#define CORVELLE_COMMAND_ENTRY(name, word, check, hides, media, handler, help, example)      \
    CommandEntry{                                                                            \
        CommandId::name, word, ArgumentCheck::check, hides, MediaKind::media, handler, help, \
        example},
    CORVELLE_COMMANDS(CORVELLE_COMMAND_ENTRY)
#undef CORVELLE_COMMAND_ENTRY
};

bool EqualsUpper(std::string_view text, std::string_view upperWord) {
    if (text.size() != upperWord.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (UpperCase1252(text[i]) != upperWord[i]) return false;
    }
    return true;
}

// Every line of a run is matched against the words, so the first eight bytes of a word are
// compared as one number. Setting bit 5 of a byte turns exactly 'A' to 'Z' and 'a' to 'z' into
// the same value, and nothing else into a letter: a byte that stands for a letter is compared
// with that bit set on both sides, every other byte as it is.
struct WordHead {
    std::uint64_t folded = 0;    // the word's first bytes, letters with bit 5 set
    std::uint64_t caseBits = 0;  // bit 5 of each letter among them
    std::uint64_t bytes = 0;     // all bits of the bytes the word fills
};

constexpr WordHead HeadOf(std::string_view word) {
    WordHead head;
    for (std::size_t i = 0; i < word.size() && i < 8; ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        const bool letter = c >= 'A' && c <= 'Z';
        const unsigned shift =
            8 * static_cast<unsigned>(std::endian::native == std::endian::little ? i : 7 - i);
        head.folded |= std::uint64_t{static_cast<unsigned char>(letter ? c | 0x20 : c)} << shift;
        head.caseBits |= std::uint64_t{letter ? 0x20u : 0u} << shift;
        head.bytes |= std::uint64_t{0xFF} << shift;
    }
    return head;
}

constexpr auto kHeads = [] {
    std::array<WordHead, kCommands.size()> heads{};
    for (std::size_t i = 0; i < kCommands.size(); ++i) heads[i] = HeadOf(kCommands[i].word);
    return heads;
}();

bool StartsWithWord(std::string_view text, std::size_t index) {
    const std::string_view word = kCommands[index].word;
    if (text.size() < word.size()) return false;
    if (text.size() < 8) return EqualsUpper(text.substr(0, word.size()), word);
    const WordHead& head = kHeads[index];
    std::uint64_t first;
    std::memcpy(&first, text.data(), 8);
    if (((first | head.caseBits) & head.bytes) != head.folded) return false;
    for (std::size_t i = 8; i < word.size(); ++i) {
        if (UpperCase1252(text[i]) != word[i]) return false;
    }
    return true;
}

}  // namespace

std::span<const CommandEntry> CommandTable() {
    return kCommands;
}

const CommandEntry* MatchCommand(std::string_view line, std::size_t start) {
    if (start >= line.size()) return nullptr;
    const std::string_view rest = line.substr(start);
    const char first = UpperCase1252(rest.front());
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        // The first letter rules out nearly every word at once: checks are run on long texts.
        if (kCommands[i].word.front() != first) continue;
        if (StartsWithWord(rest, i)) return &kCommands[i];
    }
    return nullptr;
}

std::size_t PrefixLength(std::string_view line) {
    if (line.size() < 2 || line[1] != '.') return 0;
    const char answer = UpperCase1252(line[0]);
    return answer == 'Y' || answer == 'N' ? 2 : 0;
}

}  // namespace corvelle
