// The script file reader and writer: whatever Open makes of some bytes, in whichever encoding,
// Save writes and Open reads back unchanged, through a real file.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/script_file.h"
#include "tests/fuzz/fuzz_check.h"

namespace corvelle::fuzz {
namespace {

// One file in a private folder, reused by every input and removed at exit.
struct ScratchFile {
    ScratchFile() {
        const char* tmp = std::getenv("TMPDIR");
        folder =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/corvelle-fuzz-XXXXXX";
        FUZZ_CHECK(::mkdtemp(folder.data()) != nullptr);
        path = folder + "/script.qvx";
    }
    ~ScratchFile() {
        ::unlink(path.c_str());
        ::rmdir(folder.c_str());
    }
    std::string folder, path;
};

}  // namespace
}  // namespace corvelle::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvelle;
    const std::string_view contents = fuzz::Bytes(data, size);
    std::size_t lines = 0;
    const std::string text = JoinScriptLines(contents, &lines);
    // An editor text joins its lines already: joining again changes nothing.
    FUZZ_CHECK(JoinScriptLines(text + "\r\n") == text);
    std::string inPlace(contents);
    std::size_t inPlaceLines = 0;
    JoinScriptLinesInPlace(inPlace, &inPlaceLines);
    FUZZ_CHECK(inPlace == text && inPlaceLines == lines);

    // Whatever Open makes of the bytes, Save writes in the encoding it read them in, and Open
    // reads that back unchanged.
    static const fuzz::ScratchFile scratch;
    const std::string& path = scratch.path;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(std::fwrite(contents.data(), 1, contents.size(), file) == contents.size());
    FUZZ_CHECK(std::fclose(file) == 0);
    const ScriptFileResult opened = ReadScriptFile(path);
    FUZZ_CHECK(opened.ok);
    const ScriptWriteResult written = WriteScriptFile(path, opened.text, opened.encoding);
    FUZZ_CHECK(written.ok);
    const ScriptFileResult read = ReadScriptFile(path);
    FUZZ_CHECK(read.ok);
    FUZZ_CHECK(read.text == opened.text);
    FUZZ_CHECK(read.encoding == opened.encoding);
    FUZZ_CHECK(read.lineCount == (lines == 0 ? 1 : lines));
    return 0;
}
