// The Linux text: where lines break, and the kerning read from a face's positioning table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/cairo/FaceSet.h"
#include "platform/vcl/cairo/GlyphKerning.h"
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
        {"a word wider than the line", "cotaçãododia", 5, {"cotaç", "ãodod", "ia"}},
        {"after a hyphen between letters", "dólar-peso", 8, {"dólar-", "peso"}},
        {"not after a minus sign", "ab-5,00", 5, {"ab-5,", "00"}},
        {"CR LF is one break; a last one opens a line",
         "um\r\ndois\rtrês\n",
         0,
         {"um", "dois", "três", ""}},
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

// The faces' own kerning pairs bring the glyphs closer, as they were designed to sit; a fixed
// face has none.
TEST(TextLayout, KerningPairsOfTheFacesAreApplied) {
    struct Case {
        const char* family;
        int height;
        const char* left;
        const char* right;
        bool kerned;
    };
    const Case cases[] = {
        {"Arial", 24, "A", "V", true},
        {"Tahoma", 16, "T", "y", true},
        {"Tahoma", 16, "o", "o", false},
        {"Fixedsys", 13, "A", "V", false},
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
        const int together = width(std::string(k.left) + k.right);
        if (k.kerned)
            EXPECT_LT(together, apart);
        else
            EXPECT_EQ(together, apart);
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

// A GPOS table written byte by byte: a 'kern' feature whose lookups hold a pair list (format 1),
// a class table (format 2), and a pair list behind an extension lookup; and a 'mark' feature
// whose pair lookup must be left out.
class Table {
public:
    std::size_t Word(unsigned value) {
        m_bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        m_bytes.push_back(static_cast<std::uint8_t>(value));
        return m_bytes.size() - 2;
    }
    void Words(std::initializer_list<int> values) {
        for (int v : values) Word(static_cast<unsigned>(v) & 0xFFFF);
    }
    void Tag(const char* tag) {
        for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<std::uint8_t>(tag[i]));
    }
    std::size_t Size() const { return m_bytes.size(); }
    void Patch(std::size_t at, std::size_t value) {
        m_bytes[at] = static_cast<std::uint8_t>(value >> 8);
        m_bytes[at + 1] = static_cast<std::uint8_t>(value);
    }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

// A pair list (format 1) for one first glyph, where the table ends: its second glyphs in order,
// each with the adjustment of the first one's advance.
void pairList(Table& t, unsigned first, std::initializer_list<std::pair<int, int>> pairs) {
    const std::size_t list = t.Size();
    t.Words({1});
    const std::size_t coverage = t.Word(0);
    t.Words({0x4, 0, 1});  // the first value: an advance; the second: nothing; one pair set
    const std::size_t set = t.Word(0);
    t.Patch(coverage, t.Size() - list);
    t.Words({1, 1, static_cast<int>(first)});
    t.Patch(set, t.Size() - list);
    t.Word(static_cast<unsigned>(pairs.size()));
    for (const auto& [second, adjustment] : pairs) t.Words({second, adjustment});
}

std::vector<std::uint8_t> sampleTable() {
    Table t;
    t.Words({1, 0});                        // version
    const std::size_t scripts = t.Word(0);  // no scripts: every feature counts
    const std::size_t features = t.Word(0);
    const std::size_t lookups = t.Word(0);

    t.Patch(scripts, t.Size());
    t.Words({0});
    const std::size_t featureList = t.Size();
    t.Patch(features, featureList);
    t.Words({2});
    t.Tag("kern");
    const std::size_t kernFeature = t.Word(0);
    t.Tag("mark");
    const std::size_t markFeature = t.Word(0);
    t.Patch(kernFeature, t.Size() - featureList);
    t.Words({0, 2, 0, 2});  // lookups 0 and 2
    t.Patch(markFeature, t.Size() - featureList);
    t.Words({0, 1, 1});  // lookup 1

    const std::size_t lookupList = t.Size();
    t.Patch(lookups, lookupList);
    t.Words({3});
    const std::size_t lookup0 = t.Word(0), lookup1 = t.Word(0), lookup2 = t.Word(0);

    // Lookup 0: a pair list for glyph 10, then a class table for glyphs 20-21 before 30-31; a
    // pair that the first subtable does not hold is looked up in the second.
    t.Patch(lookup0, t.Size() - lookupList);
    const std::size_t l0 = t.Size();
    t.Words({2, 0, 2});
    const std::size_t sub0a = t.Word(0), sub0b = t.Word(0);
    t.Patch(sub0a, t.Size() - l0);
    pairList(t, 10, {{11, -80}, {12, -5}});

    t.Patch(sub0b, t.Size() - l0);
    const std::size_t p2 = t.Size();
    t.Words({2});
    const std::size_t coverage2 = t.Word(0);
    t.Words({0x5, 0});  // the first value: a placement and an advance
    const std::size_t class1 = t.Word(0), class2 = t.Word(0);
    t.Words({2, 2});
    // class records [class1][class2], each an x placement and an advance
    t.Words({0, 0, 0, 0, 0, 0, 7, -40});
    t.Patch(coverage2, t.Size() - p2);
    t.Words({2, 1, 20, 21, 0});  // coverage: glyphs 20-21
    t.Patch(class1, t.Size() - p2);
    t.Words({1, 20, 2, 1, 1});  // 20 and 21 are class 1
    t.Patch(class2, t.Size() - p2);
    t.Words({2, 1, 30, 31, 1});  // 30-31 are class 1

    // Lookup 1 (the 'mark' feature's): would kern 10 then 11 again.
    t.Patch(lookup1, t.Size() - lookupList);
    const std::size_t l1 = t.Size();
    t.Words({2, 0, 1});
    const std::size_t sub1 = t.Word(0);
    t.Patch(sub1, t.Size() - l1);
    pairList(t, 10, {{11, -1000}});

    // Lookup 2: an extension holding a pair list for 10 then 11 (-3), added to lookup 0's.
    t.Patch(lookup2, t.Size() - lookupList);
    const std::size_t l2 = t.Size();
    t.Words({9, 0, 1});
    const std::size_t sub2 = t.Word(0);
    t.Patch(sub2, t.Size() - l2);
    t.Words({1, 2, 0, 8});  // format, the real type, a 32-bit offset of 8: just past these
    pairList(t, 10, {{11, -3}});
    return t.Bytes();
}

TEST(GlyphKerning, ReadsThePairsOfTheKerningLookups) {
    const GlyphKerning kerning(sampleTable());
    struct Case {
        const char* what;
        unsigned left, right;
        int adjustment;
    };
    const Case cases[] = {
        {"a listed pair, and the extension's added", 10, 11, -83},
        {"another pair of the same glyph", 10, 12, -5},
        {"the pair the other way round", 11, 10, 0},
        {"by classes", 21, 30, -40},
        {"class 0 of the second glyph", 20, 40, 0},
        {"an uncovered glyph", 99, 11, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(kerning.Adjustment(k.left, k.right), k.adjustment);
    }
}

// A font file is outside input: a table cut short anywhere loses kerning, never reads past its
// end (the sanitizer build checks every read).
TEST(GlyphKerning, ATableCutShortAnywhereGivesNoMoreThanItHolds) {
    const std::vector<std::uint8_t> whole = sampleTable();
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        const GlyphKerning cut(std::vector<std::uint8_t>(whole.begin(), whole.begin() + length));
        const int adjustment = cut.Adjustment(10, 11);
        EXPECT_TRUE(adjustment == 0 || adjustment == -80 || adjustment == -83) << adjustment;
    }
    EXPECT_TRUE(GlyphKerning().Empty());
}

}  // namespace
