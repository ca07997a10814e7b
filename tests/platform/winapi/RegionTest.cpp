#include <gtest/gtest.h>

#include "tests/platform/winapi/WindowFixture.h"
#ifndef _WIN32
#include "platform/winapi/Regions.h"
#endif

namespace {

// The capture window's region: 514 x 339 with corners cut by 40 x 40 ellipses (radius 20).
struct Rgn {
    HRGN h = CreateRoundRectRgn(0, 0, 514, 339, 40, 40);
    ~Rgn() { DeleteObject(h); }
};

struct Probe {
    int x, y;
    bool inside;
};

}  // namespace

TEST(RoundRectRegion, PixelCentresAtAndAroundTheFourCorners) {
    Rgn rgn;
    // Worked by hand for the top-left corner, whose ellipse has its centre at (20, 20) and a
    // radius of 20; pixel (x, y) is inside when (x + 0.5, y + 0.5) is.
    //   (5, 5):  14.5^2 + 14.5^2 = 420.5 > 400, out     (6, 6):  13.5^2 * 2 = 364.5, in
    //   (15, 0): 4.5^2 + 19.5^2 = 400.5, out            (16, 0): 3.5^2 + 19.5^2 = 392.5, in
    //   (1, 11): 18.5^2 + 8.5^2 = 414.5, out            (1, 12): 18.5^2 + 7.5^2 = 398.5, in
    // Windows' region is a pixel short on the right and at the bottom (its box ends at 513, 338)
    // and its corners are a little tighter: (1, 12) and (12, 1) are out there. Every probe is
    // mirrored into the other three corners (x -> right - 1 - x, y -> bottom - 1 - y).
    struct Corner {
        int x, y;
        bool inside, insideOnWindows;
    };
    const Corner corner[] = {
        {0, 0, false, false}, {20, 0, true, true},   {16, 0, true, true},  {15, 0, false, false},
        {0, 16, true, true},  {0, 15, false, false}, {5, 5, false, false}, {6, 6, true, true},
        {1, 12, true, false}, {1, 11, false, false}, {12, 1, true, false}, {11, 1, false, false},
        {2, 12, true, true},  {13, 1, true, true},   {0, 20, true, true},  {20, 20, true, true},
    };
#ifdef _WIN32
    const int right = 513, bottom = 338;
#else
    const int right = 514, bottom = 339;
#endif
    for (const Corner& c : corner) {
#ifdef _WIN32
        const bool inside = c.insideOnWindows;
#else
        const bool inside = c.inside;
#endif
        const Probe mirrored[] = {{c.x, c.y, inside},
                                  {right - 1 - c.x, c.y, inside},
                                  {c.x, bottom - 1 - c.y, inside},
                                  {right - 1 - c.x, bottom - 1 - c.y, inside}};
        for (const Probe& m : mirrored)
            EXPECT_EQ(PtInRegion(rgn.h, m.x, m.y) != FALSE, m.inside)
                << "(" << m.x << ", " << m.y << ")";
    }
    // The box's edges: right and bottom are exclusive.
    const Probe edges[] = {{257, 0, true},         {257, bottom - 1, true}, {0, 170, true},
                           {right - 1, 170, true}, {right, 170, false},     {257, bottom, false},
                           {-1, 170, false},       {257, -1, false}};
    for (const Probe& p : edges)
        EXPECT_EQ(PtInRegion(rgn.h, p.x, p.y) != FALSE, p.inside)
            << "(" << p.x << ", " << p.y << ")";
    RECT box;
    ASSERT_TRUE(GetRgnBox(rgn.h, &box));
    EXPECT_EQ(box.right, right);
    EXPECT_EQ(box.bottom, bottom);
}

#ifndef _WIN32
// The rows are what the X server's shape is made of.
TEST(RoundRectRegion, RowsAsRectanglesCoverExactlyThePixelsInside) {
    Rgn rgn;
    const std::vector<RECT> rows = RegionRectangles(rgn.h);
    // Rows merge into bands: the rows of each corner change their span at most once each, and
    // the middle, from the first row whose pixel 0 is inside (16, see the table above) to its
    // mirror (322), is one band.
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.size(), 41u);
    EXPECT_EQ(rows.front().top, 0);
    EXPECT_EQ(rows.back().bottom, 339);
    const RECT middle{0, 16, 514, 323};
    bool middleFound = false;
    for (const RECT& r : rows)
        middleFound |= r.left == middle.left && r.top == middle.top && r.right == middle.right &&
                       r.bottom == middle.bottom;
    EXPECT_TRUE(middleFound);
    // Every pixel of the box: inside a rectangle exactly when PtInRegion says so, and the
    // rectangles neither overlap nor leave gaps between rows.
    std::vector<int> coverage(514 * 339, 0);
    int expectedTop = 0;
    for (const RECT& r : rows) {
        EXPECT_EQ(r.top, expectedTop);
        expectedTop = r.bottom;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                ++coverage[static_cast<std::size_t>(y * 514 + x)];
    }
    int mismatches = 0;
    for (int y = 0; y < 339; ++y)
        for (int x = 0; x < 514; ++x)
            mismatches += coverage[static_cast<std::size_t>(y * 514 + x)] !=
                          (PtInRegion(rgn.h, x, y) ? 1 : 0);
    EXPECT_EQ(mismatches, 0);
}

#endif  // !_WIN32

TEST(RoundRectRegion, OddShapesAndHandles) {
    // Reversed corners are normalised; no ellipse is a rectangle; an ellipse larger than the box
    // is clamped to it (an ellipse-shaped region).
    HRGN reversed = CreateRoundRectRgn(10, 10, 0, 0, 0, 0);
    RECT box;
    ASSERT_TRUE(GetRgnBox(reversed, &box));
    EXPECT_EQ(box.left, 0);
#ifdef _WIN32
    EXPECT_EQ(box.bottom, 9) << "a pixel short at the bottom";
#else
    EXPECT_EQ(box.bottom, 10);
    EXPECT_EQ(RegionRectangles(reversed).size(), 1u);
#endif
    EXPECT_TRUE(PtInRegion(reversed, 0, 0));

    HRGN ellipse = CreateRoundRectRgn(0, 0, 10, 10, 100, 100);
    // Centre (5, 5), radius 5: (1, 1) is 3.5^2 * 2 = 24.5 <= 25 away, (0, 1) 4.5^2 + 3.5^2 = 32.5.
    EXPECT_TRUE(PtInRegion(ellipse, 5, 5));
    EXPECT_TRUE(PtInRegion(ellipse, 1, 1));
    EXPECT_FALSE(PtInRegion(ellipse, 0, 1));

    HRGN empty = CreateRectRgn(5, 5, 5, 9);
    EXPECT_FALSE(PtInRegion(empty, 5, 5));
#ifndef _WIN32
    EXPECT_TRUE(RegionRectangles(empty).empty());
#endif

    EXPECT_TRUE(DeleteObject(reversed));
    EXPECT_TRUE(DeleteObject(ellipse));
    EXPECT_TRUE(DeleteObject(empty));
    EXPECT_FALSE(DeleteObject(empty)) << "a deleted region is no longer a handle";
    EXPECT_FALSE(PtInRegion(empty, 5, 5));
#ifndef _WIN32
    EXPECT_TRUE(RegionRectangles(empty).empty());
#endif
}

using WindowRegionTest = WindowFixture;

#ifdef _WIN32
TEST_F(WindowRegionTest, SetWindowRgnGivesTheRegionToTheSystem) {
    Recorder r;
    HWND hwnd = Make(r, 514, 339);
    HRGN rgn = CreateRoundRectRgn(0, 0, 514, 339, 40, 40);
    EXPECT_NE(SetWindowRgn(hwnd, rgn, TRUE), 0);
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(hwnd, copy), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(copy, 2, 2)) << "the corner is cut";
    EXPECT_TRUE(PtInRegion(copy, 257, 170));
    EXPECT_NE(SetWindowRgn(hwnd, nullptr, FALSE), 0);
    EXPECT_EQ(GetWindowRgn(hwnd, copy), ERROR) << "no region: the whole rectangle";
    DeleteObject(copy);
}
#else
TEST_F(WindowRegionTest, SetWindowRgnShapesTheNativeWindowAndTakesTheRegion) {
    Recorder r;
    HWND hwnd = Make(r, 514, 339);
    HRGN rgn = CreateRoundRectRgn(0, 0, 514, 339, 40, 40);
    const std::vector<RECT> expected = RegionRectangles(rgn);
    EXPECT_EQ(SetWindowRgn(hwnd, rgn, TRUE), 1);
    const auto* state = system().window(hwnd);
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->shape.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(state->shape[i].left, expected[i].left);
        EXPECT_EQ(state->shape[i].top, expected[i].top);
        EXPECT_EQ(state->shape[i].right, expected[i].right);
        EXPECT_EQ(state->shape[i].bottom, expected[i].bottom);
    }
    EXPECT_EQ(GetWindowRgnHandle(hwnd), rgn);
    EXPECT_FALSE(DeleteObject(rgn)) << "the window owns its region";

    // Replacing the region frees the old one; a null region removes the shape.
    HRGN other = CreateRectRgn(0, 0, 100, 100);
    EXPECT_EQ(SetWindowRgn(hwnd, other, FALSE), 1);
    EXPECT_FALSE(PtInRegion(rgn, 10, 10)) << "the replaced region is gone";
    EXPECT_EQ(SetWindowRgn(hwnd, nullptr, FALSE), 1);
    EXPECT_TRUE(system().window(hwnd)->shape.empty());
    EXPECT_EQ(GetWindowRgnHandle(hwnd), nullptr);
}
#endif  // _WIN32
