/*
 * Checks how argument text becomes numbers and colours, is split at a comma and is put in upper
 * case. The number and colour tables are walked once for each entry of kNumberLocales while a
 * ScopedNumericLocale is held, so a reader that took its decimal point from the C library would
 * fail there. Those passes prove something only while the comma locale takes hold, which a
 * separate test confirms with strtod.
 */
#include "engine/argument_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/windows1252_text.h"
#include "tests/support/comma_locale.h"

namespace corvelle {
namespace {

// Each number table runs in the C locale and in one whose decimal point is a comma, as the program
// does for a user whose locale is German.
TEST(LeadingNumber, ReadsLikeTheClassicReaderInEveryLocale) {
    // Blanks, tabs and line feeds are skipped even between digits, so " 1 2 " gives 12, and
    // reading stops where the number cannot go on, so "1.2.3" gives 1.2. &HFFFF is -1 because
    // sixteen bits are taken as signed, while &H10000 no longer fits them and stays 65536.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},          {"abc", 0},         {"12", 12},         {" 1 2 ", 12},
        {"\t3\n4", 34},   {"2.5", 2.5},       {"-1", -1},         {"+7", 7},
        {".5", 0.5},      {"1.2.3", 1.2},     {"3 apples", 3},    {"1e3", 1000},
        {"1D2", 100},     {"1e", 1},          {"1e+", 1},         {"-", 0},
        {"+-3", 0},       {"&HFF", 255},      {"&hff", 255},      {"&O17", 15},
        {"&HFFFF", -1},   {"&H10000", 65536}, {"&", 0},           {"2,5", 2},
        {"5,0", 5},       {"12.5", 12.5},     {"-.5", -0.5},      {"+1.5e1", 15},
        {"3.5D-1", 0.35}, {"1e-400", 0},      {"0.000001", 1e-6},
    };
    for (const char* locale : testing::kNumberLocales) {
        const testing::ScopedNumericLocale numbers(locale);
        for (const auto& c : cases) {
            EXPECT_DOUBLE_EQ(ReadLeadingNumber(c.text), c.value)
                << "text: " << c.text << " in " << locale;
        }
        EXPECT_EQ(ReadLeadingNumber("1e999"), HUGE_VAL) << locale;
        EXPECT_EQ(ReadLeadingNumber("-1e999"), -HUGE_VAL) << locale;
    }
}

// The fixture really switches: the C library's own reader stops at the point there.
TEST(LeadingNumber, TheCommaLocaleIsInForceInTheTables) {
    const testing::ScopedNumericLocale numbers(testing::kCommaLocale);
    EXPECT_EQ(std::strtod("2.5", nullptr), 2.0);
}

// The entire text must be one number, but not an integer: 2.7 passes. Blanks between digits, which
// ReadLeadingNumber skips, are refused here, and so is an overflow, which it turns into infinity.
void ExpectWholeNumbers() {
    EXPECT_EQ(ReadWholeNumber(" 2.7 "), 2.7);
    EXPECT_EQ(ReadWholeNumber("-5"), -5);
    EXPECT_EQ(ReadWholeNumber("&H10"), 16);
    EXPECT_EQ(ReadWholeNumber("1e2"), 100);
    EXPECT_FALSE(ReadWholeNumber(""));
    EXPECT_FALSE(ReadWholeNumber("   "));
    EXPECT_FALSE(ReadWholeNumber("ten"));
    EXPECT_FALSE(ReadWholeNumber("3 4"));
    EXPECT_FALSE(ReadWholeNumber("3x"));
    EXPECT_FALSE(ReadWholeNumber("1e999"));
    EXPECT_FALSE(ReadWholeNumber("2,5"));
}

TEST(WholeNumber, AcceptsOnlyANumberWithBlanksAroundInEveryLocale) {
    for (const char* locale : testing::kNumberLocales) {
        const testing::ScopedNumericLocale numbers(locale);
        ExpectWholeNumbers();
    }
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(1.4), 1);
    EXPECT_EQ(RoundHalfEven(1.6), 2);
    EXPECT_EQ(RoundHalfEven(-0.5), 0);
}

TEST(Arguments, SplitAtTheFirstCommaOnly) {
    EXPECT_EQ(FirstArgument("a,b,c"), "a");
    EXPECT_EQ(SecondArgument("a,b,c"), "b,c");
    EXPECT_EQ(FirstArgument("abc"), "abc");
    EXPECT_EQ(SecondArgument("abc"), "");
    EXPECT_EQ(FirstArgument(",b"), "");
    EXPECT_EQ(SecondArgument("a, b"), " b");
}

TEST(ColourArgument, ReadsThreeFieldsAtFixedPlacesInEveryLocale) {
    // Fields start at bytes 0, 4 and 8 and are three bytes long, whatever stands between them.
    // "1.5.2.5.3.5" thus holds 1.5, 2.5 and 3.5, which round half to even to 2, 2 and 4. Fields
    // above 255 are capped, and missing ones count as 0.
    const struct {
        const char* argument;
        ColourValue value;
        bool negative;
    } cases[] = {
        {"255.000.128", 255 + 65536 * 128, false},
        {"0,255,0", 0 + 256 * 5, false},  // the green field is "5,0"
        {"999.999.999", 0xFFFFFF, false},
        {"", 0, false},
        {"255", 255, false},
        {"-05.000.000", 0, true},
        {"002.5  .000", 2 + 256 * 5, false},
        {"1.5.2.5.3.5", 2 + 256 * 2 + 65536 * 4, false},
        {"3.5.4.5.9.9", 4 + 256 * 4 + 65536 * 10, false},
    };
    for (const char* locale : testing::kNumberLocales) {
        const testing::ScopedNumericLocale numbers(locale);
        for (const auto& c : cases) {
            const ColourArgument colour = ReadColourArgument(c.argument);
            EXPECT_EQ(colour.negative, c.negative) << c.argument << " in " << locale;
            // With a negative field only the flag is checked, so the 0 in that row promises
            // nothing about the value.
            if (!c.negative) {
                EXPECT_EQ(colour.value, c.value) << c.argument << " in " << locale;
            }
        }
    }
}

TEST(UpperCase1252, CoversAccentedLetters) {
    EXPECT_EQ(UpperCase1252("echo."), "ECHO.");
    // FF goes to 9F and 9A to 8A, so no single offset serves all letters; F7 has no other case and
    // stays.
    EXPECT_EQ(UpperCase1252("\xE9\xF7\xFF\x9A"), "\xC9\xF7\x9F\x8A");
    EXPECT_TRUE(EndsWithUpper("script.qcp", ".QCP"));
    // A text shorter than the ending must give false.
    EXPECT_FALSE(EndsWithUpper("cp", ".QCP"));
}

}  // namespace
}  // namespace corvelle
