// Where text breaks into lines and where its glyphs stand: one rule on both systems. The line
// breaker on its own, then both canvas devices through it (this file is in the Linux and the
// Windows suites alike), and the columns of each glyph against one committed table.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/vcl/LineBreaker.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TCanvas.h"

namespace {

// One cell per character but a control character, which takes none.
int cells(std::string_view text, std::size_t begin, std::size_t end) {
    int width = 0;
    for (std::size_t i = begin; i < end; ++i)
        width += static_cast<unsigned char>(text[i]) >= 0x20 || text[i] == '\t';
    return width;
}

TEST(LineBreaker, BreaksAsTheWordWrappingTextOutputDoes) {
    struct Case {
        const char* what;
        const char* text;
        int width;  // in cells; 0 for none
        std::vector<const char*> lines;
    };
    const Case cases[] = {
        {"fits", "cotação do dia", 100, {"cotação do dia"}},
        {"between words, the space hanging", "cotação do dia", 10, {"cotação do", "dia"}},
        {"a word on the width exactly", "cotação do dia", 7, {"cotação", "do dia"}},
        {"spaces past the width start no line", "cotação      ", 7, {"cotação"}},
        {"nor end a wrapped text", "cotação  ", 100, {"cotação"}},
        {"unwrapped, a line keeps its spaces", "  aa  \r\nbb ", 0, {"  aa  ", "bb "}},
        {"the spaces of a break start no line", "aa   bb", 3, {"aa", "bb"}},
        {"spaces opening a paragraph stay", "  aa bb\n  cc", 5, {"  aa", "bb", "  cc"}},
        {"a word wider than the line stays whole", "cotaçãododia", 5, {"cotaçãododia"}},
        {"and stands on a line of its own", "ab cotaçãododia cd", 5, {"ab", "cotaçãododia", "cd"}},
        {"after a hyphen between letters", "dólar-peso", 8, {"dólar-", "peso"}},
        {"not after a hyphen before a digit", "ab-5,00", 5, {"ab-5,00"}},
        {"not after a hyphen opening a word", "a -bc", 4, {"a", "-bc"}},
        {"a tab is a space", "aa\tbb", 3, {"aa", "bb"}},
        {"CR LF, a lone CR, a lone LF and LF CR are one break each",
         "um\r\ndois\rtrês\nquatro\n\rcinco",
         0,
         {"um", "dois", "três", "quatro", "cinco"}},
        {"CR CR LF is two", "um\r\r\ndois", 0, {"um", "", "dois"}},
        {"a break that ends the text opens no line", "um\r\n", 0, {"um"}},
        {"but one before it does", "um\r\n\r\n", 0, {"um", ""}},
        {"wrapped paragraphs between breaks", "aa bb\r\ncc dd", 2, {"aa", "bb", "cc", "dd"}},
        {"an empty text is one line", "", 0, {""}},
        {"a width below one is one", "a b", -4, {"a", "b"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const AnsiString text = Utf8ToAnsi(k.text);
        std::vector<AnsiString> lines, expected;
        for (const LineBreaker::Line& line : LineBreaker::Break(
                 text, k.width ? std::optional<int>(k.width) : std::nullopt,
                 [&](std::size_t begin, std::size_t end) { return cells(text, begin, end); })) {
            lines.push_back(text.substr(line.begin, line.end - line.begin));
            EXPECT_EQ(line.width, cells(text, line.begin, line.end)) << lines.back();
        }
        for (const char* line : k.lines) expected.push_back(Utf8ToAnsi(line));
        EXPECT_EQ(lines, expected);
    }
}

// The canvas of each system breaks by the same rule with its own advances: the width is given by
// the text that must just fit, the lines are counted by the wrapped height.
TEST(TextWrap, BothDevicesBreakByTheSameRule) {
    TBitmap picture;
    picture.SetSize(4, 4);
    TCanvas& canvas = picture.Canvas();
    canvas.Font().SetName("Tahoma");
    canvas.Font().SetHeight(13);
    const int pitch = canvas.TextHeight("Ag");
    ASSERT_GT(pitch, 0);
    struct Case {
        const char* what;
        const char* text;
        const char* fits;  // the width: this text's, and a pixel more
        int lines;
    };
    const Case cases[] = {
        {"after a hyphen", "dólar-peso", "dólar-", 2},
        {"not after a minus", "ab-5,00", "ab-5,", 1},
        {"a long word whole", "cotaçãododia", "cotaç", 1},
        {"a long word on a line of its own", "ab cotaçãododia", "cotaç", 2},
        {"between words", "cotação do dia", "cotação do", 2},
        {"trailing spaces hang", "cotação      ", "cotação", 1},
        {"spaces at a break hang", "aa   bb", "aa ", 2},
        {"a lone CR", "um\rdois", "um dois", 2},
        {"CR LF", "um\r\ndois", "um dois", 2},
        {"LF CR", "um\n\rdois", "um dois", 2},
        {"a break ending the text", "um dois\r\n", "um dois", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const int width = canvas.TextWidth(Utf8ToAnsi(k.fits)) + 1;
        EXPECT_EQ(canvas.TextHeightWrapped(Utf8ToAnsi(k.text), width), k.lines * pitch);
    }
}

}  // namespace

namespace {

// With the shipped faces, the pen's place after each character of a line, in pixels from its
// start, is one committed table that both systems must give within a pixel, so that a text's
// glyphs stand on the same columns on both: the outline's hinted advances in whole pixels, no
// kerning ("AV", "Ty" and "To" keep their glyphs' own widths), spaces counted.
TEST(TextWrap, GlyphsStandOnTheSameColumnsOnBothSystems) {
    struct Case {
        const char* family;
        int height;
        bool bold;
        const char* text;
        std::vector<int> pens;
    };
    const Case cases[] = {
        {"Tahoma",
         13,
         false,
         "AVATAR Tyre To: 1.234,56 cotação",
         {8,   16,  24,  32,  40,  48,  52,  60,  66,  71,  79,  83,  91,  99,  104, 108,
          115, 118, 125, 132, 139, 143, 150, 157, 161, 168, 176, 180, 187, 194, 201, 209}},
        {"Tahoma", 16, true, "Informe a cotação do Dólar", {9,   19,  26,  37,  44,  59,  69,
                                                            74,  84,  89,  98,  109, 116, 126,
                                                            135, 145, 156, 161, 172, 183, 188,
                                                            200, 211, 216, 226, 233}},
        {"Fixedsys",
         13,
         false,
         "Dólar    1,2345",
         {8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        TBitmap picture;
        picture.SetSize(4, 4);
        TCanvas& canvas = picture.Canvas();
        canvas.Font().SetName(k.family);
        canvas.Font().SetHeight(k.height);
        if (k.bold) canvas.Font().SetStyle(TFontStyles{fsBold});
        const AnsiString text = Utf8ToAnsi(k.text);
        ASSERT_EQ(text.size(), k.pens.size());
        for (std::size_t n = 1; n <= text.size(); ++n)
            EXPECT_NEAR(canvas.TextWidth(text.substr(0, n)), k.pens[n - 1], 1)
                << "after " << text.substr(0, n);
    }
}

}  // namespace
