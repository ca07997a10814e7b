#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/rtl/EInOutError.h"
#include "platform/winapi/Snapshot.h"
#include "tests/platform/winapi/WindowFixture.h"

using PaintTest = WindowFixture;

namespace {

constexpr std::uint32_t kFace = 0xFF000000u | (204u << 16) | (92u << 8) | 43u;

// Paints the whole marked area with one colour and notes what it was asked to paint.
struct Painter {
    std::vector<RECT> painted;
    std::uint32_t face = kFace;

    LRESULT operator()(HWND hwnd, UINT msg, WPARAM, LPARAM) {
        if (msg != WM_PAINT) return 0;
        PAINTSTRUCT ps;
        PixelBuffer* pixels = GetDCPixels(BeginPaint(hwnd, &ps));
        RECT area;
        GetClipBox(ps.hdc, &area);
        for (int y = std::max(0, area.top); y < std::min(area.bottom, pixels->Height()); ++y)
            for (int x = std::max(0, area.left); x < std::min(area.right, pixels->Width()); ++x)
                pixels->Row(y)[x] = face;
        painted.push_back(ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
    }
};

std::uint32_t PixelAt(cairo_surface_t* image, int x, int y) {
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    return reinterpret_cast<const std::uint32_t*>(data +
                                                  y * cairo_image_surface_get_stride(image))[x];
}

}  // namespace

TEST_F(PaintTest, InvalidatedAreasCoalesceIntoOnePaintOfTheirUnion) {
    Recorder r;
    Painter painter;
    r.onMessage = [&painter](HWND h, UINT m, WPARAM w, LPARAM l) { return painter(h, m, w, l); };
    HWND hwnd = Make(r, 300, 200);
    ShowWindow(hwnd, SW_SHOW);
    Pump();  // the first paint of the whole window
    ASSERT_EQ(painter.painted.size(), 1u);
    const std::size_t presentsBefore = system().presentCount();

    const RECT a{10, 10, 20, 20}, b{50, 5, 60, 15}, c{30, 40, 35, 400};  // c sticks out below
    InvalidateRect(hwnd, &a, FALSE);
    InvalidateRect(hwnd, &b, FALSE);
    InvalidateRect(hwnd, &c, FALSE);
    Pump();
    ASSERT_EQ(painter.painted.size(), 2u);
    const RECT& u = painter.painted[1];
    EXPECT_EQ(u.left, 10);
    EXPECT_EQ(u.top, 5);
    EXPECT_EQ(u.right, 60);
    EXPECT_EQ(u.bottom, 200) << "clipped to the window";
    EXPECT_EQ(system().presentCount(), presentsBefore + 1);
    EXPECT_EQ(system().window(hwnd)->lastPresented.left, 10);
}

TEST_F(PaintTest, AnIdleLoopPaintsAndPresentsNothing) {
    Recorder r;
    Painter painter;
    r.onMessage = [&painter](HWND h, UINT m, WPARAM w, LPARAM l) { return painter(h, m, w, l); };
    HWND hwnd = Make(r);
    ShowWindow(hwnd, SW_SHOW);
    Pump();
    const std::size_t presents = system().presentCount();
    const std::size_t messages = r.messages.size();
    MSG msg;
    int found = 0;
    for (int i = 0; i < 10000; ++i) found += PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(system().presentCount(), presents);
    EXPECT_EQ(r.messages.size(), messages);
}

TEST_F(PaintTest, AHandlerThatDoesNotPaintStillValidates) {
    Recorder r;  // records WM_PAINT, never calls BeginPaint
    HWND hwnd = Make(r);
    ShowWindow(hwnd, SW_SHOW);
    EXPECT_LT(Pump(), 10) << "an unvalidated WM_PAINT would come back forever";
    EXPECT_EQ(r.only({WM_PAINT}).size(), 1u);
    EXPECT_EQ(system().window(hwnd)->presents, 1u);
}

TEST_F(PaintTest, HiddenWindowsAreNotPaintedUntilShown) {
    Recorder r;
    HWND hwnd = Make(r);
    InvalidateRect(hwnd, nullptr, FALSE);
    Pump();
    EXPECT_TRUE(r.only({WM_PAINT}).empty());
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    Pump();
    EXPECT_EQ(r.only({WM_PAINT}).size(), 1u);
    EXPECT_EQ(GetActiveWindow(), nullptr) << "SW_SHOWNOACTIVATE leaves the active window";
}

TEST_F(PaintTest, AWindowReachesTheWindowSystemWithItsFirstPaintAfterWhatWasQueued) {
    // The first frame on screen is the finished window: no empty frame that fills in later, and
    // none without what the handlers run after the show (an activation, say) put in it.
    constexpr UINT kRecolour = WM_USER + 7;
    Recorder r;
    Painter painter;
    r.onMessage = [&painter](HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == kRecolour) painter.face = 0xFF000000u;
        return painter(h, m, w, l);
    };
    HWND hwnd = Make(r, 120, 80);
    ShowWindow(hwnd, SW_SHOW);
    PostMessageA(hwnd, kRecolour, 0, 0);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_EQ(GetActiveWindow(), hwnd) << "shown and active at once";
    EXPECT_FALSE(system().window(hwnd)->visible) << "not on screen before its first paint";
    EXPECT_TRUE(painter.painted.empty());

    Pump();
    ASSERT_EQ(painter.painted.size(), 1u) << "one paint, after the queued message";
    EXPECT_EQ(painter.painted[0].right, 120);
    EXPECT_EQ(painter.painted[0].bottom, 80);
    EXPECT_TRUE(system().window(hwnd)->visible);
    EXPECT_EQ(system().window(hwnd)->presentsWhenShown, 1u) << "shown painted";
    EXPECT_EQ(system().focusedWindow(), hwnd) << "the focus comes with the window";
    EXPECT_EQ(GetWindowPixels(hwnd)->At(60, 40), 0xFF000000u) << "the recoloured frame";
    EXPECT_EQ(r.only({WM_SHOWWINDOW, kRecolour, WM_PAINT}).front().message, UINT{WM_SHOWWINDOW});
    EXPECT_EQ(Pump(), 0) << "nothing is left to paint";
}

TEST_F(PaintTest, AWindowHiddenBeforeItsFirstPaintNeverReachesTheScreen) {
    Recorder r;
    Painter painter;
    r.onMessage = [&painter](HWND h, UINT m, WPARAM w, LPARAM l) { return painter(h, m, w, l); };
    HWND hwnd = Make(r);
    ShowWindow(hwnd, SW_SHOW);
    ShowWindow(hwnd, SW_HIDE);
    Pump();
    EXPECT_TRUE(painter.painted.empty());
    EXPECT_EQ(system().window(hwnd)->presents, 0u);
    EXPECT_FALSE(system().window(hwnd)->visible);
}

// The device context shares the backing store: a handler that resizes or destroys its window
// before EndPaint still draws into live memory (the sanitizer build sees a use after free
// otherwise), and nothing is shown for a window that is gone.
TEST_F(PaintTest, APaintOutlivesAResizeOrTheWindowItself) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "resized");
        Recorder r;
        HWND hwnd = Make(r, 40, 30);
        ShowWindow(hwnd, SW_SHOW);
        InvalidateRect(hwnd, nullptr, FALSE);
        PAINTSTRUCT ps;
        PixelBuffer* pixels = GetDCPixels(BeginPaint(hwnd, &ps));
        ASSERT_NE(pixels, nullptr);
        const std::size_t presents = system().presentCount();
        if (destroy)
            DestroyWindow(hwnd);
        else
            MoveWindow(hwnd, 0, 0, 10, 10, FALSE);
        ASSERT_EQ(pixels->Width(), 40);
        for (int y = 0; y < pixels->Height(); ++y)
            for (int x = 0; x < pixels->Width(); ++x) pixels->Row(y)[x] = kFace;
        EXPECT_EQ(EndPaint(hwnd, &ps), destroy ? FALSE : TRUE);
        EXPECT_EQ(system().presentCount(), destroy ? presents : presents + 1);
        if (!destroy) {
            EXPECT_EQ(GetWindowPixels(hwnd)->Width(), 10);
        }
    }
}

TEST_F(PaintTest, SnapshotIsTransparentOutsideTheRegion) {
    Recorder r;
    Painter painter;
    r.onMessage = [&painter](HWND h, UINT m, WPARAM w, LPARAM l) { return painter(h, m, w, l); };
    HWND hwnd = Make(r, 514, 339);
    SetWindowRgn(hwnd, CreateRoundRectRgn(0, 0, 514, 339, 40, 40), TRUE);
    ShowWindow(hwnd, SW_SHOW);
    Pump();
    const auto path = std::filesystem::temp_directory_path() /
                      ("winapi-snapshot-" + std::to_string(getpid()) + ".png");
    WriteWindowSnapshotPng(hwnd, path.string());
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    std::filesystem::remove(path);
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(png), 514);
    ASSERT_EQ(cairo_image_surface_get_height(png), 339);
    const std::uint32_t face = kFace;
    struct {
        int x, y;
        std::uint32_t pixel;
    } const probes[] = {{0, 0, 0},        {513, 0, 0},      {0, 338, 0},   {513, 338, 0},
                        {5, 5, 0},        {508, 333, 0},    {6, 6, face},  {257, 0, face},
                        {257, 170, face}, {507, 332, face}, {0, 170, face}};
    for (const auto& p : probes)
        EXPECT_EQ(PixelAt(png, p.x, p.y), p.pixel) << "(" << p.x << ", " << p.y << ")";
    cairo_surface_destroy(png);

    EXPECT_THROW(WriteWindowSnapshotPng(hwnd, "/nonexistent-dir/x.png"), EInOutError);
}
