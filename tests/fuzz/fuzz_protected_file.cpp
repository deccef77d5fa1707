// The protected-file reader on arbitrary bytes, cut into lines as a file is read. A reading it
// calls valid carries both header prefixes, and whatever of it can be stored again is read back
// the same.

#include <cstdint>
#include <string>

#include "editor/script_file.h"
#include "protection/protected_format.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvelle;
    std::size_t lineCount = 0;
    const std::string lines = JoinScriptLines(fuzz::Bytes(data, size), &lineCount);
    const DecodedFile decoded = DecodeProtectedFile(lines, lineCount);
    if (!decoded.valid || lineCount == 0) return 0;
    FUZZ_CHECK(decoded.storedEditLine.starts_with(kEditLinePrefix));
    FUZZ_CHECK(decoded.storedRunLine.starts_with(kRunLinePrefix));

    const ProtectedContent content{StoredEditPassword(decoded), StoredRunPassword(decoded),
                                   decoded.text};
    const EncodedFile encoded = EncodeProtectedFile(content);
    if (!encoded.ok()) return 0;
    const std::string file =
        encoded.lines[0] + "\r\n" + encoded.lines[1] + "\r\n" + encoded.lines[2] + "\r\n";
    std::size_t storedLines = 0;
    const std::string stored = JoinScriptLines(file, &storedLines);
    const DecodedFile again = DecodeProtectedFile(stored, storedLines);
    FUZZ_CHECK(again.valid);
    FUZZ_CHECK(again.dropped == 0);
    FUZZ_CHECK(again.storedEditLine == decoded.storedEditLine);
    FUZZ_CHECK(again.storedRunLine == decoded.storedRunLine);
    FUZZ_CHECK(again.text == decoded.text);
    return 0;
}
