// The faces the windows draw with: every character their texts can hold has a glyph, on both
// systems (on Windows the faces GDI gives, the shipped ones among them).
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TCanvas.h"
#ifndef _WIN32
#include "platform/vcl/cairo/FaceSet.h"
#endif

namespace {

// The text drawn black on white at (2, 2) of the bitmap: its every pixel.
std::vector<std::uint32_t> Picture(TBitmap& bitmap, const AnsiString& text) {
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect(Rect(0, 0, bitmap.Width(), bitmap.Height()));
    canvas.TextOut(2, 2, text);
    std::vector<std::uint32_t> picture;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) picture.push_back(bitmap.Pixel(x, y));
    return picture;
}

void SetFont(TCanvas& canvas, const char* family, int height, bool bold) {
    canvas.Font().SetName(family);
    canvas.Font().SetHeight(height);
    canvas.Font().SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
}

// Every face the windows use (the capture's layout and the dialog) must draw each printable
// 1252 character as a glyph of its own: not the empty box for a character no face has, and not a
// face's solid block for one it only claims to have (Fixedsys, the shipped one on Windows and its
// stand-in on Linux, has blocks for most of 0x80-0x9F, the euro sign among them), which would
// draw several characters alike. In the list's fixed face every character takes one cell, or the
// rates leave their column.
TEST(Fonts, EveryPrintable1252CharacterDrawsAGlyphOfItsOwnInEveryFaceTheWindowsUse) {
    struct Face {
        const char* family;
        int height;
        bool bold;
        bool fixed;
    };
    const Face faces[] = {
        {"Tahoma", 11, false, false}, {"Tahoma", 16, true, false}, {"Tahoma", 14, false, false},
        {"Tahoma", 20, false, false}, {"Tahoma", 24, true, false}, {"Arial", 15, true, false},
        {"Arial", 24, false, false},  {"Arial", 20, true, false},  {"Fixedsys", 13, false, true},
    };
    // Characters that a face may draw alike by design: the low single quote is the comma's
    // shape (GDI draws Tahoma's at 14 pixels from the same bitmap).
    const std::set<std::pair<int, int>> twins = {{0x82, ','}};
    for (const Face& f : faces) {
        SCOPED_TRACE(std::string(f.family) + " " + std::to_string(f.height) +
                     (f.bold ? " bold" : ""));
        TBitmap cell;
        cell.SetSize(2 * f.height, 2 * f.height);
        TCanvas& canvas = cell.Canvas();
        SetFont(canvas, f.family, f.height, f.bold);
        const int cellWidth = canvas.TextWidth("0");
        std::map<std::vector<std::uint32_t>, int> drawnBy;  // picture -> first code drawing it
        for (int code = 0x21; code < 0x100; ++code) {
            if (code == 0x7F || code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 ||
                code == 0x9D || code == 0xA0 || code == 0xAD)
                continue;  // not printable, undefined in 1252, or blank by nature
            const AnsiString text(1, static_cast<char>(code));
#ifndef _WIN32
            EXPECT_TRUE(FaceSet::Of(canvas.Font()).GlyphOf(static_cast<unsigned char>(code)).found)
                << "no face draws 0x" << std::hex << code;
#endif
            const auto [seen, first] = drawnBy.emplace(Picture(cell, text), code);
            EXPECT_TRUE(first || twins.count({code, seen->second}))
                << "0x" << std::hex << code << " draws as 0x" << seen->second;
            if (f.fixed) {
                EXPECT_EQ(canvas.TextWidth(text), cellWidth) << "0x" << std::hex << code;
            }
        }
    }
}

// A payment type's name may hold a tab or another control character, which the list shows as
// it stands: a tab is a space, as wide and as blank, and the other controls take no room; none
// draws a face's block or empty box, nor moves what follows out of its column.
TEST(Fonts, ATabDrawsAsASpaceAndOtherControlCharactersAsNothing) {
    struct Case {
        const char* text;
        const char* drawnAs;
    };
    const Case cases[] = {
        {"EURO\t6,250", "EURO 6,250"},
        {"\t\t", "  "},
        {"\001\033EURO\177", "EURO"},
        {"\b\037", ""},
    };
    for (const auto& [family, height] : {std::pair{"Fixedsys", 13}, std::pair{"Tahoma", 11}}) {
        TBitmap line;
        line.SetSize(200, 2 * height);
        SetFont(line.Canvas(), family, height, false);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(family) + ": " + c.drawnAs);
            EXPECT_EQ(line.Canvas().TextWidth(c.text), line.Canvas().TextWidth(c.drawnAs));
            EXPECT_TRUE(Picture(line, c.text) == Picture(line, c.drawnAs));
        }
    }
}

}  // namespace
