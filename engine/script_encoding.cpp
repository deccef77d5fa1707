/*
 * Converts script text between Windows-1252 and UTF-8 and tells which of the two a file holds.
 * SequenceAt is the one judge of well-formed UTF-8, so detection, conversion back and the
 * character lookups agree on what counts as a character. ASCII is the same in both encodings, so
 * the scanning loops skip it eight bytes at a time and turn to the table or the decoder for the
 * rest. No state is kept between calls, and the converters that take an out string append to it.
 */
#include "engine/script_encoding.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace corvelle {

namespace {

// The characters of 0x80 to 0x9F; the rest of the code page is Latin-1. Where the code page
// defines nothing (0x81, 0x8D, 0x8F, 0x90, 0x9D) the byte stands for the C1 control of its
// number, as the system's converters read it.
constexpr std::array<char16_t, 32> kHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t CharacterOf(unsigned char b) {
    return b >= 0x80 && b <= 0x9F ? kHighHalf[b - 0x80] : b;
}

// Three bytes are the most it writes: the callers pass only characters of the code page, all below
// 0x10000. The euro sign 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Eight bytes at a time are ASCII: nearly all of a script is.
inline bool AsciiWord(const char* p) {
    // Copied rather than read through a cast pointer, since p may have any alignment. The caller
    // must have eight readable bytes. The mask tests the top bit of every byte, so byte order does
    // not matter.
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return (word & 0x8080808080808080ULL) == 0;
}

// The length of the well-formed sequence at p (before end), 0 when there is none; its code point
// goes to c.
std::size_t SequenceAt(const unsigned char* p, const unsigned char* end, char32_t& c) {
    const unsigned char b = *p;
    if (b < 0x80) {
        c = b;
        return 1;
    }
    std::size_t length;
    char32_t least;
    // 0xC0 and 0xC1 could start only overlong forms, and bytes from 0xF5 only values past
    // U+10FFFF. They fall through to 0, as does a continuation byte with no lead.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2, least = 0x80, c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3, least = 0x800, c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4, least = 0x10000, c = b & 0x07;
    } else {
        return 0;
    }
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
    // is refused without reading past it.
    if (static_cast<std::size_t>(end - p) < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    // The bit pattern alone lets overlong forms and surrogates through: E0 80 80 decodes to 0,
    // below the least value 0x800 for three bytes, and ED A0 80 decodes to 0xD800.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string EncodingName(const FileEncoding& encoding) {
    if (encoding.encoding == ScriptEncoding::kWindows1252) return "Windows-1252";
    return encoding.byteOrderMark ? "UTF-8 with BOM" : "UTF-8";
}

bool EncodingNamed(std::string_view name, FileEncoding& encoding) {
    for (const FileEncoding candidate :
         {FileEncoding{ScriptEncoding::kWindows1252, false},
          FileEncoding{ScriptEncoding::kUtf8, false}, FileEncoding{ScriptEncoding::kUtf8, true}}) {
        // Comparing with EncodingName's own result keeps the two functions in step. On no match,
        // encoding keeps its earlier value.
        if (EncodingName(candidate) == name) {
            encoding = candidate;
            return true;
        }
    }
    return false;
}

bool IsUtf8(std::string_view bytes, bool* multiByte) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    bool longer = false;
    while (p < end) {
        if (end - p >= 8 && AsciiWord(reinterpret_cast<const char*>(p))) {
            p += 8;
            continue;
        }
        char32_t c;
        const std::size_t length = SequenceAt(p, end, c);
        if (length == 0) return false;
        longer |= length > 1;
        p += length;
    }
    // Written only on success; after a false return the caller's flag is unchanged.
    if (multiByte != nullptr) *multiByte = longer;
    return true;
}

FileEncoding DetectEncoding(std::string_view contents) {
    if (contents.substr(0, kUtf8Mark.size()) == kUtf8Mark) return {ScriptEncoding::kUtf8, true};
    bool multiByte = false;
    // Plain ASCII is valid UTF-8 too, but with no multi-byte sequence to show for it, it counts as
    // Windows-1252. The bytes 63 61 66 C3 A9 give UTF-8, while 63 61 66 E9 fails the test because
    // E9 lacks its continuation bytes.
    if (IsUtf8(contents, &multiByte) && multiByte) return {ScriptEncoding::kUtf8, false};
    return {ScriptEncoding::kWindows1252, false};
}

void AppendWindows1252AsUtf8(std::string& out, std::string_view bytes) {
    // A lower bound: each byte gives at least one, and those past ASCII give two or three, so out
    // may still grow.
    out.reserve(out.size() + bytes.size());
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        const char* run = p;
        while (end - run >= 8 && AsciiWord(run)) run += 8;
        while (run < end && static_cast<unsigned char>(*run) < 0x80) ++run;
        out.append(p, run);
        // Must come before the next line, which reads the byte at run.
        if (run == end) break;
        AppendUtf8(out, CharacterOf(static_cast<unsigned char>(*run)));
        p = run + 1;
    }
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    AppendWindows1252AsUtf8(out, bytes);
    return out;
}

void Windows1252ToUtf8InPlace(std::string& text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (end - p >= 8 && AsciiWord(p)) p += 8;
    while (p < end && static_cast<unsigned char>(*p) < 0x80) ++p;
    // The converted copy is complete before it replaces text, so the view of text that is being
    // read stays valid throughout.
    if (p != end) text = Windows1252ToUtf8(text);
}

int Windows1252ByteOf(char32_t character) {
    // 0x80 to 0x9F is left to the table, where only the five undefined bytes stand for themselves:
    // U+0081 gives 0x81, but U+0080 gives -1, since that place holds the euro sign.
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
        return static_cast<int>(character);
    }
    for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
        if (kHighHalf[i] == character) return static_cast<int>(0x80 + i);
    }
    return -1;
}

bool Utf8ToWindows1252(std::string_view text, std::string& out, std::size_t* failedAt) {
    out.reserve(out.size() + text.size());
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* p = begin;
    const auto* const end = p + text.size();
    while (p < end) {
        const auto* run = p;
        while (end - run >= 8 && AsciiWord(reinterpret_cast<const char*>(run))) run += 8;
        while (run < end && *run < 0x80) ++run;
        out.append(reinterpret_cast<const char*>(p), reinterpret_cast<const char*>(run));
        if (run == end) break;
        char32_t c = 0;
        const std::size_t length = SequenceAt(run, end, c);
        // A malformed byte and a character the code page lacks both become -1, so one branch
        // reports either at its offset.
        const int byte = length == 0 ? -1 : Windows1252ByteOf(c);
        if (byte < 0) {
            if (failedAt != nullptr) *failedAt = static_cast<std::size_t>(run - begin);
            return false;
        }
        out += static_cast<char>(byte);
        p = run + length;
    }
    return true;
}

std::size_t FirstOutsideWindows1252(std::string_view text) {
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* p = begin;
    const auto* const end = p + text.size();
    while (p < end) {
        if (end - p >= 8 && AsciiWord(reinterpret_cast<const char*>(p))) {
            p += 8;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = SequenceAt(p, end, c);
        // The same test as in Utf8ToWindows1252, so both give the same offset for the same text.
        if (length == 0 || Windows1252ByteOf(c) < 0) return static_cast<std::size_t>(p - begin);
        p += length;
    }
    return std::string_view::npos;
}

std::string_view Utf8CharacterAt(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return {};
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + offset;
    char32_t c;
    const std::size_t length =
        SequenceAt(p, reinterpret_cast<const unsigned char*>(text.data()) + text.size(), c);
    // A malformed byte still gives a view of length one, so a caller that moves on by the result's
    // size makes progress.
    return text.substr(offset, length == 0 ? 1 : length);
}

std::string CharacterCode(std::string_view character) {
    char text[24];
    const auto* p = reinterpret_cast<const unsigned char*>(character.data());
    char32_t c = 0;
    if (character.empty() || SequenceAt(p, p + character.size(), c) == 0) {
        std::snprintf(text, sizeof text, "byte 0x%02X", character.empty() ? 0U : unsigned{*p});
    } else {
        // Four digits are the minimum, not a limit: U+1F600 is written with five.
        std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    }
    return text;
}

std::size_t LineOfOffset(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t at = text.find("\r\n"); at < offset; at = text.find("\r\n", at + 2)) ++line;
    return line;
}

}  // namespace corvelle
