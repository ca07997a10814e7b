#include "platform/backends/x11/X11WindowSystem.h"

#include "platform/backends/CairoPixels.h"
#include "platform/backends/x11/X11CoreCursor.h"
#include "platform/backends/x11/X11Keyboard.h"
#include "platform/backends/x11/X11Texts.h"
#include "platform/rtl/EOSError.h"
#include "platform/rtl/SysUtils.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <cairo.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

// X's event codes that share their names with NativeEvent's kinds.
namespace xcode {
constexpr int Expose_ = Expose;
constexpr int FocusIn_ = FocusIn;
constexpr int FocusOut_ = FocusOut;
}  // namespace xcode
#undef Expose
#undef FocusIn
#undef FocusOut

namespace {

// Xlib's handlers are process-wide; the name is kept for the report of a lost connection.
char g_displayName[256] = "";
X11WindowSystem::ConnectionLostHandler g_connectionLost = nullptr;

[[noreturn]] int OnIOError(Display*) {
    std::fprintf(stderr, x11::texts::ConnectionLost, g_displayName);
    std::fflush(stderr);
    _exit(g_connectionLost ? g_connectionLost() : X11WindowSystem::ConnectionLostStatus);
}

// The default handler ends the process on any protocol error. Errors here are harmless races
// (focusing a window that a window manager has not mapped yet, a window destroyed by the server
// meanwhile): they are ignored.
int OnError(Display*, XErrorEvent*) {
    return 0;
}

unsigned Dimension(int size) {
    // X refuses windows of no size; the layer above may make one.
    return static_cast<unsigned>(std::max(size, 1));
}

// The backing store's pixels are 32-bit words 0xAARRGGBB in the machine's byte order. A 24-bit
// true-colour visual whose pixmaps use 32 bits a pixel with those masks shows them as they are
// (the alpha byte is padding to it).
bool TakesBackingStoreWords(Display* display, int screen) {
    const Visual* visual = DefaultVisual(display, screen);
    if (DefaultDepth(display, screen) != 24 || visual->c_class != TrueColor ||
        visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
        return false;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool words = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == 24) words = formats[i].bits_per_pixel == 32;
    if (formats) XFree(formats);
    return words;
}

}  // namespace

X11WindowSystem::X11WindowSystem(const AnsiString& displayName) {
    const char* name = displayName.empty() ? nullptr : displayName.c_str();
    const char* env = std::getenv("DISPLAY");
    // Before the connection exists: a server that goes away while XOpenDisplay still talks to it
    // would otherwise meet Xlib's default handler, which ends the process with status 1.
    std::snprintf(g_displayName, sizeof g_displayName, "%s", name ? name : env ? env : "");
    XSetIOErrorHandler(OnIOError);
    XSetErrorHandler(OnError);
    m_display = XOpenDisplay(name);
    if (!m_display) {
        const AnsiString shown = name          ? displayName
                                 : env && *env ? AnsiString(env)
                                               : Utf8ToAnsi(x11::texts::NoDisplayName);
        throw EOSError(FormatText(x11::texts::CannotOpenDisplay, {shown}));
    }
    std::snprintf(g_displayName, sizeof g_displayName, "%s", DisplayString(m_display));
    m_screen = DefaultScreen(m_display);
    int eventBase = 0, errorBase = 0;
    m_hasShape = XShapeQueryExtension(m_display, &eventBase, &errorBase) != 0;
    // All in one round trip: each XInternAtom waits for the server's answer, and a busy server
    // answers late.
    char* names[] = {const_cast<char*>("WM_PROTOCOLS"),    const_cast<char*>("WM_DELETE_WINDOW"),
                     const_cast<char*>("_MOTIF_WM_HINTS"), const_cast<char*>("_NET_WM_ICON"),
                     const_cast<char*>("_NET_WM_NAME"),    const_cast<char*>("UTF8_STRING")};
    Atom atoms[6] = {};
    XInternAtoms(m_display, names, 6, False, atoms);
    m_wmProtocols = atoms[0];
    m_wmDeleteWindow = atoms[1];
    m_motifHints = atoms[2];
    m_netWmIcon = atoms[3];
    m_netWmName = atoms[4];
    m_utf8String = atoms[5];
    // Core glyph cursors, made by the request itself (X11CoreCursor.h): no cursor theme and no
    // Xcursor library.
    const Font cursorFont = XLoadFont(m_display, "cursor");
    m_arrow = x11::detail::CreateCoreGlyphCursor(m_display, cursorFont, XC_left_ptr);
    m_watch = x11::detail::CreateCoreGlyphCursor(m_display, cursorFont, XC_watch);
    XUnloadFont(m_display, cursorFont);
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_putImage = TakesBackingStoreWords(m_display, m_screen);
    XGCValues values{};
    values.graphics_exposures = False;
    m_gc = XCreateGC(m_display, RootWindow(m_display, m_screen), GCGraphicsExposures, &values);
}

void X11WindowSystem::SetConnectionLostHandler(ConnectionLostHandler handler) {
    g_connectionLost = handler;
}

X11WindowSystem::~X11WindowSystem() {
    for (auto& [hwnd, native] : m_windows) {
        dropFrame(native);
        XDestroyWindow(m_display, native.id);
    }
    if (m_gc) XFreeGC(m_display, m_gc);
    XFreeCursor(m_display, m_arrow);
    XFreeCursor(m_display, m_watch);
    XCloseDisplay(m_display);
    if (m_wakeFd >= 0) close(m_wakeFd);
}

X11WindowSystem::Native* X11WindowSystem::find(HWND hwnd) {
    const auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? nullptr : &it->second;
}

unsigned long X11WindowSystem::nativeWindow(HWND hwnd) const {
    const auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? 0 : it->second.id;
}

int X11WindowSystem::screenWidth() const {
    return DisplayWidth(m_display, m_screen);
}

int X11WindowSystem::screenHeight() const {
    return DisplayHeight(m_display, m_screen);
}

void X11WindowSystem::createWindow(HWND hwnd, const WindowCreateParams& params) {
    XSetWindowAttributes attributes{};
    // No background: the server must not clear what we draw before each Expose.
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask | StructureNotifyMask |
                            FocusChangeMask;
    const ::Window id = XCreateWindow(m_display, RootWindow(m_display, m_screen), params.x,
                                      params.y, Dimension(params.width), Dimension(params.height),
                                      0, CopyFromParent, InputOutput, CopyFromParent,
                                      CWBackPixmap | CWBitGravity | CWEventMask, &attributes);
    if (!id)
        throw EOSError(FormatText(x11::texts::CannotCreateWindow,
                                  {std::to_string(params.width), std::to_string(params.height)}));

    XSetWMProtocols(m_display, id, &m_wmDeleteWindow, 1);
    // No frame: flags = decorations, decorations = none.
    const long motif[5] = {2, 0, 0, 0, 0};
    XChangeProperty(m_display, id, m_motifHints, m_motifHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motif), 5);
    // Where the program asked, not where a window manager would like it.
    XSizeHints size{};
    size.flags = USPosition | USSize | PPosition | PSize;
    size.x = params.x;
    size.y = params.y;
    size.width = static_cast<int>(Dimension(params.width));
    size.height = static_cast<int>(Dimension(params.height));
    XSetWMNormalHints(m_display, id, &size);
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(m_display, id, &hints);
    XClassHint classHint{};
    char resName[] = "cotacoes";
    char resClass[] = "Cotacoes";
    classHint.res_name = resName;
    classHint.res_class = resClass;
    XSetClassHint(m_display, id, &classHint);
    if (params.owner)
        if (const Native* owner = find(params.owner))
            XSetTransientForHint(m_display, id, owner->id);

    Native native;
    native.id = id;
    native.width = static_cast<int>(Dimension(params.width));
    native.height = static_cast<int>(Dimension(params.height));
    m_windows[hwnd] = native;
    m_byId[id] = hwnd;
    setTitle(hwnd, params.title);
    // Sent now: other clients (a window manager, a test's observer) may name the window at once.
    XFlush(m_display);
}

void X11WindowSystem::destroyWindow(HWND hwnd) {
    Native* native = find(hwnd);
    if (!native) return;
    dropFrame(*native);
    XDestroyWindow(m_display, native->id);
    XFlush(m_display);
    m_byId.erase(native->id);
    m_windows.erase(hwnd);
}

bool X11WindowSystem::waitForMap(Native& native) {
    const auto deadline = std::chrono::steady_clock::now() + MapTimeout;
    XEvent event;
    while (!native.mapped) {
        // Only MapNotify is taken out; every other event stays queued for pumpEvents.
        if (XCheckTypedWindowEvent(m_display, native.id, MapNotify, &event)) {
            seenMapped(native);
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
    }
    return true;
}

void X11WindowSystem::showWindow(HWND hwnd, bool visible, bool takeFocus) {
    Native* native = find(hwnd);
    if (!native) return;
    if (!visible) {
        // Withdraw rather than unmap, so that a window manager forgets the window too.
        XWithdrawWindow(m_display, native->id, m_screen);
        native->mapped = false;
        native->mapAsked = false;
        XFlush(m_display);
        return;
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(m_display, native->id, &attributes) &&
        attributes.map_state == IsViewable)
        native->mapped = true;
    // The server fills the window from its background as it maps it: the frame presented
    // beforehand.
    if (!native->mapped) XMapRaised(m_display, native->id);
    native->mapAsked = true;
    if (takeFocus) {
        // Without a window manager nobody else gives a new window the keyboard; with one, the
        // focus can only be set once the window is viewable.
        waitForMap(*native);
        XRaiseWindow(m_display, native->id);
        XSetInputFocus(m_display, native->id, RevertToParent, CurrentTime);
    }
    XFlush(m_display);
}

void X11WindowSystem::moveWindow(HWND hwnd, int x, int y, int width, int height) {
    Native* native = find(hwnd);
    if (!native) return;
    XMoveResizeWindow(m_display, native->id, x, y, Dimension(width), Dimension(height));
    const int newWidth = static_cast<int>(Dimension(width));
    const int newHeight = static_cast<int>(Dimension(height));
    // A frame of the old size would be tiled over the new one; the layer above paints it all.
    if (newWidth != native->width || newHeight != native->height) dropFrame(*native);
    native->width = newWidth;
    native->height = newHeight;
    XFlush(m_display);
}

void X11WindowSystem::setTitle(HWND hwnd, const AnsiString& title) {
    Native* native = find(hwnd);
    if (!native) return;
    const std::string utf8 = AnsiToUtf8(title, TextPolicy::Replace);
    XChangeProperty(m_display, native->id, m_netWmName, m_utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()),
                    static_cast<int>(utf8.size()));
    XChangeProperty(m_display, native->id, XA_WM_NAME, m_utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()),
                    static_cast<int>(utf8.size()));
}

void X11WindowSystem::setShape(HWND hwnd, const std::vector<RECT>& rectangles) {
    Native* native = find(hwnd);
    if (!native || !m_hasShape) return;
    if (rectangles.empty()) {
        XShapeCombineMask(m_display, native->id, ShapeBounding, 0, 0, None, ShapeSet);
        XShapeCombineMask(m_display, native->id, ShapeInput, 0, 0, None, ShapeSet);
        XFlush(m_display);
        return;
    }
    std::vector<XRectangle> xrects;
    xrects.reserve(rectangles.size());
    for (const RECT& r : rectangles)
        xrects.push_back(XRectangle{static_cast<short>(r.left), static_cast<short>(r.top),
                                    static_cast<unsigned short>(r.right - r.left),
                                    static_cast<unsigned short>(r.bottom - r.top)});
    // The rows come sorted top to bottom, one rectangle per band: YXBanded holds.
    for (int kind : {ShapeBounding, ShapeInput})
        XShapeCombineRectangles(m_display, native->id, kind, 0, 0, xrects.data(),
                                static_cast<int>(xrects.size()), ShapeSet, YXBanded);
    XFlush(m_display);
}

void X11WindowSystem::setCursor(HWND hwnd, int cursorId) {
    Native* native = find(hwnd);
    if (!native) return;
    XDefineCursor(m_display, native->id, cursorId == IDC_WAIT ? m_watch : m_arrow);
    XFlush(m_display);
}

void X11WindowSystem::setIcon(HWND hwnd, const PixelBuffer& icon) {
    Native* native = find(hwnd);
    if (!native) return;
    if (icon.Empty()) {
        XDeleteProperty(m_display, native->id, m_netWmIcon);
        return;
    }
    const int width = icon.Width(), height = icon.Height();
    // _NET_WM_ICON: width, height, then ARGB pixels, each in a long (format 32 means long in
    // Xlib, 64 bits here), not premultiplied; our pixels are premultiplied.
    std::vector<unsigned long> property;
    property.reserve(2 + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    property.push_back(static_cast<unsigned long>(width));
    property.push_back(static_cast<unsigned long>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) property.push_back(icon.StraightAt(x, y));
    }
    XChangeProperty(m_display, native->id, m_netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(property.data()),
                    static_cast<int>(property.size()));
    XFlush(m_display);
}

void X11WindowSystem::copyPixels(unsigned long drawable, int width, int height,
                                 const PixelBuffer& backingStore, const RECT& area) {
    const int storeWidth = backingStore.Width();
    const int storeHeight = backingStore.Height();
    const int left = std::max(0, static_cast<int>(area.left));
    const int top = std::max(0, static_cast<int>(area.top));
    const int right = std::min({static_cast<int>(area.right), width, storeWidth});
    const int bottom = std::min({static_cast<int>(area.bottom), height, storeHeight});
    if (right <= left || bottom <= top) return;
    if (!m_putImage) {
        const CairoSurfacePtr target(cairo_xlib_surface_create(
            m_display, drawable, DefaultVisual(m_display, m_screen), width, height));
        const CairoSurfacePtr source = WrapPixels(backingStore);
        {
            const CairoContextPtr cr(cairo_create(target.get()));
            cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(cr.get(), source.get(), 0, 0);
            cairo_rectangle(cr.get(), left, top, right - left, bottom - top);
            cairo_fill(cr.get());
        }
        cairo_surface_flush(target.get());
        return;
    }
    // The image only describes the backing store's memory; Xlib reads it during XPutImage and
    // swaps the bytes if the server's order differs from the machine's.
    static const std::uint32_t probe = 1;
    XImage image{};
    image.width = storeWidth;
    image.height = storeHeight;
    image.format = ZPixmap;
    // Xlib only reads the pixels of an image it puts.
    image.data = const_cast<char*>(reinterpret_cast<const char*>(backingStore.Bytes()));
    image.byte_order = *reinterpret_cast<const unsigned char*>(&probe) == 1 ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = 24;
    image.bytes_per_line = backingStore.Stride();
    image.bits_per_pixel = 32;
    image.red_mask = 0xFF0000;
    image.green_mask = 0xFF00;
    image.blue_mask = 0xFF;
    XInitImage(&image);
    XPutImage(m_display, drawable, m_gc, &image, left, top, left, top,
              static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top));
}

void X11WindowSystem::seenMapped(Native& native) {
    native.mapped = true;
}

void X11WindowSystem::dropFrame(Native& native) {
    if (!native.frame) return;
    XSetWindowBackgroundPixmap(m_display, native.id, None);
    XFreePixmap(m_display, native.frame);
    native.frame = 0;
}

void X11WindowSystem::present(HWND hwnd, const PixelBuffer& backingStore, const RECT& area) {
    Native* native = find(hwnd);
    if (!native) return;
    const int left = std::max(0, static_cast<int>(area.left));
    const int top = std::max(0, static_cast<int>(area.top));
    const int right = std::min(static_cast<int>(area.right), native->width);
    const int bottom = std::min(static_cast<int>(area.bottom), native->height);
    if (right <= left || bottom <= top) return;
    // A new frame starts with what is presented now: the first paint and the first after a
    // resize are of the whole window.
    if (!native->frame) {
        native->frame = XCreatePixmap(m_display, native->id, Dimension(native->width),
                                      Dimension(native->height),
                                      static_cast<unsigned>(DefaultDepth(m_display, m_screen)));
        XSetWindowBackgroundPixmap(m_display, native->id, native->frame);
    }
    copyPixels(native->frame, native->width, native->height, backingStore, area);
    if (!native->mapAsked) return;  // the map shows the frame
    XClearArea(m_display, native->id, left, top, static_cast<unsigned>(right - left),
               static_cast<unsigned>(bottom - top), False);
    XFlush(m_display);
}

void X11WindowSystem::translate(const void* xevent, std::vector<NativeEvent>& events) {
    const XEvent& xe = *static_cast<const XEvent*>(xevent);
    const auto it = m_byId.find(xe.xany.window);
    if (it == m_byId.end()) return;
    NativeEvent e;
    e.hwnd = it->second;
    auto modifiers = [&e](unsigned state) {
        e.shift = (state & ShiftMask) != 0;
        e.control = (state & ControlMask) != 0;
        e.alt = (state & Mod1Mask) != 0;
    };
    switch (xe.type) {
        case KeyPress:
        case KeyRelease: {
            XKeyEvent key = xe.xkey;
            char text[8] = {};
            KeySym typed = NoSymbol;
            const int length = XLookupString(&key, text, sizeof text, &typed, nullptr);
            // The virtual key names the key itself (its unshifted level), except on the keypad,
            // where NumLock decides between digits and movement.
            KeySym base = XLookupKeysym(&key, 0);
            if (IsKeypadKey(typed) || IsKeypadKey(base) || IsPrivateKeypadKey(base)) base = typed;
            modifiers(key.state);
            e.kind = xe.type == KeyPress ? NativeEvent::Kind::KeyDown : NativeEvent::Kind::KeyUp;
            e.virtualKey = x11::detail::VirtualKeyOfKeysym(base);
            if (e.virtualKey != 0) events.push_back(e);
            if (xe.type == KeyPress) {
                if (const auto c = x11::detail::CharacterOfKeyPress(text, length, typed)) {
                    NativeEvent ch = e;
                    ch.kind = NativeEvent::Kind::Char;
                    ch.character = *c;
                    events.push_back(ch);
                }
            }
            break;
        }
        case ButtonPress:
        case ButtonRelease:
            if (xe.xbutton.button != Button1) break;
            modifiers(xe.xbutton.state);
            e.kind =
                xe.type == ButtonPress ? NativeEvent::Kind::MouseDown : NativeEvent::Kind::MouseUp;
            e.x = xe.xbutton.x;
            e.y = xe.xbutton.y;
            events.push_back(e);
            break;
        case MotionNotify:
            modifiers(xe.xmotion.state);
            e.kind = NativeEvent::Kind::MouseMove;
            e.x = xe.xmotion.x;
            e.y = xe.xmotion.y;
            events.push_back(e);
            break;
        case xcode::Expose_:
            // The server has filled the area from the window's frame already.
            if (const Native* native = find(e.hwnd); native && native->frame) break;
            e.kind = NativeEvent::Kind::Expose;
            e.area = RECT{xe.xexpose.x, xe.xexpose.y, xe.xexpose.x + xe.xexpose.width,
                          xe.xexpose.y + xe.xexpose.height};
            events.push_back(e);
            break;
        case ClientMessage:
            if (xe.xclient.message_type == m_wmProtocols &&
                static_cast<Atom>(xe.xclient.data.l[0]) == m_wmDeleteWindow) {
                e.kind = NativeEvent::Kind::CloseRequest;
                events.push_back(e);
            }
            break;
        case xcode::FocusIn_:
        case xcode::FocusOut_:
            // Grabs (a window manager's key bindings) and moves between a window and its
            // children are no change of the focus for the program.
            if (xe.xfocus.mode == NotifyGrab || xe.xfocus.mode == NotifyUngrab ||
                xe.xfocus.detail == NotifyInferior || xe.xfocus.detail == NotifyPointer)
                break;
            e.kind = xe.type == xcode::FocusIn_ ? NativeEvent::Kind::FocusIn
                                                : NativeEvent::Kind::FocusOut;
            events.push_back(e);
            break;
        case MapNotify:
            if (Native* native = find(e.hwnd)) seenMapped(*native);
            break;
        case UnmapNotify:
            if (Native* native = find(e.hwnd)) native->mapped = false;
            break;
        default:
            break;
    }
}

void X11WindowSystem::pumpEvents(std::vector<NativeEvent>& events) {
    // XPending flushes and looks at the socket without blocking: one cheap call when idle.
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        translate(&event, events);
    }
}

void X11WindowSystem::catchUpInput() {
    // The server answers a sync only after every event it had for us is on the connection: keys
    // another client (a keyboard wedge's driver, xdotool) made it send before are among them.
    XSync(m_display, False);
}

void X11WindowSystem::waitEvents(int timeoutMs) {
    // Events already read into Xlib's queue would never wake poll(). XPending also flushes what
    // was drawn, before the sleep.
    if (XPending(m_display) > 0) return;
    pollfd fds[2] = {{ConnectionNumber(m_display), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    poll(fds, m_wakeFd >= 0 ? 2 : 1, timeoutMs < 0 ? -1 : timeoutMs);
    if (fds[1].revents & POLLIN) {
        std::uint64_t count = 0;
        ssize_t got = read(m_wakeFd, &count, sizeof count);
        (void)got;
    }
    // A hang-up is seen by the next XPending, which runs the I/O error handler.
    if (fds[0].revents & (POLLHUP | POLLERR)) XPending(m_display);
}

void X11WindowSystem::wake() {
    if (m_wakeFd < 0) return;
    const std::uint64_t one = 1;
    ssize_t written = write(m_wakeFd, &one, sizeof one);
    (void)written;
}
