/*
 * Runs a table of texts through TerminalText, which makes control characters visible as escapes,
 * leaves other text alone and keeps the controls listed in its second argument.
 */
#include "platform/rtl/TerminalText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* why;
    // A std::string, because one case holds a NUL.
    std::string in;
    const char* keep;
    const char* out;
};

TEST(TerminalText, EscapesWhatATerminalWouldActOnAndNothingElse) {
    const Case cases[] = {
        {"a colour change", "EURO\x1b[31m", "", "EURO\\x1B[31m"},
        {"the bell and a NUL", std::string("A\aB\0C", 5), "", "A\\x07B\\x00C"},
        {"DEL", "A\x7f", "", "A\\x7F"},
        {"a window title (OSC) in C1 form",
         "\xc2\x9d"
         "0;x\xc2\x9c",
         "", "\\u009D0;x\\u009C"},
        {"line breaks hide or split a line", "A\r\nB", "", "A\\x0D\\x0AB"},
        {"kept where asked", "A\tB\r\nC\x1b", "\t\r\n", "A\tB\r\nC\\x1B"},
        // Accents are two bytes from 0xC2 up too: only U+0080..U+009F is C1.
        {"accents and the euro pass", "CAFÉ £ © € Ã", "", "CAFÉ £ © € Ã"},
        {"a backslash passes", "C:\\x1B", "", "C:\\x1B"},
        {"a C2 lead at the end passes", "A\xc2", "", "A\xc2"},
    };
    for (const Case& c : cases) EXPECT_EQ(TerminalText(c.in, c.keep), c.out) << c.why;
}

}  // namespace
