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

// Makes the locale once, when the system cannot give it.
bool EnsureCommaLocale() {
    static const bool available = [] {
        if (std::setlocale(LC_NUMERIC, kCommaLocale) != nullptr) return true;
        static QTemporaryDir folder;
        if (!folder.isValid()) return false;
        const int result = QProcess::execute(
            "localedef", {"-i", "de_DE", "-f", "UTF-8", folder.filePath(kCommaLocale)});
        if (result != 0) return false;
        ::setenv("LOCPATH", folder.path().toLocal8Bit().constData(), 1);
        return std::setlocale(LC_NUMERIC, kCommaLocale) != nullptr;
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
