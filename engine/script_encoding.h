#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace corvelle {

// The program holds every text as UTF-8: the editor's text, the lines a run carries out, the
// paths it names (which are then the file system's own bytes). A script file is Windows-1252 or
// UTF-8; its bytes are converted where they are read and written, and a protected file's where
// it is enciphered and deciphered.
enum class ScriptEncoding { kWindows1252, kUtf8 };

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// How a script file's bytes are read, and so written back.
struct FileEncoding {
    ScriptEncoding encoding = ScriptEncoding::kWindows1252;
    bool byteOrderMark = false;  // UTF-8 that starts with the mark, kept on saving
    bool operator==(const FileEncoding&) const = default;
};

// The name shown to the user: "Windows-1252", "UTF-8", "UTF-8 with BOM".
std::string EncodingName(const FileEncoding& encoding);
// The encoding of such a name; false for any other text.
bool EncodingNamed(std::string_view name, FileEncoding& encoding);

// True when bytes are well-formed UTF-8 (no overlong form, surrogate or value past U+10FFFF);
// multiByte, when given, tells whether a sequence longer than one byte came up.
bool IsUtf8(std::string_view bytes, bool* multiByte = nullptr);

// UTF-8 for a file that starts with the mark, or that is valid UTF-8 and holds at least one
// multi-byte sequence; Windows-1252 for any other.
FileEncoding DetectEncoding(std::string_view contents);

// Windows-1252 bytes as UTF-8. Every byte has a character (the five the code page leaves
// undefined stand for the C1 controls of the same number), so nothing is lost and
// Utf8ToWindows1252 gives the same bytes back.
std::string Windows1252ToUtf8(std::string_view bytes);
// The same in place: text without a byte past ASCII, nearly every script, stays as it is.
void Windows1252ToUtf8InPlace(std::string& text);
void AppendWindows1252AsUtf8(std::string& out, std::string_view bytes);

// UTF-8 text as Windows-1252 bytes, appended to out. False at the first character the code page
// lacks (or a byte that is not UTF-8), whose offset goes to failedAt; out then holds the bytes
// before it.
bool Utf8ToWindows1252(std::string_view text, std::string& out, std::size_t* failedAt = nullptr);

// The offset of the first character of UTF-8 text that Windows-1252 lacks (or of a byte that is
// not UTF-8); npos when the code page holds every one. Nothing is converted.
std::size_t FirstOutsideWindows1252(std::string_view text);

// The Windows-1252 byte of one character (code point); -1 when the code page lacks it.
int Windows1252ByteOf(char32_t character);

// The character starting at offset of a UTF-8 text, its bytes; a byte that starts none alone.
std::string_view Utf8CharacterAt(std::string_view text, std::size_t offset);
// Its code point written as "U+03A9"; a byte that starts none as "byte 0x9D".
std::string CharacterCode(std::string_view character);

// The 1-based line of offset, lines ending at CR LF as a run cuts them.
std::size_t LineOfOffset(std::string_view text, std::size_t offset);

}  // namespace corvelle
