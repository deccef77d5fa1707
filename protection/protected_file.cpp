/*
 * Carries protected scripts between the program's UTF-8 texts, the format's Windows-1252 bytes and
 * the disk. A save encodes first and writes only a result that is ok(); a load reads and deciphers
 * the lines, and the accessors turn what they hold back into UTF-8.
 */
#include "protection/protected_file.h"

#include "engine/script_encoding.h"

namespace corvelle {

ProtectedReadResult ReadProtectedFile(const std::string& path, const CipherKey& key) {
    // Read as a script is read, but byte for byte: enciphered lines hold neither CR nor LF.
    const ScriptFileResult read = ReadFileLines(path);
    ProtectedReadResult result;
    result.ok = read.ok;
    result.error = read.error;
    if (read.ok) result.file = DecodeProtectedFile(read.text, read.lineCount, key);
    return result;
}

EncodedFile EncodeProtectedScript(const ProtectedContent& content, const CipherKey& key) {
    using Kind = FormatProblem::Kind;
    using Part = FormatProblem::Part;
    ProtectedContent bytes;
    EncodedFile refused;
    refused.problem.kind = Kind::Unencipherable;
    // The passwords are converted before the script, so a lacking character in one is refused
    // ahead of any problem in the text.
    if (!Utf8ToWindows1252(content.editPassword, bytes.editPassword)) {
        refused.problem.part = Part::EditPassword;
        return refused;
    }
    if (!Utf8ToWindows1252(content.runPassword, bytes.runPassword)) {
        refused.problem.part = Part::RunPassword;
        return refused;
    }
    std::size_t at = 0;
    if (!Utf8ToWindows1252(content.text, bytes.text, &at)) {
        refused.problem.part = Part::Text;
        refused.problem.line = LineOfOffset(content.text, at);
        refused.problem.lacking = std::string(Utf8CharacterAt(content.text, at));
        // What the format refuses before it comes first; bytes.text ends just before it.
        EncodedFile before = EncodeProtectedFile(bytes, key);
        // A "#" in a password or in earlier script text is therefore reported instead of the
        // lacking character.
        return before.ok() ? refused : before;
    }
    return EncodeProtectedFile(bytes, key);
}

std::string ScriptTextOf(const DecodedFile& file) {
    return Windows1252ToUtf8(file.text);
}

std::string EditPasswordOf(const DecodedFile& file) {
    return Windows1252ToUtf8(StoredEditPassword(file));
}

std::string RunPasswordOf(const DecodedFile& file) {
    return Windows1252ToUtf8(StoredRunPassword(file));
}

bool AnswerMatches(std::string_view storedLine, std::string_view prefix, std::string_view answer) {
    std::string bytes;
    // A failed conversion must end the test here: the bytes before the lacking character could by
    // themselves equal the stored password.
    return Utf8ToWindows1252(answer, bytes) && PasswordMatches(storedLine, prefix, bytes);
}

ScriptWriteResult WriteProtectedFile(const std::string& path, const EncodedFile& file) {
    constexpr std::string_view kLineEnd = "\r\n";
    // The script is a single line here, since its own line breaks were enciphered to codes of 65
    // or above.
    return WriteFileParts(
        path, {file.lines[0], kLineEnd, file.lines[1], kLineEnd, file.lines[2], kLineEnd});
}

}  // namespace corvelle
