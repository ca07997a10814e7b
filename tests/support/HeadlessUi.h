#pragma once
// What the window tests above the OS-call layer share: the headless window system, chosen once
// per process before the first window (the OS-call layer keeps one for the whole process), the
// queue let run dry, and pixel probes of a window's picture. Header only: a test that includes
// it links the UI library already.
//
// On Windows the windows are the system's own, and Headless() gives what the tests inject and
// inspect there (SystemInputWin32.h): keys, clicks, paints and the screen's size, under the same
// names.

#include <cstdint>

#include "platform/vcl/TApplication.h"
#include "platform/winapi/Snapshot.h"
#ifdef _WIN32
#include "tests/support/SystemInputWin32.h"
#else
#include "platform/backends/headless/HeadlessWindowSystem.h"
#include "platform/winapi/WindowSystem.h"
#endif

#ifdef _WIN32

inline SystemInput& Headless() {
    return SystemInput::Instance();
}

// The area of the window's last paint.
inline RECT LastPresented(HWND hwnd) {
    return Headless().lastPresented(hwnd);
}

// The cursor the window shows over its client area, as the system asks it.
inline HCURSOR CursorOver(HWND hwnd) {
    SendMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
}

#else

// The process's headless window system, installed on first use; reach it for injected input.
inline HeadlessWindowSystem& Headless() {
    static bool chosen = [] {
        UseWindowSystem("headless");
        return true;
    }();
    (void)chosen;
    return dynamic_cast<HeadlessWindowSystem&>(CurrentWindowSystem());
}

inline RECT LastPresented(HWND hwnd) {
    return Headless().window(hwnd)->lastPresented;
}

inline HCURSOR CursorOver(HWND hwnd) {
    return LoadCursorA(nullptr, Headless().window(hwnd)->cursorId);
}

#endif

// The left button pressed, or released, at client coordinates of the window.
inline void InjectButton(HWND hwnd, int x, int y, bool pressed) {
#ifdef _WIN32
    if (pressed)
        Headless().injectPress(hwnd, x, y);
    else
        Headless().injectRelease(hwnd, x, y);
#else
    NativeEvent event;
    event.kind = pressed ? NativeEvent::Kind::MouseDown : NativeEvent::Kind::MouseUp;
    event.hwnd = hwnd;
    event.x = x;
    event.y = y;
    Headless().inject(event);
#endif
}

// The pointer moved to client coordinates of the window, the button held or not as it is.
inline void InjectMove(HWND hwnd, int x, int y) {
#ifdef _WIN32
    Headless().injectMove(hwnd, x, y);
#else
    NativeEvent event;
    event.kind = NativeEvent::Kind::MouseMove;
    event.hwnd = hwnd;
    event.x = x;
    event.y = y;
    Headless().inject(event);
#endif
}

// Lets every pending message run, paint included: injected events become messages on the first
// pump and what they cause on the next. Also empties the queue of what an earlier test left.
inline void Settle() {
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
}

// Runs ProcessMessages until the condition holds; the test's watchdog stops a loop that never
// gets there.
template <class Condition>
void PumpUntil(Condition condition) {
    while (!condition()) {
        Application->ProcessMessages();
        WaitMessage(5);
    }
}

// 0xRRGGBB of the window's pixel as it shows. Outside the region, or outside the window, the
// pixel is transparent and gives 0x1000000, which never equals a colour.
inline std::uint32_t Pixel(HWND hwnd, int x, int y) {
    const std::uint32_t argb = CreateWindowSnapshot(hwnd).At(x, y);
    if ((argb >> 24) != 0xFF) return 0x1000000;
    return argb & 0xFFFFFF;
}
