// Windows-1252 text: bytes to Qt's text and back give the same bytes.

#include <cstdint>
#include <string>

#include "platform/text_codec.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvelle;
    const std::string_view bytes = fuzz::Bytes(data, size);
    const QString text = ToQString(bytes);
    FUZZ_CHECK(text.size() == static_cast<qsizetype>(size));  // one character per byte
    FUZZ_CHECK(FromQString(text) == bytes);
    // Appending in pieces gives the same as converting at once.
    std::string pieces = "x";
    const qsizetype half = text.size() / 2;
    AppendFromQString(pieces, QStringView(text).left(half));
    AppendFromQString(pieces, QStringView(text).mid(half));
    FUZZ_CHECK(pieces == "x" + std::string(bytes));
    return 0;
}
