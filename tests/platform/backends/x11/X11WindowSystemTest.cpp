// The X11 window system against a private Xvfb server: mapping, shape, pointer and keyboard
// input as xdotool produces it, close requests, cursors, icons and a lost connection.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/backends/x11/X11WindowSystem.h"
#include "platform/rtl/EOSError.h"
#include "platform/winapi/Regions.h"
#include "platform/winapi/WindowSystem.h"
#include "platform/winapi/Windows.h"
#include "tests/support/XvfbServer.h"

// X after our headers: its macros would clash with the names in them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>

namespace {

std::vector<MSG> g_messages;

// Fills what the paint may draw (its area) with one premultiplied colour.
void FillPaint(HDC dc, std::uint32_t colour) {
    PixelBuffer* pixels = GetDCPixels(dc);
    RECT area;
    GetClipBox(dc, &area);
    for (int y = std::max(0, area.top); y < std::min(area.bottom, pixels->Height()); ++y)
        for (int x = std::max(0, area.left); x < std::min(area.right, pixels->Width()); ++x)
            pixels->Row(y)[x] = colour;
}

LRESULT Record(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    g_messages.push_back(MSG{hwnd, msg, wParam, lParam});
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        FillPaint(BeginPaint(hwnd, &ps), 0xFFFF0000u);
        EndPaint(hwnd, &ps);
    }
    return 0;
}

class X11Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (XvfbServer::Installed()) s_server = std::make_unique<XvfbServer>();
    }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override {
        if (!s_server) GTEST_SKIP() << "Xvfb is not installed";
        auto system = std::make_unique<X11WindowSystem>(s_server->display());
        m_system = system.get();
        SetWindowSystem(std::move(system));
        // A second connection looks at the windows the way another client (or a person) would.
        m_observer = XOpenDisplay(s_server->display().c_str());
        ASSERT_NE(m_observer, nullptr);
        g_messages.clear();
    }

    void TearDown() override {
        if (!m_system) return;
        for (HWND hwnd : m_windows) DestroyWindow(hwnd);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        SetWindowSystem(nullptr);
        if (m_observer) XCloseDisplay(m_observer);
    }

    HWND Make(int x, int y, int width, int height, HWND owner = nullptr) {
        WindowCreateParams params;
        params.x = x;
        params.y = y;
        params.width = width;
        params.height = height;
        params.title = "Cotações";
        params.owner = owner;
        params.proc = Record;
        HWND hwnd = CreateWindowA(params);
        m_windows.push_back(hwnd);
        return hwnd;
    }

    // Runs the loop until `done` holds; false when it did not within a few seconds.
    static bool PumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            if (done()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            WaitMessage(50);
        }
    }

    static bool Seen(UINT message, WPARAM wParam) {
        for (const MSG& m : g_messages)
            if (m.message == message && m.wParam == wParam) return true;
        return false;
    }

    void Xdotool(const std::string& args) {
        const std::string command = "DISPLAY=" + s_server->display() + " xdotool " + args;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    ::Window Native(HWND hwnd) const { return m_system->nativeWindow(hwnd); }

    static std::unique_ptr<XvfbServer> s_server;
    X11WindowSystem* m_system = nullptr;
    Display* m_observer = nullptr;
    std::vector<HWND> m_windows;
};

std::unique_ptr<XvfbServer> X11Test::s_server;

}  // namespace

TEST_F(X11Test, AWindowMapsWhereAskedWithItsShapeFramelessAndPainted) {
    HWND owner = Make(0, 0, 50, 50);
    HWND hwnd = Make(100, 80, 514, 339, owner);
    HRGN region = CreateRoundRectRgn(0, 0, 514, 339, 40, 40);
    const std::vector<RECT> expected = RegionRectangles(region);
    SetWindowRgn(hwnd, region, TRUE);
    ShowWindow(hwnd, SW_SHOW);
    ASSERT_TRUE(PumpUntil([] { return Seen(WM_PAINT, 0); }));

    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(m_observer, Native(hwnd), &attributes));
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_FALSE(attributes.override_redirect);
    int rootX = 0, rootY = 0;
    ::Window child;
    XTranslateCoordinates(m_observer, Native(hwnd), DefaultRootWindow(m_observer), 0, 0, &rootX,
                          &rootY, &child);
    EXPECT_EQ(rootX, 100);
    EXPECT_EQ(rootY, 80);

    for (int kind : {ShapeBounding, ShapeInput}) {
        int count = 0, ordering = 0;
        XRectangle* rects = XShapeGetRectangles(m_observer, Native(hwnd), kind, &count, &ordering);
        ASSERT_EQ(static_cast<std::size_t>(count), expected.size()) << "shape kind " << kind;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(rects[i].x, expected[static_cast<std::size_t>(i)].left);
            EXPECT_EQ(rects[i].y, expected[static_cast<std::size_t>(i)].top);
            EXPECT_EQ(rects[i].x + rects[i].width, expected[static_cast<std::size_t>(i)].right);
            EXPECT_EQ(rects[i].y + rects[i].height, expected[static_cast<std::size_t>(i)].bottom);
        }
        XFree(rects);
    }

    // No frame asked of a window manager, and the dialog stays with its owner.
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    const Atom motif = XInternAtom(m_observer, "_MOTIF_WM_HINTS", False);
    ASSERT_EQ(XGetWindowProperty(m_observer, Native(hwnd), motif, 0, 5, False, AnyPropertyType,
                                 &type, &format, &items, &after, &data),
              Success);
    ASSERT_EQ(items, 5u);
    const auto* hints = reinterpret_cast<const long*>(data);
    EXPECT_EQ(hints[0] & 2, 2) << "decorations flag";
    EXPECT_EQ(hints[2], 0) << "no decorations";
    XFree(data);
    ::Window transientFor = 0;
    ASSERT_TRUE(XGetTransientForHint(m_observer, Native(hwnd), &transientFor));
    EXPECT_EQ(transientFor, Native(owner));

    // What was painted is on the screen: red inside the region.
    XImage* image = XGetImage(m_observer, Native(hwnd), 257, 170, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(XGetPixel(image, 0, 0) & 0xFFFFFF, 0xFF0000u);
    XDestroyImage(image);
}

TEST_F(X11Test, TheFirstFrameOnScreenIsThePaintedWindow) {
    HWND hwnd = Make(600, 420, 120, 90);
    // Shown with the focus, the window is mapped with its first paint, which UpdateWindow does
    // at once; no loop has run after it, so whatever the screen shows there now is what the
    // server showed at the map.
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    XImage* image = XGetImage(m_observer, Native(hwnd), 60, 45, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(XGetPixel(image, 0, 0) & 0xFFFFFF, 0xFF0000u);
    XDestroyImage(image);
}

TEST_F(X11Test, AnUncoveredWindowIsFilledByTheServerWhileTheProgramDoesNothing) {
    HWND hwnd = Make(200, 150, 120, 90);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);  // painted red, then mapped
    // Another client's window laid over it and taken away; no loop of ours runs meanwhile.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0x00FF00;
    const ::Window cover = XCreateWindow(m_observer, DefaultRootWindow(m_observer), 190, 140, 140,
                                         110, 0, CopyFromParent, InputOutput, CopyFromParent,
                                         CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(m_observer, cover);
    XSync(m_observer, False);
    XDestroyWindow(m_observer, cover);
    XSync(m_observer, False);
    XImage* image = XGetImage(m_observer, Native(hwnd), 60, 45, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(XGetPixel(image, 0, 0) & 0xFFFFFF, 0xFF0000u);
    XDestroyImage(image);
}

TEST_F(X11Test, AClickOutsideTheRegionDoesNotReachTheWindowOneInsideDoes) {
    HWND hwnd = Make(100, 80, 514, 339);
    SetWindowRgn(hwnd, CreateRoundRectRgn(0, 0, 514, 339, 40, 40), TRUE);
    ShowWindow(hwnd, SW_SHOW);
    ASSERT_TRUE(PumpUntil([] { return Seen(WM_PAINT, 0); }));
    // The corner first: when the inside click has arrived, the corner's would have too.
    Xdotool("mousemove 102 82 click 1");
    Xdotool("mousemove 357 250 click 1");
    auto downs = [] {
        std::vector<MSG> out;
        for (const MSG& m : g_messages)
            if (m.message == WM_LBUTTONDOWN) out.push_back(m);
        return out;
    };
    ASSERT_TRUE(PumpUntil([&] { return !downs().empty() && Seen(WM_LBUTTONUP, 0); }));
    const auto got = downs();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 257);
    EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 170);
}

TEST_F(X11Test, XdotoolKeysArriveAsTheRightMessages) {
    HWND hwnd = Make(100, 80, 300, 200);
    ShowWindow(hwnd, SW_SHOW);
    ASSERT_TRUE(PumpUntil([] { return Seen(WM_PAINT, 0); }));
    const struct {
        const char* key;
        WORD vk;
        int character;  // -1: no WM_CHAR
    } cases[] = {
        {"BackSpace", VK_BACK, 8}, {"1", '1', '1'},           {"comma", VK_OEM_COMMA, ','},
        {"Return", VK_RETURN, 13}, {"Escape", VK_ESCAPE, 27}, {"period", VK_OEM_PERIOD, '.'},
        {"a", 'A', 'a'},           {"Delete", VK_DELETE, -1}, {"Up", VK_UP, -1},
    };
    for (const auto& c : cases) {
        g_messages.clear();
        Xdotool(std::string("key ") + c.key);
        ASSERT_TRUE(PumpUntil([&] { return Seen(WM_KEYUP, c.vk); })) << c.key;
        std::vector<MSG> keys;
        for (const MSG& m : g_messages)
            if (m.message == WM_KEYDOWN || m.message == WM_CHAR) keys.push_back(m);
        ASSERT_EQ(keys.size(), c.character < 0 ? 1u : 2u) << c.key;
        EXPECT_EQ(keys[0].message, WM_KEYDOWN) << c.key;
        EXPECT_EQ(keys[0].wParam, c.vk) << c.key;
        EXPECT_EQ(keys[0].hwnd, hwnd);
        if (c.character >= 0) {
            EXPECT_EQ(keys[1].message, WM_CHAR) << c.key;
            EXPECT_EQ(keys[1].wParam, static_cast<WPARAM>(c.character)) << c.key;
        }
    }
}

TEST_F(X11Test, TheWindowManagersCloseRequestBecomesWmClose) {
    HWND hwnd = Make(10, 10, 100, 100);
    ShowWindow(hwnd, SW_SHOW);
    ASSERT_TRUE(PumpUntil([] { return Seen(WM_PAINT, 0); }));
    // Requests of two clients reach the server in no fixed order: until the window system's own
    // are done, the observer's event may name a window the server does not know yet, and is lost.
    XSync(m_system->display(), False);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Native(hwnd);
    event.xclient.message_type = XInternAtom(m_observer, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_observer, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_observer, Native(hwnd), False, NoEventMask, &event);
    XFlush(m_observer);
    EXPECT_TRUE(PumpUntil([] { return Seen(WM_CLOSE, 0); }));
}

TEST_F(X11Test, CursorAndIconReachTheServer) {
    HWND hwnd = Make(100, 80, 200, 100);
    ShowWindow(hwnd, SW_SHOW);
    ASSERT_TRUE(PumpUntil([] { return Seen(WM_PAINT, 0); }));

    // A 2 x 1 icon: opaque blue and half-transparent red (premultiplied 0x80800000).
    PixelBuffer icon(2, 1);
    icon.Row(0)[0] = 0xFF0000FFu;
    icon.Row(0)[1] = 0x80800000u;
    SetWindowIcon(hwnd, icon);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    ASSERT_EQ(
        XGetWindowProperty(m_observer, Native(hwnd), XInternAtom(m_observer, "_NET_WM_ICON", False),
                           0, 16, False, XA_CARDINAL, &type, &format, &items, &after, &data),
        Success);
    ASSERT_EQ(items, 4u);
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    EXPECT_EQ(longs[0], 2u);
    EXPECT_EQ(longs[1], 1u);
    // Format 32 arrives in longs, sign-extended by Xlib.
    EXPECT_EQ(longs[2] & 0xFFFFFFFFu, 0xFF0000FFu);
    EXPECT_EQ(longs[3] & 0xFFFFFFFFu, 0x80FF0000u) << "not premultiplied";
    XFree(data);

    // The server's cursor image under the pointer, against a reference window of our own that
    // shows the watch.
    // Requests of different connections are not ordered: wait until the server has moved the
    // pointer, and sync the window system's connection so that its cursor change is done.
    auto imageUnder = [this](int x, int y) {
        Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y));
        for (int i = 0; i < 200; ++i) {
            ::Window root, child;
            int rx = -1, ry = -1, wx, wy;
            unsigned mask;
            XQueryPointer(m_observer, DefaultRootWindow(m_observer), &root, &child, &rx, &ry, &wx,
                          &wy, &mask);
            if (rx == x && ry == y) break;
            usleep(10000);
        }
        XSync(m_system->display(), False);
        std::vector<unsigned long> pixels;
        // Xvfb may still report its blank 1 x 1 sprite for a moment after the pointer moved.
        for (int i = 0; i < 100 && pixels.size() <= 3; ++i) {
            if (i > 0) usleep(10000);
            XSync(m_observer, False);
            XFixesCursorImage* image = XFixesGetCursorImage(m_observer);
            pixels.assign(image->pixels, image->pixels + image->width * image->height);
            pixels.push_back(image->xhot);
            pixels.push_back(image->yhot);
            XFree(image);
        }
        return pixels;
    };
    ::Window reference =
        XCreateSimpleWindow(m_observer, DefaultRootWindow(m_observer), 500, 500, 50, 50, 0, 0, 0);
    // The core cursor font's watch: the glyph pair the window system asks for, shape and mask
    // from two ids of the font, which Xlib does not hand to a cursor theme.
    const Font shapes = XLoadFont(m_observer, "cursor");
    const Font masks = XLoadFont(m_observer, "cursor");
    XColor black{}, white{};
    white.red = white.green = white.blue = 0xFFFF;
    XDefineCursor(
        m_observer, reference,
        XCreateGlyphCursor(m_observer, shapes, masks, XC_watch, XC_watch + 1, &black, &white));
    XMapWindow(m_observer, reference);
    XSync(m_observer, False);
    const auto watch = imageUnder(525, 525);

    SetWindowCursor(hwnd, LoadCursorA(nullptr, IDC_ARROW));
    PumpUntil([] { return true; });
    const auto arrow = imageUnder(150, 120);
    EXPECT_NE(arrow, watch);
    SetWindowCursor(hwnd, LoadCursorA(nullptr, IDC_WAIT));
    PumpUntil([] { return true; });
    EXPECT_EQ(imageUnder(151, 121), watch);
    XDestroyWindow(m_observer, reference);
}

namespace {

bool g_blue = false;  // the colour PaintColour paints: red, or blue once this is set

LRESULT PaintColour(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        FillPaint(BeginPaint(hwnd, &ps), g_blue ? 0xFF0000FFu : 0xFFFF0000u);
        EndPaint(hwnd, &ps);
    }
    return 0;
}

}  // namespace

// Each with a server of its own depth. At 24 bits the backing store's words go to the server as
// they are; any other depth has them converted.
TEST(X11Depths, PaintedPixelsShowTrueOnScreensOfEitherDepth) {
    if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    struct Case {
        int depth;
        unsigned long red, blue;
    };
    for (const Case c : {Case{24, 0xFF0000, 0x0000FF}, Case{16, 0xF800, 0x001F}}) {
        SCOPED_TRACE("depth " + std::to_string(c.depth));
        XvfbServer server(320, 240, c.depth);
        auto owned = std::make_unique<X11WindowSystem>(server.display());
        X11WindowSystem* system = owned.get();
        SetWindowSystem(std::move(owned));
        Display* observer = XOpenDisplay(server.display().c_str());
        ASSERT_NE(observer, nullptr);
        auto pixel = [&](HWND hwnd) {
            XImage* image =
                XGetImage(observer, system->nativeWindow(hwnd), 30, 20, 1, 1, AllPlanes, ZPixmap);
            const unsigned long value = image ? XGetPixel(image, 0, 0) : ~0ul;
            if (image) XDestroyImage(image);
            const unsigned long mask = c.depth == 24 ? 0xFFFFFF : 0xFFFF;
            return value & mask;
        };

        WindowCreateParams params;
        params.x = 10;
        params.y = 10;
        params.width = 60;
        params.height = 40;
        params.proc = PaintColour;
        g_blue = false;
        HWND hwnd = CreateWindowA(params);
        ShowWindow(hwnd, SW_SHOW);
        UpdateWindow(hwnd);  // painted, then mapped
        EXPECT_EQ(pixel(hwnd), c.red) << "the frame shown at the map";
        g_blue = true;
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        XSync(system->display(), False);
        EXPECT_EQ(pixel(hwnd), c.blue) << "a paint of the mapped window";

        DestroyWindow(hwnd);
        XCloseDisplay(observer);
        SetWindowSystem(nullptr);
    }
}

// Not in the fixture: the death test's child runs the fixture's suite set-up again, and its
// server would outlive the child.
TEST(X11Lost, ALostConnectionEndsTheProcessWithAClearMessage) {
    if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            XvfbServer doomed;
            X11WindowSystem system(doomed.display());
            kill(doomed.pid(), SIGKILL);
            waitpid(doomed.pid(), nullptr, 0);
            std::vector<NativeEvent> events;
            for (int i = 0; i < 100; ++i) {
                system.waitEvents(100);
                system.pumpEvents(events);
            }
            std::_Exit(0);  // never reached when the loss is noticed
        },
        ::testing::ExitedWithCode(70), "perdida");
}

// The program says what a lost connection means at that moment: its status, and its own lines
// after the window system's report.
TEST(X11Lost, TheProgramsHandlerGivesTheStatusOfALostConnection) {
    if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            X11WindowSystem::SetConnectionLostHandler([] {
                std::fputs("handler ran\n", stderr);
                return 0;
            });
            XvfbServer doomed;
            X11WindowSystem system(doomed.display());
            kill(doomed.pid(), SIGKILL);
            waitpid(doomed.pid(), nullptr, 0);
            std::vector<NativeEvent> events;
            for (int i = 0; i < 100; ++i) {
                system.waitEvents(100);
                system.pumpEvents(events);
            }
            std::_Exit(5);  // never reached when the loss is noticed
        },
        ::testing::ExitedWithCode(0), "perdida.*\n.*handler ran");
}

namespace {

// Stands between one client and a real server at a display of its own, and hangs up on the
// client as soon as the server's answer to the connection set-up has passed: the connection
// then ends while XOpenDisplay is still making its first requests.
class HangUpAfterSetup {
public:
    explicit HangUpAfterSetup(const std::string& serverDisplay) {
        m_server = "/tmp/.X11-unix/X" + serverDisplay.substr(1);
        m_listen = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        for (int number = 4000; number < 4100; ++number) {
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
            sockaddr_un address = Address(path);
            if (bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                m_path = path;
                m_display = ":" + std::to_string(number);
                break;
            }
        }
        if (m_path.empty() || listen(m_listen, 1) != 0) ADD_FAILURE() << "no socket to listen on";
        m_thread = std::thread([this] { serve(); });
    }
    ~HangUpAfterSetup() {
        shutdown(m_listen, SHUT_RDWR);
        m_thread.join();
        close(m_listen);
        unlink(m_path.c_str());
    }
    const std::string& display() const { return m_display; }

private:
    static sockaddr_un Address(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        return address;
    }
    // Reads exactly `size` bytes into `bytes`; false when the peer went away first.
    static bool ReadExactly(int fd, std::vector<unsigned char>& bytes, std::size_t size) {
        while (bytes.size() < size) {
            unsigned char chunk[4096];
            const ssize_t n = read(fd, chunk, std::min(sizeof chunk, size - bytes.size()));
            if (n <= 0) return false;
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return true;
    }
    static unsigned Word(const std::vector<unsigned char>& b, std::size_t at, bool little) {
        return little ? b[at] | b[at + 1] << 8 : b[at] << 8 | b[at + 1];
    }
    static std::size_t Padded(unsigned n) { return (n + 3) / 4 * 4; }

    void serve() {
        const int client = accept(m_listen, nullptr, nullptr);
        if (client < 0) return;
        const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = Address(m_server);
        std::vector<unsigned char> request, reply;
        if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ReadExactly(client, request, 12)) {
            const bool little = request[0] == 'l';
            const std::size_t size =
                12 + Padded(Word(request, 6, little)) + Padded(Word(request, 8, little));
            if (ReadExactly(client, request, size) &&
                write(server, request.data(), request.size()) ==
                    static_cast<ssize_t>(request.size()) &&
                ReadExactly(server, reply, 8) &&
                ReadExactly(server, reply, 8 + 4 * std::size_t{Word(reply, 6, little)})) {
                const ssize_t n = write(client, reply.data(), reply.size());
                (void)n;
            }
        }
        close(server);
        close(client);
    }

    std::string m_server, m_path, m_display;
    int m_listen = -1;
    std::thread m_thread;
};

}  // namespace

// A server that goes away while the display is being opened is a lost connection like any
// other, reported as such: Xlib's own handler would end the process with status 1 and its own
// English line.
TEST(X11Lost, AServerLostWhileTheDisplayOpensIsReportedAsLost) {
    if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            XvfbServer server;
            HangUpAfterSetup proxy(server.display());
            X11WindowSystem system(proxy.display());
            std::_Exit(5);  // never reached: opening must not succeed
        },
        ::testing::ExitedWithCode(70), "perdida");
}

TEST(X11Open, ADisplayThatCannotBeOpenedIsAClearError) {
    try {
        X11WindowSystem system(":4999");
        FAIL() << "opened a display that does not exist";
    } catch (const EOSError& e) {
        EXPECT_NE(std::string(e.what()).find(":4999"), std::string::npos) << e.what();
    }
}
