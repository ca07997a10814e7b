#include "host/common/TamFixoR.h"

#include <gtest/gtest.h>

namespace {

TEST(TamFixoR, RightAlignsAndNeverCutsALongerText) {
    struct Case {
        const char* text;
        int width;
        const char* expected;
    } const cases[] = {
        {"5,000", 10, "     5,000"},
        {"", 3, "   "},
        {"1234567,892", 11, "1234567,892"},            // exact
        {"123456789012,345", 10, "123456789012,345"},  // longer: every digit kept
        {"  1,5", 6, "   1,5"},  // blanks of the text itself count as characters
        {"abc", 0, "abc"},
        {"abc", -4, "abc"},
        {"D\xF3lar", 30, "                         D\xF3lar"},  // 1252 bytes are one character each
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TamFixoR(c.text, c.width), c.expected) << '"' << c.text << "\" width " << c.width;
    }
}

}  // namespace
