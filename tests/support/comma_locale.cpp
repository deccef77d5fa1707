#include "tests/support/comma_locale.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace corvelle::testing {

namespace {

bool UseLocaleFolder(const QString& folder) {
    ::setenv("LOCPATH", folder.toLocal8Bit().constData(), 1);
    return std::setlocale(LC_NUMERIC, kCommaLocale) != nullptr;
}

// Takes the locale from the system, else from the folder the test run made it in once (the
// comma_locale CTest fixture), else makes it here, for a test program started by hand.
bool EnsureCommaLocale() {
    static const bool available = [] {
        if (std::setlocale(LC_NUMERIC, kCommaLocale) != nullptr) return true;
        const QString made = qEnvironmentVariable("CORVELLE_COMMA_LOCPATH");
        if (!made.isEmpty() && UseLocaleFolder(made)) return true;
        ::unsetenv("LOCPATH");
        static QTemporaryDir folder;
        if (!folder.isValid()) return false;
        const int result = QProcess::execute(
            "localedef", {"-i", "de_DE", "-f", "UTF-8", folder.filePath(kCommaLocale)});
        return result == 0 && UseLocaleFolder(folder.path());
    }();
    return available;
}

}  // namespace

ScopedNumericLocale::ScopedNumericLocale(const char* name)
    : outer_(::strdup(std::setlocale(LC_NUMERIC, nullptr))) {
    if (std::strcmp(name, "C") != 0 && !EnsureCommaLocale()) {
        ADD_FAILURE() << "no locale " << name;
        return;
    }
    EXPECT_NE(std::setlocale(LC_NUMERIC, name), nullptr) << name;
}

ScopedNumericLocale::~ScopedNumericLocale() {
    std::setlocale(LC_NUMERIC, outer_);
    std::free(outer_);
}

}  // namespace corvelle::testing
