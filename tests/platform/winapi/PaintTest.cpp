// Painting on both platforms. On Windows the invalid areas, WM_PAINT and its timing are the
// system's; the backing store, its pixels and what is shown of it are ours. The window system's
// side (what it was given to show) is checked on the headless one only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/rtl/EInOutError.h"
#include "platform/winapi/Snapshot.h"
#include "tests/platform/winapi/WindowFixture.h"
#ifdef _WIN32
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_WINDOWS_UTF8
#include <stb_image.h>
#else
#include <cairo.h>
#include <unistd.h>
#endif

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
        for (int y = std::max<int>(0, area.top); y < std::min<int>(area.bottom, pixels->Height());
             ++y)
            for (int x = std::max<int>(0, area.left);
                 x < std::min<int>(area.right, pixels->Width()); ++x)
                pixels->Row(y)[x] = face;
        painted.push_back(ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
    }
};

unsigned long ProcessId() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

// A PNG file read back as straight 0xAARRGGBB pixels.
struct PngImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

PngImage ReadPng(const std::string& path) {
    PngImage image;
#ifdef _WIN32
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (!data) return PngImage{};
    for (int i = 0; i < image.width * image.height; ++i) {
        const unsigned char* p = data + static_cast<std::ptrdiff_t>(i) * 4;
        image.pixels.push_back(std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 |
                               std::uint32_t{p[1]} << 8 | p[2]);
    }
    stbi_image_free(data);
#else
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
        // Opaque or transparent pixels only here: premultiplied and straight are the same.
        image.width = cairo_image_surface_get_width(png);
        image.height = cairo_image_surface_get_height(png);
        const unsigned char* data = cairo_image_surface_get_data(png);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                image.pixels.push_back(reinterpret_cast<const std::uint32_t*>(
                    data + y * cairo_image_surface_get_stride(png))[x]);
    }
    cairo_surface_destroy(png);
#endif
    return image;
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
#ifndef _WIN32
    const std::size_t presentsBefore = system().presentCount();
#endif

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
    EXPECT_EQ(GetWindowPixels(hwnd)->At(100, 100), kFace) << "inside the union, outside each area";
#ifndef _WIN32
    EXPECT_EQ(system().presentCount(), presentsBefore + 1);
    EXPECT_EQ(system().window(hwnd)->lastPresented.left, 10);
#endif
}

TEST_F(PaintTest, AnIdleLoopPaintsAndPresentsNothing) {
    Recorder r;
    Painter painter;
    r.onMessage = [&painter](HWND h, UINT m, WPARAM w, LPARAM l) { return painter(h, m, w, l); };
    HWND hwnd = Make(r);
    ShowWindow(hwnd, SW_SHOW);
    Pump();
#ifndef _WIN32
    const std::size_t presents = system().presentCount();
#endif
    const std::size_t messages = r.messages.size();
    MSG msg;
    int found = 0;
    for (int i = 0; i < 10000; ++i) found += PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(r.messages.size(), messages);
#ifndef _WIN32
    EXPECT_EQ(system().presentCount(), presents);
#endif
}

TEST_F(PaintTest, AHandlerThatDoesNotPaintStillValidates) {
    Recorder r;  // records WM_PAINT, never calls BeginPaint
    HWND hwnd = Make(r);
    ShowWindow(hwnd, SW_SHOW);
    EXPECT_LT(Pump(), 10) << "an unvalidated WM_PAINT would come back forever";
    EXPECT_EQ(r.only({WM_PAINT}).size(), 1u);
#ifndef _WIN32
    EXPECT_EQ(system().window(hwnd)->presents, 1u);
#endif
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
    // none without what the handlers run after the show (an activation, say) put in it. On
    // Windows the system shows the window at once, and its first WM_PAINT comes after what was
    // posted all the same.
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
#ifndef _WIN32
    EXPECT_FALSE(system().window(hwnd)->visible) << "not on screen before its first paint";
#endif
    EXPECT_TRUE(painter.painted.empty());

    Pump();
    ASSERT_EQ(painter.painted.size(), 1u) << "one paint, after the queued message";
    EXPECT_EQ(painter.painted[0].right, 120);
    EXPECT_EQ(painter.painted[0].bottom, 80);
#ifdef _WIN32
    EXPECT_EQ(GetFocus(), hwnd) << "the focus comes with the window";
#else
    EXPECT_TRUE(system().window(hwnd)->visible);
    EXPECT_EQ(system().window(hwnd)->presentsWhenShown, 1u) << "shown painted";
    EXPECT_EQ(system().focusedWindow(), hwnd) << "the focus comes with the window";
#endif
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
#ifndef _WIN32
    EXPECT_EQ(system().window(hwnd)->presents, 0u);
    EXPECT_FALSE(system().window(hwnd)->visible);
#endif
}

// A thread that made, painted and typed into a window through the layer ends cleanly: what the
// layer keeps for a thread goes with it (on Windows the layer is a DLL, whose thread_local
// objects cannot be destroyed safely as a thread ends).
TEST_F(PaintTest, AThreadThatPaintedAndTypedThroughTheLayerEndsCleanly) {
#ifdef _WIN32
    const HDESK desktop = GetThreadDesktop(GetCurrentThreadId());
#endif
    std::size_t painted = 0, typed = 0;
    std::thread ui([&] {
#ifdef _WIN32
        SetThreadDesktop(desktop);  // a new thread starts on the shared one
#endif
        Recorder r;
        Painter painter;
        r.onMessage = [&painter](HWND h, UINT m, WPARAM w, LPARAM l) {
            return painter(h, m, w, l);
        };
        WindowCreateParams params;
        params.width = 40;
        params.height = 30;
        params.proc = RecordingProc;
        params.userData = &r;
        const HWND hwnd = CreateWindowA(params);
        ShowWindow(hwnd, SW_SHOW);
        PostInputMessage(hwnd, WM_CHAR, '7', 1);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // A paint outside WM_PAINT too, as a snapshot of a hidden window makes.
        InvalidateRect(hwnd, nullptr, FALSE);
        PAINTSTRUCT ps;
        if (GetDCPixels(BeginPaint(hwnd, &ps))) ++painted;
        EndPaint(hwnd, &ps);
        painted += painter.painted.size();
        typed = r.only({WM_CHAR}).size();
        DestroyWindow(hwnd);
    });
    ui.join();
    EXPECT_EQ(painted, 2u);
    EXPECT_EQ(typed, 1u);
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
#ifndef _WIN32
        const std::size_t presents = system().presentCount();
#endif
        if (destroy)
            DestroyWindow(hwnd);
        else
            MoveWindow(hwnd, 0, 0, 10, 10, FALSE);
        ASSERT_EQ(pixels->Width(), 40);
        for (int y = 0; y < pixels->Height(); ++y)
            for (int x = 0; x < pixels->Width(); ++x) pixels->Row(y)[x] = kFace;
#ifdef _WIN32
        EndPaint(hwnd, &ps);  // the system's: it tells nothing of the window
#else
        EXPECT_EQ(EndPaint(hwnd, &ps), destroy ? FALSE : TRUE);
        EXPECT_EQ(system().presentCount(), destroy ? presents : presents + 1);
#endif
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
                      ("winapi-snapshot-" + std::to_string(ProcessId()) + ".png");
    WriteWindowSnapshotPng(hwnd, path.string());
    const PngImage png = ReadPng(path.string());
    std::filesystem::remove(path);
    ASSERT_EQ(png.width, 514);
    ASSERT_EQ(png.height, 339);
    // Windows' region is a pixel short on the right and at the bottom, and its corners a little
    // tighter (see RegionTest): (507, 332) is outside there.
    struct {
        int x, y;
        std::uint32_t pixel, pixelOnWindows;
    } const probes[] = {
        {0, 0, 0, 0},
        {513, 0, 0, 0},
        {0, 338, 0, 0},
        {513, 338, 0, 0},
        {5, 5, 0, 0},
        {508, 333, 0, 0},
        {6, 6, kFace, kFace},
        {257, 0, kFace, kFace},
        {257, 170, kFace, kFace},
        {507, 332, kFace, 0},
        {506, 331, kFace, kFace},
        {0, 170, kFace, kFace},
        {512, 170, kFace, kFace},
        {513, 170, kFace, 0},
    };
    for (const auto& p : probes) {
#ifdef _WIN32
        const std::uint32_t expected = p.pixelOnWindows;
#else
        const std::uint32_t expected = p.pixel;
#endif
        EXPECT_EQ(png.at(p.x, p.y), expected) << "(" << p.x << ", " << p.y << ")";
    }
#ifdef _WIN32
    EXPECT_THROW(WriteWindowSnapshotPng(hwnd, "C:\\nonexistent-dir\\x.png"), EInOutError);
#else
    EXPECT_THROW(WriteWindowSnapshotPng(hwnd, "/nonexistent-dir/x.png"), EInOutError);
#endif
}
