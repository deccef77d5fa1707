#pragma once
#include <string>

#include "editor/script_file.h"
#include "protection/protected_format.h"

namespace corvelle {

struct ProtectedReadResult {
    bool ok = false;    // the file could be read (its content may still be invalid)
    std::string error;  // why it could not be read
    DecodedFile file;
};

// Reads and deciphers a protected file. Paths are UTF-8, the file system's bytes.
ProtectedReadResult ReadProtectedFile(const std::string& path,
                                      const CipherKey& key = BuiltInCipherKey());

// The program's texts (UTF-8) and the format's (Windows-1252) meet here.
// Encodes a content of UTF-8 texts. A character the code page lacks is refused as one the cipher
// cannot store: named with its line in the script, not named in a password.
EncodedFile EncodeProtectedScript(const ProtectedContent& content,
                                  const CipherKey& key = BuiltInCipherKey());
// The deciphered script and passwords of a valid reading, as UTF-8.
std::string ScriptTextOf(const DecodedFile& file);
std::string EditPasswordOf(const DecodedFile& file);
std::string RunPasswordOf(const DecodedFile& file);
// PasswordMatches for a typed UTF-8 answer: one with a character the code page lacks matches
// no stored password.
bool AnswerMatches(std::string_view storedLine, std::string_view prefix, std::string_view answer);

// Writes the three lines, each ended by CR LF. A regular file is replaced only once the whole
// file is written, so a failed write leaves the old one in place.
ScriptWriteResult WriteProtectedFile(const std::string& path, const EncodedFile& file);

}  // namespace corvelle
