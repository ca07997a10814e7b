#pragma once
// The window system of a real X display: Xlib windows without a frame (the window manager is
// asked not to decorate them; override-redirect is not used, so a window manager still stacks
// and focuses them), the SHAPE extension for the bounding and the input region, XPutImage to
// copy the backing stores to the server, and the keyboard through XLookupString.
//
// Pixels go to the server with XPutImage straight from the backing store when the screen's
// visual holds them as they are (24-bit true colour in 32-bit words, the rule): no cairo-xlib
// surface, no shared-memory pool, no RENDER round trips at start-up. Any other visual goes
// through cairo-xlib, which converts.
//
// Each window's pixels are kept on the server too, in a pixmap that is the window's background:
// a present puts the pixels there and then clears that area of the window, which the server fills
// from the background. So the server shows a window mapped after its first paint finished at
// once, and answers an exposure itself without asking the program (no Expose is reported while
// the pixmap is there). A resize drops the pixmap until the next present of the whole window.
//
// The wait polls the connection and an eventfd that wake() writes, so another thread's post ends
// it at once.
//
// Hazard: a lost connection to the server cannot be recovered from in Xlib. It is reported on
// stderr and the process ends, with status 70 (EX_SOFTWARE) unless the program has said what
// the loss means at that moment (SetConnectionLostHandler), rather than hanging in a read.
#include <chrono>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/winapi/WindowSystem.h"

// Xlib stays out of this header: its macros (Expose, FocusIn, None, ...) collide with names of
// the layer above.
struct _XDisplay;

class X11WindowSystem : public WindowSystem {
public:
    // An empty name means $DISPLAY. Throws EOSError naming the display when it cannot be opened.
    explicit X11WindowSystem(const AnsiString& displayName = AnsiString());
    ~X11WindowSystem() override;
    X11WindowSystem(const X11WindowSystem&) = delete;
    X11WindowSystem& operator=(const X11WindowSystem&) = delete;

    // For tests and diagnostics: the connection and a window's X id (0 for an unknown window).
    _XDisplay* display() const { return m_display; }
    unsigned long nativeWindow(HWND hwnd) const;
    bool hasShapeExtension() const { return m_hasShape; }
    // The status of a process whose connection was lost, unless a handler says otherwise.
    static constexpr int ConnectionLostStatus = 70;
    // Called when the connection is lost, after the report on stderr, on the thread that noticed
    // it, from inside Xlib: it may write its own lines, and returns the status the process ends
    // with; it must not return into the window system or throw. Process-wide; null: 70.
    using ConnectionLostHandler = int (*)();
    static void SetConnectionLostHandler(ConnectionLostHandler handler);
    // How long showing with the focus waits for the server (or the window manager) to map.
    static constexpr std::chrono::milliseconds MapTimeout{3000};

    void createWindow(HWND hwnd, const WindowCreateParams& params) override;
    void destroyWindow(HWND hwnd) override;
    void showWindow(HWND hwnd, bool visible, bool takeFocus) override;
    void moveWindow(HWND hwnd, int x, int y, int width, int height) override;
    void setTitle(HWND hwnd, const AnsiString& title) override;
    void setShape(HWND hwnd, const std::vector<RECT>& rectangles) override;
    void setCursor(HWND hwnd, int cursorId) override;
    void setIcon(HWND hwnd, const PixelBuffer& icon) override;
    void present(HWND hwnd, const PixelBuffer& backingStore, const RECT& area) override;
    void pumpEvents(std::vector<NativeEvent>& events) override;
    void catchUpInput() override;
    void waitEvents(int timeoutMs) override;
    void wake() override;
    int screenWidth() const override;
    int screenHeight() const override;
    bool isHeadless() const override { return false; }

private:
    struct Native {
        unsigned long id = 0;  // the X window
        int width = 1, height = 1;
        bool mapped = false;      // MapNotify seen
        bool mapAsked = false;    // mapped or about to be: presents go to the window
        unsigned long frame = 0;  // the pixels on the server, the window's background; or 0
    };

    Native* find(HWND hwnd);
    void translate(const void* xevent, std::vector<NativeEvent>& events);
    bool waitForMap(Native& native);
    void copyPixels(unsigned long drawable, int width, int height, const PixelBuffer& backingStore,
                    const RECT& area);
    void dropFrame(Native& native);
    void seenMapped(Native& native);

    _XDisplay* m_display = nullptr;
    int m_screen = 0;
    bool m_hasShape = false;
    bool m_putImage = false;      // the visual takes the backing store's words as they are
    struct _XGC* m_gc = nullptr;  // for XPutImage
    unsigned long m_wmProtocols = 0, m_wmDeleteWindow = 0, m_motifHints = 0, m_netWmIcon = 0,
                  m_netWmName = 0,
                  m_utf8String = 0;          // atoms
    unsigned long m_arrow = 0, m_watch = 0;  // cursors
    int m_wakeFd = -1;                       // eventfd written by wake()
    std::map<HWND, Native> m_windows;
    std::unordered_map<unsigned long, HWND> m_byId;
};
