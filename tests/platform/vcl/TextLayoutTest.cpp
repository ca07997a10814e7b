// The Linux text: where lines break, the advances without kerning, and the decorations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/cairo/FaceSet.h"
#include "platform/vcl/cairo/TextLayout.h"

namespace {

// In the list's fixed face every character is one cell, so widths are counted in characters.
TEST(TextLayout, LinesBreakBetweenWordsAtTheWidthAndAtLineBreaks) {
    TFont font;
    font.SetName("Fixedsys");
    font.SetHeight(13);
    FaceSet& faces = FaceSet::Of(font);
    const int cell = TextLayout(faces, "0", std::nullopt, {}).Width();
    ASSERT_GT(cell, 0);
    struct Case {
        const char* what;
        const char* text;
        int cells;  // the width; 0 for none
        std::vector<const char*> lines;
    };
    const Case cases[] = {
        {"fits", "cotação do dia", 100, {"cotação do dia"}},
        {"the space at a break hangs", "cotação do dia", 10, {"cotação do", "dia"}},
        {"spaces past the width start no line", "cotação      ", 7, {"cotação"}},
        {"a word wider than the line", "cotaçãododia", 5, {"cotaçãododia"}},
        {"after a hyphen between letters", "dólar-peso", 8, {"dólar-", "peso"}},
        {"not after a minus sign", "ab-5,00", 5, {"ab-5,00"}},
        {"CR LF is one break; a last one opens no line",
         "um\r\ndois\rtrês\n",
         0,
         {"um", "dois", "três"}},
        {"an empty text is one line", "", 0, {""}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const TextLayout layout(faces, Utf8ToAnsi(k.text),
                                k.cells ? std::optional<int>(k.cells * cell) : std::nullopt, {});
        std::vector<AnsiString> expected;
        for (const char* line : k.lines) expected.push_back(Utf8ToAnsi(line));
        EXPECT_EQ(layout.LineTexts(), expected);
        EXPECT_EQ(layout.Height(),
                  static_cast<int>(expected.size()) * (faces.Ascent() + faces.Descent()));
    }
}

// The original platform's text output does not kern: a pair that the faces' own tables would
// bring closer (A V, T y) is as wide as its two glyphs apart.
TEST(TextLayout, GlyphsAdvanceByTheirOwnWidthsWithoutKerning) {
    struct Case {
        const char* family;
        int height;
        const char* left;
        const char* right;
    };
    const Case cases[] = {
        {"Arial", 24, "A", "V"},
        {"Tahoma", 16, "T", "y"},
        {"Tahoma", 16, "o", "o"},
        {"Fixedsys", 13, "A", "V"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.family) + " " + k.left + k.right);
        TFont font;
        font.SetName(k.family);
        font.SetHeight(k.height);
        FaceSet& faces = FaceSet::Of(font);
        const auto width = [&](const std::string& text) {
            return TextLayout(faces, text, std::nullopt, {}).Width();
        };
        const int apart = width(k.left) + width(k.right);
        EXPECT_EQ(width(std::string(k.left) + k.right), apart);
    }
}

// Underline and strike-out are bars across the whole text: the underline below the letters'
// ink, the stroke through it. Letters alone fill no row from end to end ("m" has gaps).
TEST(TextLayout, UnderlineAndStrikeOutAreBarsBelowAndThroughTheLetters) {
    const AnsiString text = "mmmm";
    // The rows inked across the whole text, and the first and last rows with any ink.
    struct Rows {
        std::vector<int> full;
        int first = -1, last = -1;
    };
    const auto draw = [&](TFontStyles style) {
        TBitmap picture;
        picture.SetSize(80, 30);
        TCanvas& c = picture.Canvas();
        c.Brush().SetColor(clWhite);
        c.FillRect(Rect(0, 0, 80, 30));
        c.Font().SetName("Tahoma");
        c.Font().SetHeight(16);
        c.Font().SetStyle(style);
        const int width = c.TextWidth(text);
        c.TextOut(4, 4, text);
        Rows rows;
        for (int y = 0; y < picture.Height(); ++y) {
            int inked = 0;
            for (int x = 4; x < 4 + width; ++x) inked += picture.Pixel(x, y) != 0xFFFFFFFFu;
            if (inked > 0 && rows.first < 0) rows.first = y;
            if (inked > 0) rows.last = y;
            if (inked >= width - 1) rows.full.push_back(y);
        }
        return rows;
    };
    const Rows plain = draw({});
    ASSERT_GE(plain.first, 0);
    EXPECT_TRUE(plain.full.empty());
    const Rows underlined = draw(TFontStyles{fsUnderline});
    ASSERT_FALSE(underlined.full.empty());
    EXPECT_GT(underlined.full.front(), plain.last) << "below the letters";
    const Rows struck = draw(TFontStyles{fsStrikeOut});
    ASSERT_FALSE(struck.full.empty());
    EXPECT_GT(struck.full.front(), plain.first) << "through the letters";
    EXPECT_LT(struck.full.back(), plain.last);
}

}  // namespace
