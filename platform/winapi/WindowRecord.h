#pragma once
// Internal: the state the OS-call layer keeps for one window. The window system only mirrors it.
#include <cstdint>
#include <memory>

#include "platform/winapi/Windows.h"

namespace winapi::detail {

struct WindowRecord {
    WindowRecord() = default;
    ~WindowRecord();
    WindowRecord(const WindowRecord&) = delete;
    WindowRecord& operator=(const WindowRecord&) = delete;

    HWND handle = nullptr;
    WindowCreateParams params;
    RECT bounds;  // screen coordinates; the client area is the whole window
    bool visible = false;
    // Shown, but not yet handed to the window system: that happens with its first paint, once
    // the queue has run dry, so that what the handlers of the show and of the activation set is
    // in the first frame on screen.
    bool showPending = false;
    bool enabled = true;
    bool destroying = false;  // inside DestroyWindow: WM_DESTROY handlers may ask again
    // The window's size. Shared with the device contexts of paints under way, which may
    // outlast a resize or the window itself.
    std::shared_ptr<PixelBuffer> store;
    bool hasInvalid = false;
    RECT invalid;                  // union of what was marked since the last BeginPaint
    std::uint64_t paintCount = 0;  // BeginPaint calls, to see whether a WM_PAINT handler painted
    HRGN region = nullptr;         // owned; nullptr: the whole rectangle
    int cursorId = 0;              // none set yet: the first SetWindowCursor always applies

    int width() const { return bounds.right - bounds.left; }
    int height() const { return bounds.bottom - bounds.top; }
    // Inside the client area and the region.
    bool hitTest(int x, int y) const;
};

}  // namespace winapi::detail

// A device context: from BeginPaint to EndPaint.
struct HDC__ {
    std::shared_ptr<PixelBuffer> pixels;
    RECT clip;
};
