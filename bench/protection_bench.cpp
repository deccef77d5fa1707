// Protected files against plain scripts of the same text, measured side by side in one run.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "bench/bench_support.h"
#include "editor/script_file.h"
#include "platform/text_codec.h"
#include "protection/cipher.h"
#include "protection/protected_file.h"

using namespace corvelle;
using namespace corvelle::bench;

namespace {

// About 10 MB of script lines within the enciphering range.
std::string TenMegabyteScript() {
    std::string text;
    for (int i = 0; text.size() < 10'000'000; ++i) {
        if (i > 0) text += "\r\n";
        text += "ECHO.Line " + std::to_string(100000 + i) + " of a long protected script, \xA3 ok";
    }
    return text;
}

void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

// The cipher alone, and the protected file write and read against the plain ones.
void BenchFiles(const std::string& text, const std::string& folder) {
    const double cipher = BestOf(5, [&] {
        return Time([&] {
            const EncipherResult enciphered = EncryptText(text);
            if (DecryptText(enciphered.text).text.size() != text.size()) Fail("cipher lost text");
        });
    });
    std::printf("cipher: encipher and decipher %.1f MB in %.1f ms (%.0f MB/s each way)\n",
                static_cast<double>(text.size()) / 1e6, cipher * 1e3,
                2 * static_cast<double>(text.size()) / 1e6 / cipher);

    const std::string plainPath = folder + "/plain.qvx";
    const std::string protectedPath = folder + "/protected.qCP";
    double plain = 1e300, secured = 1e300;
    // Taking turns at going first, so that neither always meets a warmer disk cache.
    for (int round = 0; round < 8; ++round) {
        const auto plainRound = [&] {
            plain = std::min(plain, Time([&] {
                                 if (!WriteScriptFile(plainPath, text).ok)
                                     Fail("plain write failed");
                                 if (ReadScriptFile(plainPath).text.size() != text.size())
                                     Fail("plain read");
                             }));
        };
        const auto protectedRound = [&] {
            secured =
                std::min(secured, Time([&] {
                             const EncodedFile encoded = EncodeProtectedFile({"edit", "run", text});
                             if (!WriteProtectedFile(protectedPath, encoded).ok)
                                 Fail("protected write");
                             if (ReadProtectedFile(protectedPath).file.text.size() != text.size()) {
                                 Fail("protected read");
                             }
                         }));
        };
        if (round % 2 == 0) plainRound();
        protectedRound();
        if (round % 2 == 1) plainRound();
    }
    Report("protected file write+read of 10 MB vs plain write+read", secured, plain, 3.0);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string text = TenMegabyteScript();
    const std::string only = argc > 1 ? argv[1] : "";
    if (only.empty() || only == "files") BenchFiles(text, FromQString(dir.path()));
    return 0;
}
