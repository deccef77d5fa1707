#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "protection/cipher.h"

namespace corvelle {

// The format's texts are Windows-1252 bytes; protected_file.h converts the program's UTF-8.
// A protected file is three lines, each enciphered by its own call and ended by CR LF:
// ";EDITPSW=" + edit password, ";RUNPSW=" + run password, and the whole script text.

inline constexpr std::string_view kEditLinePrefix = ";EDITPSW=";
inline constexpr std::string_view kRunLinePrefix = ";RUNPSW=";

struct ProtectedContent {
    std::string editPassword;
    std::string runPassword;
    std::string text;  // the editor text, lines joined by CR LF
};

// Why a content cannot go into a protected file as it is.
struct FormatProblem {
    enum class Kind { None, Unencipherable, EndMark };
    enum class Part { EditPassword, RunPassword, Text };
    Kind kind = Kind::None;
    Part part = Part::Text;
    std::size_t line = 0;         // 1-based line of the text (Part::Text only)
    unsigned char character = 0;  // its Windows-1252 code; 0 for one the code page lacks
    std::string lacking;          // a character the code page lacks, UTF-8 (Part::Text only)
};

struct EncodedFile {
    std::string lines[3];  // enciphered, without their CR LF
    FormatProblem problem;
    bool ok() const { return problem.kind == FormatProblem::Kind::None; }
};

// Refuses a content that would not come back whole: a "#" ends a deciphered text, and a
// character whose code plus its key letter passes 255 cannot be stored.
EncodedFile EncodeProtectedFile(const ProtectedContent& content,
                                const CipherKey& key = BuiltInCipherKey());

// One reading of a protected file.
struct DecodedFile {
    bool valid = false;          // line 1 and line 2 deciphered to their prefixes (or no lines)
    std::string storedEditLine;  // deciphered line 1, prefix included
    std::string storedRunLine;   // deciphered line 2, prefix included
    std::string text;            // the deciphered body: every later line joined
    std::size_t dropped = 0;     // characters that deciphered out of range
};

// lines: the file's lines joined by CR LF, lineCount how many there are (0 for an empty file,
// which has no header to check). Deciphering stops at the first invalid header line.
DecodedFile DecodeProtectedFile(std::string_view lines, std::size_t lineCount,
                                const CipherKey& key = BuiltInCipherKey());

// The stored passwords of a valid reading, with the case they were typed in.
std::string StoredEditPassword(const DecodedFile& file);
std::string StoredRunPassword(const DecodedFile& file);

// A password check: the whole answer against the whole stored line, letter case ignored.
bool PasswordMatches(std::string_view storedLine, std::string_view prefix, std::string_view answer);

// The user's message for a problem, naming the character and where it is.
std::string DescribeFormatProblem(const FormatProblem& problem);

}  // namespace corvelle
