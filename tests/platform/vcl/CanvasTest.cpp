// What the canvas draws on a picture, through the platform's drawing device (cairo on Linux,
// GDI+ and GDI on Windows): figures, clips, saved states, gradients, outlines, pictures
// with their alpha, text and its measures, and pictures read from and written to PNG. The same
// expectations hold on both platforms unless a case says otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Module.h"
#include "platform/vcl/EInvalidGraphic.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TCanvas.h"
#include "platform/winapi/PngFile.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlue = 0xFF0000FFu, kRed = 0xFFFF0000u;

HMODULE ThisModule() {
    static const int here = 0;
    return ModuleOfAddress(&here);
}

void White(TBitmap& picture, int width, int height) {
    picture.SetSize(width, height);
    picture.Canvas().Brush().SetColor(clWhite);
    picture.Canvas().FillRect(Rect(0, 0, width, height));
}

// The first and last rows holding a pixel other than white (-1 when none).
std::pair<int, int> InkRows(const TBitmap& picture) {
    int first = -1, last = -1;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (picture.Pixel(x, y) != kWhite) {
                if (first < 0) first = y;
                last = y;
            }
    return {first, last};
}

TEST(Canvas, DrawsPicturesWithTheirAlphaAndTextInItsRectangle) {
    TBitmap target;
    target.SetSize(20, 10);
    TCanvas& canvas = target.Canvas();
    canvas.Brush().SetColor(clBlue);
    canvas.FillRect(Rect(0, 0, 20, 10));
    TBitmap glyph;  // left half opaque red, right half transparent (the test resource)
    glyph.LoadFromResourceName(ThisModule(), "GLYPHTESTE");
    canvas.Draw(5, 2, glyph);
    EXPECT_EQ(target.Pixel(5, 2), kRed);
    EXPECT_EQ(target.Pixel(7, 2), kBlue) << "transparent pixels leave what was below";
    EXPECT_EQ(target.Pixel(4, 2), kBlue);

    // Text never leaves its rectangle.
    TBitmap text;
    White(text, 60, 30);
    text.Canvas().Font().SetHeight(24);
    text.Canvas().TextRect(Rect(10, 5, 30, 25), "WWWWWW", taLeftJustify, true);
    int inside = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 60; ++x) {
            if (x >= 10 && x < 30 && y >= 5 && y < 25) {
                inside += text.Pixel(x, y) != kWhite;
                continue;
            }
            ASSERT_EQ(text.Pixel(x, y), kWhite) << x << "," << y;
        }
    }
    EXPECT_GT(inside, 0);
    EXPECT_GT(text.Canvas().TextWidth("WWW"), text.Canvas().TextWidth("W"));
    EXPECT_THROW(glyph.LoadFromResourceName(ThisModule(), "NOTPNG"), Exception);
}

// What drawn controls ask of the canvas beyond the classic calls, each on a white 20 x 20 picture:
// the pixels it must and must not touch. A tolerance is given where antialiasing or a gradient
// makes a colour approximate (per channel).
TEST(Canvas, ClipsSavesStateAndFillsAndOutlinesFigures) {
    const auto box = [](double l, double t, double r, double b) {
        return TFigure{TFigure::Kind::Rectangle, TRectF{l, t, r, b}};
    };
    struct Probe {
        int x, y;
        std::uint32_t pixel;
        int tolerance = 0;
    };
    struct Case {
        const char* what;
        std::function<void(TCanvas&)> draw;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"a rounded clip cuts the corners",
         [](TCanvas& c) {
             c.IntersectClip(TRectF{0, 0, 20, 20}, 8, 8);
             c.FillClip(clBlue);
         },
         {{0, 0, kWhite}, {19, 19, kWhite}, {10, 0, kBlue}, {0, 10, kBlue}, {10, 10, kBlue}}},
        {"the saved state takes back the origin and the clip",
         [&](TCanvas& c) {
             {
                 TCanvas::SavedState saved(c);
                 c.Translate(10, 10);
                 c.IntersectClip(Rect(0, 0, 5, 5));
                 c.FillClip(clBlue);
             }
             c.FillFigure(box(0, 0, 5, 5), clRed);
         },
         {{12, 12, kBlue}, {16, 16, kWhite}, {9, 9, kWhite}, {2, 2, kRed}}},
        {"the saved state is taken back when an exception passes",
         [](TCanvas& c) {
             try {
                 TCanvas::SavedState saved(c);
                 c.IntersectClip(Rect(0, 0, 1, 1));
                 throw Exception("paint");
             } catch (const Exception&) {
             }
             c.FillClip(clBlue);
         },
         {{10, 10, kBlue}, {0, 0, kBlue}}},
        {"a gradient runs from its first colour to its second",
         [&](TCanvas& c) {
             c.FillFigure(box(0, 0, 20, 20), TLinearGradient{{0, 0}, {0, 20}, clBlack, clRed});
         },
         {{10, 0, 0xFF060000u, 4}, {3, 10, 0xFF800000u, 8}, {17, 19, 0xFFF90000u, 4}}},
        {"an outline is centred on the figure in the pen's width; a clear pen draws none",
         [&](TCanvas& c) {
             TPen pen;
             pen.SetColor(clBlue);
             pen.SetWidth(2);
             c.StrokeFigure(box(5, 5, 15, 15), pen);
             pen.SetStyle(psClear);
             pen.SetColor(clRed);
             c.StrokeFigure(box(1, 1, 3, 3), pen);
         },
         {{4, 10, kBlue},
          {5, 10, kBlue},
          {6, 10, kWhite},
          {10, 10, kWhite},
          {3, 10, kWhite},
          {1, 2, kWhite}}},
        {"an ellipse fills the middle of its box, not the corners",
         [&](TCanvas& c) {
             c.FillFigure(TFigure{TFigure::Kind::Ellipse, TRectF{0, 0, 20, 20}}, clBlue);
         },
         {{10, 10, kBlue}, {1, 1, kWhite}, {18, 18, kWhite}}},
        {"an edge through the middle of a pixel covers half of it",
         [&](TCanvas& c) { c.FillFigure(box(2.5, 2, 10, 10), clBlue); },
         {{2, 5, 0xFF8080FFu, 2}, {3, 5, kBlue}, {1, 5, kWhite}}},
        {"a dashed line is three widths on and one off",
         [](TCanvas& c) {
             const TPolyline line[] = {{{{0, 10}, {20, 10}}, false}};
             c.StrokeLines(line, TStrokeStyle{clBlue, 2, psDash, false});
         },
         {{3, 10, kBlue}, {3, 9, kBlue}, {3, 11, kWhite}, {7, 10, kWhite}, {10, 10, kBlue}}},
        {"lines of one outline are drawn once where they cross",
         [](TCanvas& c) {
             const TPolyline cross[] = {{{{0, 10}, {20, 10}}, false}, {{{10, 0}, {10, 20}}, false}};
             c.StrokeLines(cross, TStrokeStyle{TColor(0x808080), 2, psSolid, false});
         },
         {{10, 10, 0xFF808080u, 1}, {3, 10, 0xFF808080u, 1}, {3, 12, kWhite}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBitmap picture;
        White(picture, 20, 20);
        c.draw(picture.Canvas());
        for (const Probe& p : c.probes) {
            const std::uint32_t got = picture.Pixel(p.x, p.y);
            for (const int shift : {24, 16, 8, 0}) {
                const int g = static_cast<int>((got >> shift) & 0xFF);
                const int e = static_cast<int>((p.pixel >> shift) & 0xFF);
                EXPECT_LE(std::abs(g - e), p.tolerance)
                    << "at " << p.x << "," << p.y << ": " << std::hex << got << " for " << p.pixel;
            }
        }
    }
}

// Text keeps a picture's alpha right: opaque where it lies on an opaque background, and on a
// transparent one as much alpha as ink, in the font's colour (GDI on its own leaves alpha 0
// wherever it draws).
TEST(Canvas, TextKeepsThePicturesAlpha) {
    TBitmap opaque;
    White(opaque, 80, 24);
    opaque.Canvas().Font().SetColor(clRed);
    opaque.Canvas().Font().SetHeight(16);
    opaque.Canvas().TextOut(2, 2, "Real");
    TBitmap clear;
    clear.SetSize(80, 24);
    clear.Canvas().Font().Assign(opaque.Canvas().Font());
    clear.Canvas().TextOut(2, 2, "Real");
    int inked = 0, offColour = 0, seeThrough = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 80; ++x) {
            seeThrough += opaque.Pixel(x, y) >> 24 != 0xFF;
            const std::uint32_t p = clear.Pixel(x, y);
            if (p >> 24 == 0) continue;
            ++inked;
            // Straight colour of a faint pixel is coarse: only the clearly inked ones are read.
            if (p >> 24 >= 0x40 && (p & 0x00FFFFFFu) != 0x00FF0000u &&
                (((p >> 8) & 0xFF) > 0x20 || (p & 0xFF) > 0x20))
                ++offColour;
        }
    }
    EXPECT_EQ(seeThrough, 0) << "text over white leaves every pixel opaque";
    EXPECT_GT(inked, 30) << "the ink of the text has alpha on a transparent picture";
    EXPECT_EQ(offColour, 0) << "and the font's colour";
}

// A text's box holds all of its ink: the marks over capitals above them and the descenders
// below the line, so that a control as high as its text cuts none. The same text drawn in a
// picture taller than its box shows the same ink.
TEST(Canvas, ATextsBoxHoldsTheMarksOverCapitalsAndTheDescenders) {
    for (const bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "Tahoma bold" : "Tahoma");
        TCanvas measure;
        measure.Font().SetName("Tahoma");
        measure.Font().SetHeight(16);
        if (bold) measure.Font().SetStyle(TFontStyles{fsBold});
        // The ink's first and last rows, relative to the top of the text's box.
        const auto drawn = [&](const char* utf8, int pad) {
            const AnsiString text = Utf8ToAnsi(utf8);
            TBitmap picture;
            White(picture, measure.TextWidth(text) + 4, measure.TextHeight(text) + 2 * pad);
            picture.Canvas().Font().Assign(measure.Font());
            picture.Canvas().TextOut(2, pad, text);
            const auto [first, last] = InkRows(picture);
            return std::pair{first - pad, last - pad};
        };
        for (const char* text : {"ÁÊÎÕÜ Åg", "gjpqy|"}) {
            SCOPED_TRACE(text);
            EXPECT_EQ(drawn(text, 0), drawn(text, 8)) << "the box cuts nothing";
        }
        EXPECT_GE(drawn("AEIOU", 0).first - drawn("ÁÊÎÕÜ", 0).first, 2)
            << "the marks are drawn above the capitals";
        EXPECT_GT(drawn("gjpqy", 0).second, drawn("AEIOU", 0).second) << "descenders below";
    }
}

// Word wrap breaks between words at the width, a word wider than the line inside it, and at
// line breaks; the measures agree with what is drawn.
TEST(Canvas, WrappedTextMeasuresAsManyLinesAsItDraws) {
    TCanvas c;
    c.Font().SetName("Tahoma");
    c.Font().SetHeight(13);
    const int line = c.TextHeight("Ag");
    const int word = c.TextWidth("cotação");
    struct Case {
        const char* what;
        const char* text;
        int width;
        int lines;
        int inked;  // lines that hold ink
    };
    const Case cases[] = {
        {"fits", "cotação do dia", 1000, 1, 1},
        {"one word a line", "cotação cotação cotação", word + 2, 3, 3},
        {"a line break", "cotação\ncotação", 1000, 2, 2},
        // A word wider than the line is not broken: it passes the width, clipped.
        {"a word wider than the line", "cotaçãocotaçãocotação", word + 2, 1, 1},
        // Spaces that pass the width hang at the end of their line.
        {"spaces past the width at the end", "cotação      ", word + 2, 1, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const AnsiString text = Utf8ToAnsi(k.text);
        EXPECT_EQ(c.TextHeightWrapped(text, k.width), k.lines * line);
        TBitmap picture;
        White(picture, std::min(k.width, 400), (k.lines + 1) * line);
        picture.Canvas().Font().Assign(c.Font());
        picture.Canvas().TextRect(Rect(0, 0, std::min(k.width, 400), (k.lines + 1) * line), text,
                                  taLeftJustify, true);
        const auto [top, bottom] = InkRows(picture);
        EXPECT_GE(top, 0);
        EXPECT_LT(bottom, k.lines * line) << "nothing drawn below the measured lines";
        EXPECT_GE(bottom, (k.inked - 1) * line) << "the last line is drawn";
    }
}

// A picture written as PNG reads back with the same pixels, under a name with accents; what is
// not a whole PNG is refused with EInvalidGraphic.
TEST(Canvas, PicturesGoToPngFilesAndBack) {
    TBitmap picture;
    picture.SetSize(4, 2);
    picture.Canvas().FillFigure(TFigure{TFigure::Kind::Rectangle, TRectF{0, 0, 2, 2}}, clBlue);
    picture.Canvas().FillFigure(TFigure{TFigure::Kind::Rectangle, TRectF{2, 0, 3, 1}}, clRed);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("canvas_png_" + std::to_string(std::rand()));
    std::filesystem::create_directories(dir);
    const AnsiString name = (dir.string() + "/") + Utf8ToAnsi("cotação.png");
    picture.SaveToPngFile(name);
    EXPECT_TRUE(std::filesystem::exists(dir / std::filesystem::path(u8"cotação.png")))
        << "the file takes the name the operator reads";
    TBitmap back;
    back.LoadFromFile(name);
    ASSERT_EQ(back.Width(), 4);
    ASSERT_EQ(back.Height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(back.Pixel(x, y), picture.Pixel(x, y)) << x << "," << y;
    EXPECT_EQ(back.Pixel(0, 0), kBlue);
    EXPECT_EQ(back.Pixel(3, 1), 0u) << "transparent stays transparent";

    std::vector<std::uint8_t> truncated = EncodePng(picture.Pixels());
    truncated.resize(truncated.size() - 16);
    const std::vector<std::uint8_t> notPng(40, 'x'), empty;
    for (const auto& data : {truncated, notPng, empty})
        EXPECT_THROW(back.LoadFromPngData(data), EInvalidGraphic);
    EXPECT_THROW(back.LoadFromFile(name + ".none"), EInvalidGraphic);
    std::filesystem::remove_all(dir);
}

}  // namespace
