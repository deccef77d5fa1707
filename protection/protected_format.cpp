/*
 * Turns a script and its two passwords into the three enciphered lines of a protected file, and
 * back. Encoding takes the edit line, the run line and the script in that order and stops at the
 * first part that cannot be stored. Decoding follows the same order, checks the prefix of each
 * password line before going on, and adds up the characters that dropped out. Problems found on
 * the way are put into words for the user at the end.
 */
#include "protection/protected_format.h"

#include <algorithm>

#include "engine/script_encoding.h"
#include "engine/windows1252_text.h"

namespace corvelle {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kEndMark = '#';

using Kind = FormatProblem::Kind;
using Part = FormatProblem::Part;

// The first place where text cannot be stored, or Kind::None.
FormatProblem FindProblem(std::string_view text, std::size_t prefixLength, Part part,
                          const EncipherResult& enciphered) {
    const std::size_t mark = text.find(kEndMark, prefixLength);
    // npos is the largest size, so the minimum is the earlier of the two problems, and npos only
    // when there is neither. With a "#" at 3 and a failure at 7, the "#" is reported.
    const std::size_t at = std::min(mark, enciphered.failedAt);
    if (at == std::string_view::npos) return {};
    FormatProblem problem;
    // The two places never coincide: "#" is code 35, which stays far below 255 with any key letter
    // added.
    problem.kind = at == mark ? Kind::EndMark : Kind::Unencipherable;
    problem.part = part;
    problem.character = static_cast<unsigned char>(text[at]);
    if (part == Part::Text) problem.line = LineOfOffset(text, at);
    return problem;
}

// Enciphers one line of the file into out; false with the problem noted when it cannot.
bool EncodeLine(const std::string& plain, std::size_t prefixLength, Part part, const CipherKey& key,
                std::string& out, FormatProblem& problem) {
    EncipherResult enciphered = EncryptText(plain, key);
    // Needed even when enciphering succeeded: a "#" enciphers without trouble but would cut the
    // text when it is deciphered.
    problem = FindProblem(plain, prefixLength, part, enciphered);
    if (problem.kind != Kind::None) return false;
    out = std::move(enciphered.text);
    return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr stops at the end of the text, so a text shorter than the prefix simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

// Deciphers one part of the file, counting what dropped out.
std::string Decipher(std::string_view enciphered, const CipherKey& key, DecodedFile& file) {
    DecipherResult result = DecryptText(enciphered, key);
    file.dropped += result.dropped;
    return std::move(result.text);
}

// The next line of lines from start on, moving start past its CR LF.
std::string_view NextLine(std::string_view lines, std::size_t& start) {
    // After a last line without CR LF, start lies two past the size, where substr would throw. For
    // "ab\r\ncd" the calls give "ab" with start 4, "cd" with start 8, and then empty lines.
    if (start > lines.size()) return {};
    const std::size_t end = std::min(lines.find(kLineEnd, start), lines.size());
    const std::string_view line = lines.substr(start, end - start);
    start = end + kLineEnd.size();
    return line;
}

std::string WithoutLineEnds(std::string_view lines) {
    std::string joined;
    joined.reserve(lines.size());
    // NextLine moves start on by at least two each time, even over an empty line, so the loop
    // ends.
    std::size_t start = 0;
    while (start <= lines.size()) joined.append(NextLine(lines, start));
    return joined;
}

const char* PasswordName(Part part) {
    return part == Part::EditPassword ? "edit password" : "run password";
}

}  // namespace

EncodedFile EncodeProtectedFile(const ProtectedContent& content, const CipherKey& key) {
    EncodedFile file;
    const std::string editLine = std::string(kEditLinePrefix) + content.editPassword;
    const std::string runLine = std::string(kRunLinePrefix) + content.runPassword;
    // Each part has its own call because the key starts again on every line of the file. The &&
    // keeps a later part from overwriting the problem of an earlier one.
    if (EncodeLine(editLine, kEditLinePrefix.size(), Part::EditPassword, key, file.lines[0],
                   file.problem) &&
        EncodeLine(runLine, kRunLinePrefix.size(), Part::RunPassword, key, file.lines[1],
                   file.problem)) {
        EncodeLine(content.text, 0, Part::Text, key, file.lines[2], file.problem);
    }
    if (!file.ok()) {
        // The edit line may already be enciphered when a later part is refused; no partial result
        // is handed out.
        for (std::string& line : file.lines) line.clear();
    }
    return file;
}

DecodedFile DecodeProtectedFile(std::string_view lines, std::size_t lineCount,
                                const CipherKey& key) {
    DecodedFile file;
    // An empty file has no header: it reads as one with no passwords that no answer matches.
    if (lineCount == 0) {
        file.valid = true;
        return file;
    }
    std::size_t start = 0;
    file.storedEditLine = Decipher(NextLine(lines, start), key, file);
    if (!StartsWith(file.storedEditLine, kEditLinePrefix)) return file;
    file.storedRunLine = Decipher(NextLine(lines, start), key, file);
    if (!StartsWith(file.storedRunLine, kRunLinePrefix)) return file;
    // Valid from here on, whatever follows: a file that ends after its run line is one with an
    // empty script.
    file.valid = true;
    if (start >= lines.size()) return file;
    // A file that this program wrote has its body in one line: no need to join.
    const std::string_view body = lines.substr(start);
    // Lines are joined before deciphering, not after: each call starts the key again, so a second
    // line deciphered alone would be out of step unless the text before it filled whole key
    // lengths of 20.
    file.text = body.find(kLineEnd) == std::string_view::npos
                    ? Decipher(body, key, file)
                    : Decipher(WithoutLineEnds(body), key, file);
    return file;
}

std::string StoredEditPassword(const DecodedFile& file) {
    // The minimum keeps substr from throwing on a stored line shorter than the prefix, such as the
    // empty one of an empty file.
    return file.storedEditLine.substr(std::min(file.storedEditLine.size(), kEditLinePrefix.size()));
}

std::string StoredRunPassword(const DecodedFile& file) {
    return file.storedRunLine.substr(std::min(file.storedRunLine.size(), kRunLinePrefix.size()));
}

bool PasswordMatches(std::string_view storedLine, std::string_view prefix,
                     std::string_view answer) {
    // Letter case is ignored. The prefix takes part in the comparison, so the empty stored line of
    // an empty file does not match even an empty answer.
    return UpperCase1252(storedLine) == UpperCase1252(std::string(prefix) + std::string(answer));
}

std::string DescribeFormatProblem(const FormatProblem& problem) {
    constexpr const char* kNothingSaved = "\nNothing was saved.";
    if (problem.kind == Kind::None) return {};
    if (problem.part != Part::Text) {
        // A password's characters are not shown.
        const std::string which = PasswordName(problem.part);
        if (problem.kind == Kind::EndMark) {
            return "The " + which + " holds a \"#\", which a protected file cannot keep: " +
                   "the password would end before it." + kNothingSaved;
        }
        return "During encryption there was an error.\nThe " + which +
               " holds a character that a protected file cannot store." + kNothingSaved;
    }
    const std::string line = std::to_string(problem.line);
    if (problem.kind == Kind::EndMark) {
        return "Line " + line + " holds a \"#\". A protected file gives its script back only " +
               "up to the first \"#\", so the rest of the script would be lost." + kNothingSaved;
    }
    // Messages are UTF-8, as every text of the program.
    const std::string shown =
        problem.character != 0
            ? Windows1252ToUtf8(std::string(1, static_cast<char>(problem.character)))
            : problem.lacking;
    // Zero can mean "no code in the code page", because a real code 0 can be enciphered with every
    // key letter and is never reported here.
    const std::string code = problem.character != 0 ? "code " + std::to_string(problem.character)
                                                    : CharacterCode(problem.lacking);
    return "During encryption there was an error.\nThe character \"" + shown + "\" (" + code +
           ") in line " + line + " cannot be stored in a protected file." + kNothingSaved;
}

}  // namespace corvelle
