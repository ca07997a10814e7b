// The Windows canvas device's own parts: the cover of polygons over pixels, and the window's
// fonts as GDI measures them.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TCanvasDevice.h"
#include "platform/vcl/gdiplus/CoverageRaster.h"

namespace {

std::vector<TPointF> Square(double l, double t, double r, double b, bool clockwise = true) {
    if (clockwise) return {{l, t}, {r, t}, {r, b}, {l, b}};
    return {{l, t}, {l, b}, {r, b}, {r, t}};
}

// Each case on a 10 x 10 box at (0, 0): the cover of a few pixels, and of all of them together
// (the figure's area inside the box, in 255ths of a pixel).
TEST(CoverageRaster, CoversEachPixelByTheAreaInsideThePolygons) {
    struct Probe {
        int x, y;
        int cover;
    };
    struct Case {
        const char* what;
        std::vector<std::vector<TPointF>> polygons;
        std::vector<Probe> probes;
        double area;
    };
    const Case cases[] = {
        {"a square on pixel edges", {Square(2, 2, 5, 5)}, {{2, 2, 255}, {4, 4, 255}, {5, 4, 0}}, 9},
        {"a square offset by half a pixel",
         {Square(2.5, 2, 5.5, 5)},
         {{2, 3, 128}, {3, 3, 255}, {5, 3, 128}},
         9},
        {"a triangle: a diagonal cuts its pixels in half",
         {{{0, 0}, {4, 0}, {0, 4}}},
         {{0, 0, 255}, {3, 0, 128}, {2, 1, 128}, {3, 3, 0}},
         8},
        {"parts outside the box: left of it covers the row, right of it nothing",
         {Square(-5, 1, 3, 2), Square(8, 3, 40, 4)},
         {{0, 1, 255}, {2, 1, 255}, {3, 1, 0}, {9, 3, 255}, {7, 3, 0}},
         3 + 2},
        {"an edge crossing the box's left side",
         {{{-2, 0}, {2, 0}, {2, 4}}},
         {{1, 0, 255}, {0, 3, 0}, {1, 3, 128}},
         6},
        {"two squares overlapping the same way cover once",
         {Square(0, 0, 4, 4), Square(2, 2, 6, 6)},
         {{3, 3, 255}, {1, 1, 255}, {5, 5, 255}},
         28},
        {"a square inside one wound the other way is a hole",
         {Square(0, 0, 6, 6), Square(2, 2, 4, 4, false)},
         {{3, 3, 0}, {1, 1, 255}},
         32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoverageRaster raster(0, 0, 10, 10);
        for (const auto& polygon : c.polygons) raster.AddPolygon(polygon);
        const std::vector<std::uint8_t> cover = raster.Resolve();
        for (const Probe& p : c.probes)
            EXPECT_NEAR(cover[p.y * 10 + p.x], p.cover, 1) << p.x << "," << p.y;
        EXPECT_NEAR(std::accumulate(cover.begin(), cover.end(), 0.0), c.area * 255, 4);
    }
}

TEST(CoverageRaster, ABoxAwayFromTheOriginSeesThePolygonsWhereTheyAre) {
    CoverageRaster raster(100, 50, 4, 4);
    raster.AddPolygon(Square(101, 51, 103, 60));
    const std::vector<std::uint8_t> cover = raster.Resolve();
    EXPECT_EQ(cover[0], 0);
    EXPECT_EQ(cover[1 * 4 + 1], 255);
    EXPECT_EQ(cover[3 * 4 + 2], 255);
    EXPECT_EQ(cover[3 * 4 + 3], 0);
}

// The window's fonts are the faces in the system's fonts folder, measured by GDI: another face
// stands in silently for a missing one, and the layouts' sizes are then off. Fixedsys is the
// raster face of 8 by 15 pixels, whatever height is asked.
TEST(GdiPlusCanvasDevice, TheWindowsFontsAreMeasuredByGdi) {
    const auto measure = [](const char* face, bool bold, const char* text) {
        TCanvas c;
        c.Font().SetName(face);
        c.Font().SetHeight(13);
        if (bold) c.Font().SetStyle(TFontStyles{fsBold});
        return TTextSize{c.TextWidth(Utf8ToAnsi(text)), c.TextHeight(Utf8ToAnsi(text))};
    };
    const TTextSize tahoma = measure("Tahoma", false, "Informe a cotação do dia");
    EXPECT_EQ(tahoma.width, 153) << "GDI's width of the prompt in Tahoma at 13 pixels";
    EXPECT_GT(measure("Tahoma", true, "Informe a cotação do dia").width, tahoma.width);
    const TTextSize fixed = measure("Fixedsys", false, "EURO      6,250");
    EXPECT_EQ(fixed.width, 15 * 8);
    EXPECT_EQ(fixed.height, 15);
}

}  // namespace
