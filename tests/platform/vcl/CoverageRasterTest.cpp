// The Windows canvas device's coverage rasteriser, on both systems: portable code that only the
// Windows device draws with, tested on Linux too so that it runs under the sanitizers there.
// The cases at hand show the rules (the nonzero rule, the box's sides); the properties hold each
// pixel's cover to the exact area of the polygon inside that pixel, worked out apart from the
// rasteriser by clipping the polygon to the pixel's square.
#include "platform/vcl/gdiplus/CoverageRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using Polygon = std::vector<TPointF>;

Polygon Square(double l, double t, double r, double b, bool clockwise = true) {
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
        std::vector<Polygon> polygons;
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
        {"an edge all but level (a rise of 5e-324) beside two others",
         {{{1, 0}, {5, 5e-324}, {5, 4}}},
         {{4, 0, 255}, {1, 0, 128}, {4, 3, 128}, {0, 0, 0}},
         8},
        {"a polygon with a point that is no number adds nothing",
         {Square(2, 2, 5, 5),
          {{1, 1}, {std::numeric_limits<double>::quiet_NaN(), 3}, {6, 6}},
          {{0, 0}, {std::numeric_limits<double>::infinity(), 0}, {0, 9}}},
         {{2, 2, 255}, {1, 1, 0}, {0, 5, 0}},
         9},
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

// The reference: the polygon clipped to an upright rectangle, one side at a time, and the
// clipped polygon's area by the shoelace formula. Clipping a polygon that does not cross itself
// by a convex window keeps its area inside the window exactly (the seams it leaves along the
// window's sides enclose nothing).
Polygon ClipToRectangle(Polygon polygon, double l, double t, double r, double b) {
    struct Side {
        bool (*inside)(TPointF, double);
        double at;
        bool vertical;
    };
    const Side sides[] = {
        {[](TPointF p, double v) { return p.x >= v; }, l, true},
        {[](TPointF p, double v) { return p.x <= v; }, r, true},
        {[](TPointF p, double v) { return p.y >= v; }, t, false},
        {[](TPointF p, double v) { return p.y <= v; }, b, false},
    };
    for (const Side& side : sides) {
        Polygon out;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const TPointF a = polygon[i], c = polygon[(i + 1) % polygon.size()];
            const bool aIn = side.inside(a, side.at), cIn = side.inside(c, side.at);
            if (aIn) out.push_back(a);
            if (aIn != cIn) {
                const double k =
                    side.vertical ? (side.at - a.x) / (c.x - a.x) : (side.at - a.y) / (c.y - a.y);
                out.push_back(TPointF{a.x + k * (c.x - a.x), a.y + k * (c.y - a.y)});
            }
        }
        polygon = std::move(out);
        if (polygon.empty()) break;
    }
    return polygon;
}

double Area(const Polygon& polygon) {
    double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const TPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

// Random polygons that never cross themselves, of the shapes the device draws and of the
// awkward ones: a fixed seed and our own mapping to doubles, so that both systems see the same.
class Shapes {
public:
    explicit Shapes(std::uint32_t seed) : m_random(seed) {}

    double Uniform(double from, double to) {
        return from + (to - from) * (static_cast<double>(m_random()) / 4294967296.0);
    }

    // Points around a centre at rising angles, less than half a turn apart (a wider gap would
    // let an edge cross another): any number of corners, concave ones included.
    Polygon Star(double cx, double cy, double smallest, double largest) {
        const int corners = 3 + static_cast<int>(m_random() % 10);
        const double step = 2 * std::numbers::pi / corners, turn = Uniform(0, step);
        Polygon polygon;
        for (int i = 0; i < corners; ++i) {
            const double a = turn + (i + Uniform(0, 0.45)) * step;
            const double radius = Uniform(smallest, largest);
            polygon.push_back(TPointF{cx + radius * std::cos(a), cy + radius * std::sin(a)});
        }
        return polygon;
    }

private:
    std::mt19937 m_random;
};

// Every pixel's cover is the polygon's area inside it, in 255ths, rounded; so the box's whole
// cover is the polygon's area inside the box, within the rounding of its partly covered pixels.
// Each family is drawn both ways round: the nonzero rule fills either winding.
TEST(CoverageRaster, EveryPixelIsCoveredByThePolygonsAreaInsideIt) {
    constexpr int kLeft = -7, kTop = 13, kWidth = 24, kHeight = 20;
    struct Family {
        const char* what;
        Polygon (*make)(Shapes&);
    };
    const Family families[] = {
        {"stars inside the box",
         [](Shapes& s) {
             return s.Star(s.Uniform(kLeft + 6, kLeft + kWidth - 6),
                           s.Uniform(kTop + 6, kTop + kHeight - 6), 0.3, 6);
         }},
        {"stars across the box's sides and corners",
         [](Shapes& s) {
             return s.Star(s.Uniform(kLeft - 8, kLeft + kWidth + 8),
                           s.Uniform(kTop - 8, kTop + kHeight + 8), 1, 14);
         }},
        {"corners far outside the box on every side",
         [](Shapes& s) {
             return s.Star(s.Uniform(kLeft, kLeft + kWidth), s.Uniform(kTop, kTop + kHeight), 50,
                           5000);
         }},
        {"slivers thinner than a hundredth of a pixel",
         [](Shapes& s) {
             const TPointF a{s.Uniform(kLeft - 2, kLeft + kWidth + 2),
                             s.Uniform(kTop - 2, kTop + kHeight + 2)};
             const TPointF b{s.Uniform(kLeft - 2, kLeft + kWidth + 2),
                             s.Uniform(kTop - 2, kTop + kHeight + 2)};
             const double thin = s.Uniform(0.0001, 0.01);
             return Polygon{a, b, TPointF{b.x + thin, b.y + thin}, TPointF{a.x + thin, a.y}};
         }},
        {"rectangles on fractions of pixels, as shapes and clips are",
         [](Shapes& s) {
             const double l = std::round(s.Uniform(kLeft - 3, kLeft + kWidth) * 4) / 4;
             const double t = std::round(s.Uniform(kTop - 3, kTop + kHeight) * 4) / 4;
             return Square(l, t, l + std::round(s.Uniform(0, 12) * 4) / 4,
                           t + std::round(s.Uniform(0, 12) * 4) / 4);
         }},
    };
    Shapes shapes(20270105);
    for (const Family& family : families) {
        SCOPED_TRACE(family.what);
        for (int n = 0; n < 150; ++n) {
            Polygon polygon = family.make(shapes);
            if (n % 2) std::reverse(polygon.begin(), polygon.end());
            std::string points;
            for (const TPointF& p : polygon)
                points += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
            SCOPED_TRACE(points);

            CoverageRaster raster(kLeft, kTop, kWidth, kHeight);
            raster.AddPolygon(polygon);
            const std::vector<std::uint8_t> cover = raster.Resolve();
            ASSERT_EQ(cover.size(), std::size_t(kWidth * kHeight));
            double total = 0;
            int partial = 0, wrong = 0;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const double l = kLeft + x, t = kTop + y;
                    const double exact = Area(ClipToRectangle(polygon, l, t, l + 1, t + 1));
                    const int got = cover[static_cast<std::size_t>(y * kWidth + x)];
                    if (std::fabs(got - 255 * exact) > 1 && wrong++ < 3)
                        ADD_FAILURE()
                            << "pixel " << x << "," << y << ": " << got << ", not " << 255 * exact;
                    total += got;
                    if (exact > 0 && exact < 1) ++partial;
                }
            }
            const double inside =
                Area(ClipToRectangle(polygon, kLeft, kTop, kLeft + kWidth, kTop + kHeight));
            EXPECT_NEAR(total / 255, inside, (0.5 * partial + 1) / 255);
            if (wrong) return;  // one polygon's pixels are enough to see a fault
        }
    }
}

}  // namespace
