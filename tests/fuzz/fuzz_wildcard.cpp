// The wildcard matcher against a plain recursive reference: the input holds a pattern and a
// name, separated by the first zero byte.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/qt_system_services.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// * matches any run of characters, ? any one character, everything else itself. matches[i][j]
// says whether the first i characters of the name match the first j of the pattern.
bool Reference(std::u16string_view name, std::u16string_view pattern) {
    std::vector<std::vector<bool>> matches(name.size() + 1,
                                           std::vector<bool>(pattern.size() + 1, false));
    matches[0][0] = true;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        for (std::size_t j = 1; j <= pattern.size(); ++j) {
            const char16_t p = pattern[j - 1];
            if (p == u'*') {
                matches[i][j] = matches[i][j - 1] || (i > 0 && matches[i - 1][j]);
            } else if (i > 0) {
                matches[i][j] = matches[i - 1][j - 1] && (p == u'?' || p == name[i - 1]);
            }
        }
    }
    return matches[name.size()][pattern.size()];
}

std::u16string_view View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The reference takes time in proportion to the name times the pattern.
    if (size > 4096) return 0;
    const std::string_view input = corvelle::fuzz::Bytes(data, size);
    const std::size_t zero = input.find('\0');
    const std::string_view pattern = input.substr(0, zero);
    const std::string_view name = zero == std::string_view::npos ? "" : input.substr(zero + 1);
    const QString qPattern = QString::fromLatin1(pattern.data(), pattern.size());
    const QString qName = QString::fromLatin1(name.data(), name.size());
    FUZZ_CHECK(corvelle::MatchesWildcard(qName, qPattern) ==
               Reference(View(qName), View(qPattern)));
    return 0;
}
