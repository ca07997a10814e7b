#include "platform/rtl/AnsiString.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <cstdint>
#include <optional>

#include "platform/rtl/EConvertError.h"

using ::testing::AllOf;
using ::testing::HasSubstr;

namespace {

bool IsHole(int byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

#ifdef _WIN32
// The system's 1252 table, as a witness the conversions do not use: a byte's UTF-8. Unlike ours
// it passes the five undefined bytes through as C1 controls: it is asked about the others only.
std::optional<std::string> WitnessUtf8(char byte) {
    wchar_t wide[4];
    const int n = MultiByteToWideChar(1252, MB_ERR_INVALID_CHARS, &byte, 1, wide, 4);
    if (n <= 0) return std::nullopt;
    char out[8];
    const int m = WideCharToMultiByte(CP_UTF8, 0, wide, n, out, sizeof out, nullptr, nullptr);
    if (m <= 0) return std::nullopt;
    return std::string(out, static_cast<std::size_t>(m));
}
#else
// The C library's converter, as a witness the conversions do not use: a byte's UTF-8, or nothing
// when it refuses the byte.
std::optional<std::string> WitnessUtf8(char byte) {
    iconv_t cd = iconv_open("UTF-8", "CP1252");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    char in[1] = {byte};
    char out[8];
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1)) return std::nullopt;
    return std::string(out, sizeof out - outLeft);
}
#endif

std::string Utf8Of(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

TEST(AnsiString, EveryByteConvertsAsTheCLibrarysConverterSays) {
    ASSERT_TRUE(WitnessUtf8('a')) << "the C library has no 1252 converter to compare with";
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        if (IsHole(b)) {
            EXPECT_THROW(AnsiToUtf8(std::string(1, byte)), EConvertError) << b;
            continue;
        }
        const std::optional<std::string> witness = WitnessUtf8(byte);
        ASSERT_TRUE(witness) << b;
        EXPECT_EQ(AnsiToUtf8(std::string(1, byte)), *witness) << b;
    }
}

TEST(AnsiString, ExactlyTheCharactersOf1252ConvertAndEachToItsOwnByte) {
    // Every code point but the surrogates, under Replace so that the refusals throw nothing: a
    // character converts to one byte that converts back to it, or to '?' when 1252 lacks it.
    int accepted = 0;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp == 0xD800) cp = 0xE000;
        const std::string utf8 = Utf8Of(cp);
        const AnsiString ansi = Utf8ToAnsi(utf8, TextPolicy::Replace);
        ASSERT_EQ(ansi.size(), 1u) << std::hex << static_cast<std::uint32_t>(cp);
        if (ansi == "?" && cp != '?') continue;
        ++accepted;
        ASSERT_EQ(AnsiToUtf8(ansi), utf8) << std::hex << static_cast<std::uint32_t>(cp);
    }
    EXPECT_EQ(accepted, 256 - 5);
}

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
        {"“aspas”",
         "\x93"
         "aspas\x94"},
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
        {"ab\xFF"
         "c",
         "0xFF", "2", "UTF-8"},                     // never valid in UTF-8
        {"a\xC3(", "0xC3", "1", "UTF-8"},           // lead byte followed by a non-continuation
        {"ok\xC3", "0xC3", "2", "incompleta"},      // text ends inside a sequence
        {"ok\xE4\xB8", "0xE4", "2", "incompleta"},  // ... after more than its lead byte
        {"a\xED\xA0\x80", "0xED", "1", "UTF-8"},    // a surrogate, never a character
        {"x中y", "0xE4", "1", "U+4E2D"},            // valid, but 1252 has no such character
        {"\xC0\xAF", "0xC0", "0", "UTF-8"},         // overlong form of '/'
    };
    for (const Case& c : cases) {
        try {
            Utf8ToAnsi(c.utf8);
            ADD_FAILURE() << "no error for " << c.byte;
        } catch (const EConvertError& e) {
            EXPECT_THAT(e.Message(), AllOf(HasSubstr(c.byte),
                                           HasSubstr(std::string("posição"_ansi) + " " + c.offset),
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

TEST(AnsiString, UnderReplaceWhatDoesNotMapIsOneQuestionMarkEach) {
    struct Case {
        const char* why;
        std::string utf8;
        const char* ansi;
    };
    const Case cases[] = {
        {"a character 1252 lacks", "a中b", "a?b"},
        {"one outside the basic plane", "a\U0001F600b", "a?b"},
        {"a byte that starts nothing",
         "a\xFF\x80"
         "b",
         "a?"
         "?b"},
        {"a sequence cut by another character", "a\xE4\xB8(b", "a?(b"},
        {"a text that ends inside a sequence", "\xC3\xA3\xE4\xB8", "\xE3?"},
        {"a surrogate",
         "a\xED\xA0\x80"
         "b",
         "a?"
         "?"
         "?b"},
        {"accents beside a bad byte are kept", "cota\xC3\xA7\xC3\xA3o \xFF", "cota\xE7\xE3o ?"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToAnsi(c.utf8, TextPolicy::Replace), c.ansi) << c.why;
    EXPECT_EQ(AnsiToUtf8("N\xE3o \x81\x9D.", TextPolicy::Replace), "Não ??.");
}

TEST(AnsiString, SequenceLengthsOfLeadBytes) {
    struct Case {
        unsigned char first, last;
        std::size_t length;
    };
    const Case cases[] = {
        {0x00, 0x7F, 1}, {0x80, 0xBF, 0},  // continuation bytes start nothing
        {0xC0, 0xC1, 0},                   // only overlong forms begin with them
        {0xC2, 0xDF, 2}, {0xE0, 0xEF, 3}, {0xF0, 0xF4, 4}, {0xF5, 0xFF, 0},  // beyond U+10FFFF
    };
    for (const Case& c : cases)
        for (int b = c.first; b <= c.last; ++b)
            EXPECT_EQ(Utf8SequenceLength(static_cast<unsigned char>(b)), c.length) << b;
}

// The code point of each byte is the one the conversions give, and 0 for the five holes.
TEST(AnsiString, CodePointOfEachByteIsTheConversionsOne) {
    for (int b = 1; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        if (IsHole(b)) {
            EXPECT_EQ(CodePointOf(byte), 0u) << b;
            continue;
        }
        const std::string utf8 = AnsiToUtf8(std::string(1, static_cast<char>(b)));
        const Utf8Step step = DecodeUtf8At(utf8, 0);
        ASSERT_TRUE(step.ok) << b;
        EXPECT_EQ(CodePointOf(byte), step.codePoint) << b;
    }
    EXPECT_EQ(CodePointOf(0x80), 0x20ACu);
    EXPECT_EQ(CodePointOf(0x9F), 0x0178u);
}

// The one UTF-8 codec: each scalar value at the edges of each length decodes to itself; what is
// not well-formed gives a step that a reader can refuse at, never reaching past the text.
TEST(AnsiString, Utf8CodecDecodesWhatItEncodesAndStopsAtIllFormedBytes) {
    struct Good {
        char32_t codePoint;
        std::size_t length;
    };
    const Good goods[] = {{0x00, 1},   {0x7F, 1},   {0x80, 2},    {0x7FF, 2},   {0x800, 3},
                          {0x20AC, 3}, {0xFFFF, 3}, {0x10000, 4}, {0x1F600, 4}, {0x10FFFF, 4}};
    for (const Good& g : goods) {
        std::string utf8;
        AppendUtf8(utf8, g.codePoint);
        EXPECT_EQ(utf8.size(), g.length) << static_cast<unsigned>(g.codePoint);
        const Utf8Step step = DecodeUtf8At(utf8, 0);
        EXPECT_TRUE(step.ok) << static_cast<unsigned>(g.codePoint);
        EXPECT_EQ(step.codePoint, g.codePoint);
        EXPECT_EQ(step.length, g.length);
    }
    struct Bad {
        const char* why;
        std::string bytes;
        std::size_t length;  // of the piece to step over
        bool truncated;
    };
    const Bad bads[] = {
        {"a continuation byte", "\x80", 1, false},
        {"an overlong two-byte form", "\xC0\x80", 1, false},
        {"an overlong three-byte form", "\xE0\x80\x80", 1, false},
        {"a surrogate", "\xED\xA0\x80", 1, false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 1, false},
        {"a lead past F4", "\xF5\x80\x80\x80", 1, false},
        {"a continuation missing",
         "\xE2\x82"
         "A",
         2, false},
        {"cut short by the text's end", "\xF0\x9F\x98", 3, true},
    };
    for (const Bad& b : bads) {
        SCOPED_TRACE(b.why);
        const Utf8Step step = DecodeUtf8At(b.bytes, 0);
        EXPECT_FALSE(step.ok);
        EXPECT_EQ(step.length, b.length);
        EXPECT_EQ(step.truncated, b.truncated);
    }
}

// The wide-character conversions use the same table: every defined byte goes to UTF-16 and back
// as itself, the five holes are refused, and what UTF-16 holds beyond 1252 is named.
TEST(AnsiString, Utf16ConversionsUseTheSameTable) {
    for (int b = 1; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        if (IsHole(b)) {
            EXPECT_THROW(AnsiToUtf16(byte), EConvertError) << b;
            EXPECT_EQ(AnsiToUtf16(byte, TextPolicy::Replace), u"?") << b;
            continue;
        }
        const std::u16string wide = AnsiToUtf16(byte);
        ASSERT_EQ(wide.size(), 1u) << b;
        EXPECT_EQ(std::string(1, static_cast<char>(*AnsiOfCodePoint(wide[0]))), byte) << b;
        EXPECT_EQ(Utf16ToAnsi(wide), byte) << b;
    }
    EXPECT_EQ(AnsiToUtf16("\x80 S\xE3o"), u"\u20AC S\u00E3o");

    struct Case {
        const char* why;
        std::u16string utf16;
        const char* named;  // in the message under Refuse
        const char* replaced;
    };
    const Case cases[] = {
        {"a character 1252 lacks", u"a\u4E2Db", "U+4E2D", "a?b"},
        {"a pair is one character", u"a\U0001F600b", "U+1F600", "a?b"},
        {"a high surrogate alone", std::u16string(u"a") + char16_t(0xD83D) + u"b", "0xD83D", "a?b"},
        {"a low surrogate alone", std::u16string(u"a") + char16_t(0xDE00), "0xDE00", "a?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16ToAnsi(c.utf16, TextPolicy::Replace), c.replaced) << c.why;
        try {
            Utf16ToAnsi(c.utf16);
            ADD_FAILURE() << "no error: " << c.why;
        } catch (const EConvertError& e) {
            EXPECT_THAT(e.Message(), AllOf(HasSubstr(c.named), HasSubstr("posição"_ansi + " 1")))
                << c.why;
        }
    }
}

TEST(AnsiString, ConversionErrorsAreExceptionsOfThePlatform) {
    EXPECT_THROW(Utf8ToAnsi("\xFF"), Exception);
}

}  // namespace
