#include "protection/protected_file.h"

namespace corvelle {

ProtectedReadResult ReadProtectedFile(const std::string& path, const CipherKey& key) {
    // Read as a script is read: enciphered lines hold neither CR nor LF.
    const ScriptFileResult read = ReadScriptFile(path);
    ProtectedReadResult result;
    result.ok = read.ok;
    result.error = read.error;
    if (read.ok) result.file = DecodeProtectedFile(read.text, read.lineCount, key);
    return result;
}

ScriptWriteResult WriteProtectedFile(const std::string& path, const EncodedFile& file) {
    constexpr std::string_view kLineEnd = "\r\n";
    return WriteFileParts(
        path, {file.lines[0], kLineEnd, file.lines[1], kLineEnd, file.lines[2], kLineEnd});
}

}  // namespace corvelle
