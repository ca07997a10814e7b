#include "platform/rtl/AnsiString.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/rtl/EConvertError.h"

using ::testing::AllOf;
using ::testing::HasSubstr;

namespace {

bool IsHole(int byte) { return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D; }

TEST(AnsiString, EveryDefinedByteRoundTripsThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        if (!IsHole(b)) all += static_cast<char>(b);
    const std::string utf8 = AnsiToUtf8(all);
    EXPECT_EQ(Utf8ToAnsi(utf8), all);
    // The NUL at the start survives, and bytes 0xA0..0xFF became two bytes each.
    EXPECT_EQ(utf8[0], '\0');
    EXPECT_EQ(AnsiToUtf8("\xA0\xFF"), "\u00A0\u00FF");
}

TEST(AnsiString, CharactersOfTheSystemsTexts) {
    struct Case {
        const char* utf8;
        const char* ansi;
    };
    const Case cases[] = {
        {"Não", "N\xE3o"},
        {"cotação", "cota\xE7\xE3o"},
        {"€ 1,50", "\x80 1,50"},
        {"“aspas”", "\x93" "aspas\x94"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
        EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8) << c.utf8;
    }
    EXPECT_EQ("Não"_ansi, "N\xE3o");
}

TEST(AnsiString, UnconvertibleTextsNameTheByteAndItsOffset) {
    struct Case {
        std::string utf8;
        const char* byte;
        const char* offset;
        const char* what;
    };
    const Case cases[] = {
        {"ab\xFF" "c", "0xFF", "2", "UTF-8"},           // never valid in UTF-8
        {"a\xC3(", "0xC3", "1", "UTF-8"},               // lead byte followed by a non-continuation
        {"ok\xC3", "0xC3", "2", "incompleta"},         // text ends inside a sequence
        {"x中y", "0xE4", "1", "U+4E2D"},               // valid, but 1252 has no such character
        {"\xC0\xAF", "0xC0", "0", "UTF-8"},             // overlong form of '/'
    };
    for (const Case& c : cases) {
        try {
            Utf8ToAnsi(c.utf8);
            ADD_FAILURE() << "no error for " << c.byte;
        } catch (const EConvertError& e) {
            EXPECT_THAT(e.Message(), AllOf(HasSubstr(c.byte), HasSubstr(std::string("posição"_ansi) + " " + c.offset),
                                           HasSubstr(c.what)));
        }
    }
}

TEST(AnsiString, TheFiveUndefinedBytesOf1252AreErrors) {
    for (const char* hole : {"\x81", "\x8D", "\x8F", "\x90", "\x9D"}) {
        const std::string text = std::string("abc") + hole;
        try {
            AnsiToUtf8(text);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            char expected[8];
            std::snprintf(expected, sizeof expected, "0x%02X", static_cast<unsigned char>(hole[0]));
            EXPECT_THAT(e.Message(), AllOf(HasSubstr(expected), HasSubstr("3")));
        }
    }
}

TEST(AnsiString, ConversionErrorsAreExceptionsOfThePlatform) {
    EXPECT_THROW(Utf8ToAnsi("\xFF"), Exception);
}

}  // namespace
