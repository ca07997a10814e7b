/*
 * Checks the conversions between numbers and text, then the helpers for trimming, copying, upper
 * case and numbered arguments. The number tests share a fixture that starts each one with a
 * decimal comma and a thousand point, because the conversions read those process-wide settings at
 * the time of the call. Most tests are tables of input and expected result run through one loop,
 * so a new case is usually one more row. Accented results are written as bytes, since the texts
 * are mostly in code page 1252 and not in UTF-8.
 */
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl/EConvertError.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/support/FormatSettingsGuard.h"

namespace {

// Every test here sets the separators it depends on and puts the process's back afterwards.
class SysUtils : public ::testing::Test {
protected:
    void SetUp() override {
        DecimalSeparator = ',';
        ThousandSeparator = '.';
    }

private:
    // Being a member, it is built before SetUp changes the separators and destroyed with the
    // fixture, even when a test fails.
    FormatSettingsGuard m_settings;
};

// The precision counts significant digits. The digits are decimals for ffFixed and ffNumber, but
// the least number of exponent digits for ffExponent: 2 gives E+03 and 0 gives E-3.
struct FormatCase {
    double value;
    TFloatFormat format;
    int precision, digits;
    const char* expected;
};

// The value is rounded twice, first to the significant digits and then to the decimals.
// 123456789012345.6 has 15 integer digits, so the first rounding gives 123456789012346 and the
// decimals can only be zeros. 1234.5 at precision 3 has one integer digit too many, so the result
// turns to 1,23E3.
TEST_F(SysUtils, TheRateFormatRoundsTheDecimalTextHalfAwayFromZero) {
    const FormatCase cases[] = {
        {0.0, ffFixed, 15, 3, "0,000"},
        {-0.0, ffFixed, 15, 3, "0,000"},
        {6.25, ffFixed, 15, 3, "6,250"},
        {5.1234, ffFixed, 15, 3, "5,123"},
        {5.55555, ffFixed, 15, 3, "5,556"},
        {4.0, ffFixed, 15, 3, "4,000"},
        // Halves whose binary value lies just below the half: the 15-digit text is an exact
        // half and rounds up. A plain printf("%.3f") gives 1234567,891 and 2,000 here.
        {1234567.8915, ffFixed, 15, 3, "1234567,892"},
        {2.0005, ffFixed, 15, 3, "2,001"},
        {1.0005, ffFixed, 15, 3, "1,001"},
        {0.0005, ffFixed, 15, 3, "0,001"},
        {1.005, ffFixed, 15, 2, "1,01"},
        {0.0004999, ffFixed, 15, 3, "0,000"},
        {0.0001, ffFixed, 15, 3, "0,000"},
        // Negative halves go away from zero; what rounds to zero carries no sign.
        {-2.0005, ffFixed, 15, 3, "-2,001"},
        {-0.0005, ffFixed, 15, 3, "-0,001"},
        {-0.0001, ffFixed, 15, 3, "0,000"},
        {-2.5, ffFixed, 15, 0, "-3"},
        {2.5, ffFixed, 15, 0, "3"},
        // Carries that run into the integer part.
        {0.9995, ffFixed, 15, 3, "1,000"},
        {999.9995, ffFixed, 15, 3, "1000,000"},
        // The first rounding, to the significant digits.
        {123456789012.3456, ffFixed, 15, 3, "123456789012,346"},
        {123456789012345.6, ffFixed, 15, 3, "123456789012346,000"},
        {5.1236, ffFixed, 4, 3, "5,124"},
        {123.456, ffFixed, 5, 2, "123,46"},
        {1.0, ffFixed, 40, 2, "1,00"},  // precision beyond 15 is 15
        // Integer parts longer than the precision are not padded with invented zeros.
        {1e15, ffFixed, 15, 3, "1E15"},
        {-1e15, ffFixed, 15, 3, "-1E15"},
        {1.5e20, ffFixed, 15, 3, "1,5E20"},
        {1234.5, ffFixed, 3, 3, "1,23E3"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.expected)
            << c.value << " (" << c.precision << ", " << c.digits << ")";
}

TEST_F(SysUtils, OtherFormats) {
    const double inf = std::numeric_limits<double>::infinity();
    const FormatCase cases[] = {
        {1234567.891, ffNumber, 15, 2, "1.234.567,89"},
        {-1234.5, ffNumber, 15, 2, "-1.234,50"},
        {123.0, ffNumber, 15, 2, "123,00"},
        {0.1, ffGeneral, 15, 0, "0,1"},
        {100.0, ffGeneral, 15, 0, "100"},
        {123456.789, ffGeneral, 15, 0, "123456,789"},
        {0.00001, ffGeneral, 15, 0, "0,00001"},
        {1e-7, ffGeneral, 15, 0, "1E-7"},
        {1e20, ffGeneral, 15, 0, "1E20"},
        {0.1 + 0.2, ffGeneral, 15, 0, "0,3"},
        {1234.5, ffExponent, 5, 2, "1,2345E+03"},
        {0.00123, ffExponent, 3, 0, "1,23E-3"},
        {std::nan(""), ffFixed, 15, 3, "NAN"},
        {inf, ffFixed, 15, 3, "INF"},
        {-inf, ffGeneral, 15, 0, "-INF"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.expected) << c.value;
    EXPECT_EQ(FloatToStr(6.25), "6,25");
}

TEST_F(SysUtils, FormatsFollowTheSeparatorSetByTheProgram) {
    DecimalSeparator = '.';
    ThousandSeparator = ',';
    EXPECT_EQ(FloatToStrF(1234567.8915, ffFixed, 15, 3), "1234567.892");
    EXPECT_EQ(FloatToStrF(1234567.8915, ffNumber, 15, 3), "1,234,567.892");
}

// Digits may be missing on one side of the separator, and blanks around the number, line ends
// included, are skipped.
TEST_F(SysUtils, StrToFloatReadsTheCurrentSeparator) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"12,", 12.0},        {",5", 0.5},       {"1,5", 1.5},    {"-3,25", -3.25},
        {"+7", 7.0},          {"0", 0.0},        {"007,50", 7.5}, {" 42 ", 42.0},
        {"\t1,25\r\n", 1.25}, {"1,5E3", 1500.0}, {"2e-2", 0.02},  {"1234567,892", 1234567.892},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(StrToFloat(c.text), c.value) << c.text;
        // No case has the value -1, so a call that returned true without storing its result would
        // show.
        double v = -1;
        EXPECT_TRUE(TryStrToFloat(c.text, v)) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

// The thousand separator is not accepted on input, so both "1.5" and "1.000,5" fail here. "1e999"
// is well formed but beyond the range of a double, and it is an error rather than infinity.
TEST_F(SysUtils, TextsThatAreNotNumbersAreErrorsQuotingThem) {
    for (const char* text : {"", "abc", "1,2,3", "1.5", ",", "-", "+,", "1,5x", "1 5", "1e",
                             "1.000,5", "1e999", "--1"}) {
        try {
            StrToFloat(text);
            ADD_FAILURE() << "read '" << text << "'";
        } catch (const EConvertError& e) {
            // The accents are single 1252 bytes: \xE3 is "ã", \xE9 is "é" and \xE1 is "á".
            EXPECT_EQ(e.Message(),
                      "'" + std::string(text) + "' n\xE3o \xE9 um valor num\xE9rico v\xE1lido");
        }
        double v = 99;
        EXPECT_FALSE(TryStrToFloat(text, v)) << text;
        EXPECT_EQ(v, 99) << "a failed read left its mark: " << text;
    }
    // With the separators' roles changed, the text refused above is read and the one with a comma
    // is refused.
    DecimalSeparator = '.';
    EXPECT_DOUBLE_EQ(StrToFloat("1.5"), 1.5);
    EXPECT_THROW(StrToFloat("1,5"), EConvertError);
}

TEST_F(SysUtils, Integers) {
    struct Case {
        const char* text;
        std::int64_t value;
    };
    // Both "$" and "0x" introduce hexadecimal, and the last two rows are the ends of the 64-bit
    // range.
    const Case cases[] = {
        {"42", 42},
        {" -7 ", -7},
        {"+3", 3},
        {"$FF", 255},
        {"0x10", 16},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
    };
    for (const Case& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    // One past the largest value is an error and does not wrap round; a sign or a prefix without
    // digits is no number.
    for (const char* text : {"", "9223372036854775808", "12a", "1,0", "$", "-", "0x"})
        EXPECT_THROW(StrToInt(text), EConvertError) << text;
    try {
        // The loop above already requires this text to throw, so only the message is checked here.
        StrToInt("12a");
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'12a' n\xE3o \xE9 um valor inteiro v\xE1lido");
    }
    // Written as a subtraction because 9223372036854775808 does not fit a signed 64-bit literal.
    EXPECT_EQ(IntToStr(-9223372036854775807 - 1), "-9223372036854775808");

    // At least the digits asked for, never fewer than the value needs; upper case.
    struct HexCase {
        std::uint64_t value;
        int digits;
        const char* expected;
    };
    const HexCase hexCases[] = {{0x0A, 2, "0A"},
                                {0x1F600, 4, "1F600"},
                                {0, 0, "0"},
                                {0xDEADBEEF, 8, "DEADBEEF"},
                                {std::numeric_limits<std::uint64_t>::max(), 1, "FFFFFFFFFFFFFFFF"}};
    for (const HexCase& c : hexCases)
        EXPECT_EQ(IntToHex(c.value, c.digits), c.expected) << c.value << "," << c.digits;
}

TEST(Texts, TrimCopyUpperCase) {
    EXPECT_EQ(Trim("  a b \t\n"), "a b");
    // The length is given because the leading NUL would end a C string at once. Of the five bytes
    // only the x is above 32, so it alone remains.
    EXPECT_EQ(Trim(std::string("\0\x01x \x20", 5)), "x");
    EXPECT_EQ(Trim(" \t "), "");
    EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0");  // a no-break space is a character above 32

    struct Case {
        int index, count;
        const char* expected;
    };
    // Positions count from 1. An index below 1 is taken as 1 without shortening the count, so -1
    // with 2 still gives "ab"; a count past the end stops there, and a negative one gives nothing.
    const Case cases[] = {{2, 3, "bcd"}, {1, 100, "abcdef"}, {0, 2, "ab"}, {-1, 2, "ab"},
                          {6, 1, "f"},   {7, 1, ""},         {3, 0, ""},   {3, -1, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(Copy("abcdef", c.index, c.count), c.expected) << c.index << "," << c.count;
    EXPECT_EQ(Copy("", 1, 1), "");

    // Only the ASCII letters change; the accented bytes \xE7 and \xE3 stay in lower case.
    EXPECT_EQ(UpperCase("a\xE7\xE3o abc"), "A\xE7\xE3O ABC");
}

TEST(Texts, ArgumentsReplaceTheirNumbersOnce) {
    struct Case {
        const char* pattern;
        TMissingArgument missing;
        const char* expected;
    };
    // "%2" in the first argument must not be filled again; "%0", a lone "%" and a trailing "%"
    // are no numbers; a number past the arguments is dropped or kept as asked.
    const Case cases[] = {{"%2 e %1", TMissingArgument::Drop, "b e %2"},
                          {"100% %0 %", TMissingArgument::Drop, "100% %0 %"},
                          {"[%3]", TMissingArgument::Drop, "[]"},
                          {"[%3]", TMissingArgument::Keep, "[%3]"},
                          {"%1%1", TMissingArgument::Keep, "%2%2"}};
    // For "%2 e %1" the result is "b e %2": the inserted "%2" is not scanned again.
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceArguments(c.pattern, {"%2", "b"}, c.missing), c.expected) << c.pattern;
}

// A lone \xE7 is not valid UTF-8 either, yet it passes as an argument, while \xFF in the template
// throws.
TEST(Texts, FormatTextConvertsOnlyTheTemplate) {
    // The template's "ã" becomes 1252's single byte; the 1252 argument goes in untouched.
    EXPECT_EQ(FormatText("não: %1", {"\xE7"}), "n\xE3o: \xE7");
    EXPECT_EQ(FormatText("sem argumentos"), "sem argumentos");
    EXPECT_THROW(FormatText("\xFF %1", {"x"}), EConvertError);
}

TEST(Texts, FormatUtf8ConvertsNothingAndShowsAMissingArgument) {
    // For a terminal: the template's "ã" and the argument's "ç" stay UTF-8; "%2" stays a gap.
    EXPECT_EQ(FormatUtf8("não: %1 %2", {"\xC3\xA7"}), "n\xC3\xA3o: \xC3\xA7 %2");
}

}  // namespace
