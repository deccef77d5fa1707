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

// Reads and deciphers a protected file. Paths are Windows-1252 bytes.
ProtectedReadResult ReadProtectedFile(const std::string& path,
                                      const CipherKey& key = BuiltInCipherKey());

// Writes the three lines, each ended by CR LF. A regular file is replaced only once the whole
// file is written, so a failed write leaves the old one in place.
ScriptWriteResult WriteProtectedFile(const std::string& path, const EncodedFile& file);

}  // namespace corvelle
