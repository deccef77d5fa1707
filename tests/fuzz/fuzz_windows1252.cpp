// The program's text conversions: Windows-1252 bytes to UTF-8 and back give the same bytes, as
// Qt's converter reads them; UTF-8 to Qt's text and back gives the same bytes.

#include <QStringDecoder>
#include <cstdint>
#include <string>

#include "engine/script_encoding.h"
#include "platform/text_codec.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvelle;
    const std::string_view bytes = fuzz::Bytes(data, size);
    const std::string utf8 = Windows1252ToUtf8(bytes);
    FUZZ_CHECK(IsUtf8(utf8));
    std::string back;
    FUZZ_CHECK(Utf8ToWindows1252(utf8, back) && back == bytes);
    QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(size)));
    FUZZ_CHECK(ToQString(utf8) == text);
    FUZZ_CHECK(FromQString(text) == utf8);
    // Appending in pieces gives the same as converting at once.
    std::string pieces = "x";
    const qsizetype half = text.size() / 2;
    AppendFromQString(pieces, QStringView(text).left(half));
    AppendFromQString(pieces, QStringView(text).mid(half));
    FUZZ_CHECK(pieces == "x" + utf8);
    // The bytes read as UTF-8 when they are UTF-8: Qt's text gives them back.
    if (IsUtf8(bytes)) FUZZ_CHECK(FromQString(ToQString(bytes)) == bytes);
    return 0;
}
