// DecryptText on arbitrary bytes: the result is never longer than the input, holds no "#",
// and where nothing was dropped, enciphering it again gives back the input up to the cut.

#include <cstdint>
#include <string>

#include "protection/cipher.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvelle;
    const std::string_view input = fuzz::Bytes(data, size);
    const DecipherResult plain = DecryptText(input);
    FUZZ_CHECK(plain.text.size() + plain.dropped <= input.size());
    FUZZ_CHECK(plain.text.find('#') == std::string::npos);
    if (plain.dropped == 0) {
        const EncipherResult again = EncryptText(plain.text);
        FUZZ_CHECK(again.ok());
        FUZZ_CHECK(input.substr(0, again.text.size()) == again.text);
    }
    return 0;
}
