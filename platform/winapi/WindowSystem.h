#pragma once
// The seam between the OS-call layer and a window system (X11, or headless for tests and for
// machines without a display). Small on purpose: the layer above keeps every window's state,
// backing store and region; a window system only mirrors them natively and reports input.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/winapi/Windows.h"

// What a window system reports; turned into messages by the layer above.
struct NativeEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        Char,
        MouseDown,
        MouseUp,
        MouseMove,
        Expose,
        CloseRequest,
        FocusIn,
        FocusOut
    };
    Kind kind = Kind::Expose;
    HWND hwnd = nullptr;
    WORD virtualKey = 0;          // KeyDown, KeyUp
    unsigned char character = 0;  // Char: a 1252 byte
    int x = 0, y = 0;             // mouse: client coordinates
    RECT area;                    // Expose
    bool shift = false, control = false, alt = false;
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    virtual void createWindow(HWND hwnd, const WindowCreateParams& params) = 0;
    virtual void destroyWindow(HWND hwnd) = 0;
    virtual void showWindow(HWND hwnd, bool visible, bool takeFocus) = 0;
    virtual void moveWindow(HWND hwnd, int x, int y, int width, int height) = 0;
    virtual void setTitle(HWND hwnd, const AnsiString& title) = 0;
    // The rows of the window's region as rectangles (client coordinates); empty: no region.
    virtual void setShape(HWND hwnd, const std::vector<RECT>& rectangles) = 0;
    virtual void setCursor(HWND hwnd, int cursorId) = 0;
    // Empty: no icon. The pixels are the caller's: copy what is kept.
    virtual void setIcon(HWND hwnd, const PixelBuffer& icon) = 0;
    // Shows the area of the backing store on screen.
    virtual void present(HWND hwnd, const PixelBuffer& backingStore, const RECT& area) = 0;
    // Appends the native events that are ready, without blocking.
    virtual void pumpEvents(std::vector<NativeEvent>& events) = 0;
    // Waits until the window system has handed over every input event it already holds for
    // this program, so that the next pumpEvents sees them (a round trip to an X server).
    virtual void catchUpInput() {}
    // Blocks until a native event is ready, wake() is called or the timeout (ms; -1 forever)
    // ends.
    virtual void waitEvents(int timeoutMs) = 0;
    // From any thread: ends the waitEvents under way, or else makes the next one return at once.
    virtual void wake() = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual bool isHeadless() const = 0;
};

// The window system of the process, set by the program (or by the UI library's start-up) before
// the first window; CurrentWindowSystem throws EOSError while none is set. Replacing it while
// windows exist is a programming error.
void SetWindowSystem(std::unique_ptr<WindowSystem> system);
WindowSystem& CurrentWindowSystem();
