/*
 * Checks that text up to the limit comes back unchanged, while longer text is cut to its start,
 * followed by an ellipsis and the length of the whole text.
 */
#include "platform/rtl/QuotedSlice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QuotedSlice, ALongTextIsQuotedByItsStartAndItsLength) {
    struct Case {
        const char* why;
        std::string in;
        std::string out;
    };
    const std::string eighty(80, 'A');
    // The ellipsis is the single byte \x85, as in Windows-1252; the space after it also ends the
    // hex escape.
    const Case cases[] = {
        {"short", "EURO", "EURO"},
        {"empty", "", ""},
        {"at the limit", eighty, eighty},
        {"one past it", eighty + "B", eighty + "\x85 (81 caracteres)"},
        {"far past it", std::string(1'000'000, 'A'), eighty + "\x85 (1000000 caracteres)"},
    };
    for (const Case& c : cases) EXPECT_EQ(QuotedSlice(c.in), c.out) << c.why;
}

// Characters, not bytes: a cut never splits one, and the length counts them.
TEST(QuotedSlice, InUtf8ItCountsAndCutsCharacters) {
    struct Case {
        const char* why;
        std::string in;
        std::size_t limit;
        std::string out;
    };
    // 160 bytes but 80 characters, so a count of bytes would cut it.
    std::string accents;
    for (int i = 0; i < 80; ++i) accents += "é";
    // "ç" and 100 x are 101 characters in 102 bytes; the 80 kept are "ç" and 79 x, 81 bytes.
    const Case cases[] = {
        {"80 two-byte characters are short", accents, QuotedSliceLimit, accents},
        {"the 81st is cut", accents + "€", QuotedSliceLimit, accents + "… (81 caracteres)"},
        {"ASCII after accents", "ç" + std::string(100, 'x'), QuotedSliceLimit,
         "ç" + std::string(79, 'x') + "… (101 caracteres)"},
        {"a limit of its own", "ABCDEF", 3, "ABC… (6 caracteres)"},
    };
    for (const Case& c : cases) EXPECT_EQ(QuotedSliceUtf8(c.in, c.limit), c.out) << c.why;
}

}  // namespace
