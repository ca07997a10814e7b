// The faces the windows draw with: every character their texts can hold has a glyph.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/cairo/FaceSet.h"

namespace {

// Every face the windows use (the capture's layout and the dialog) must draw each printable
// 1252 character as a glyph of its own: not the empty box for a character no face has, and not a
// face's solid block for one it only claims to have (the stand-in for Fixedsys has blocks for
// most of 0x80-0x9F, the euro sign among them), which would draw several characters alike. In
// the list's fixed face every character takes one cell, or the rates leave their column.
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
    for (const Face& f : faces) {
        SCOPED_TRACE(std::string(f.family) + " " + std::to_string(f.height) +
                     (f.bold ? " bold" : ""));
        TBitmap cell;
        cell.SetSize(2 * f.height, 2 * f.height);
        TCanvas& canvas = cell.Canvas();
        canvas.Font().SetName(f.family);
        canvas.Font().SetHeight(f.height);
        canvas.Font().SetStyle(f.bold ? TFontStyles{fsBold} : TFontStyles{});
        const int cellWidth = canvas.TextWidth("0");
        FaceSet& faces = FaceSet::Of(canvas.Font());
        std::map<std::vector<std::uint32_t>, int> drawnBy;  // picture -> first code drawing it
        for (int code = 0x21; code < 0x100; ++code) {
            if (code == 0x7F || code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 ||
                code == 0x9D || code == 0xA0 || code == 0xAD)
                continue;  // not printable, undefined in 1252, or blank by nature
            const AnsiString text(1, static_cast<char>(code));
            EXPECT_TRUE(faces.GlyphOf(static_cast<unsigned char>(code)).found)
                << "no face draws 0x" << std::hex << code;

            canvas.Brush().SetColor(clWhite);
            canvas.FillRect(Rect(0, 0, cell.Width(), cell.Height()));
            canvas.TextOut(2, 2, text);
            std::vector<std::uint32_t> picture;
            for (int y = 0; y < cell.Height(); ++y)
                for (int x = 0; x < cell.Width(); ++x) picture.push_back(cell.Pixel(x, y));
            const auto [seen, first] = drawnBy.emplace(picture, code);
            EXPECT_TRUE(first) << "0x" << std::hex << code << " draws as 0x" << seen->second;
            if (f.fixed) {
                EXPECT_EQ(canvas.TextWidth(text), cellWidth) << "0x" << std::hex << code;
            }
        }
    }
}

}  // namespace
