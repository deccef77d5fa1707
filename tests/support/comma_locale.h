#pragma once

namespace corvelle::testing {

// A German locale, whose decimal point is a comma, made with localedef into a temporary folder
// when the machine has none; the same for the whole test program.
inline constexpr const char* kCommaLocale = "de_DE.UTF-8";

// While alive, the C library reads and writes numbers as in `name` ("C" or kCommaLocale), as
// after a QApplication started in that locale. Fails the current test when the locale cannot
// be had.
class ScopedNumericLocale {
public:
    explicit ScopedNumericLocale(const char* name);
    ~ScopedNumericLocale();
    ScopedNumericLocale(const ScopedNumericLocale&) = delete;
    ScopedNumericLocale& operator=(const ScopedNumericLocale&) = delete;

private:
    char* outer_;
};

// The locales a number table is run under.
inline constexpr const char* kNumberLocales[] = {"C", kCommaLocale};

}  // namespace corvelle::testing
