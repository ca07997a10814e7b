// Window calls: creation and destruction, visibility, bounds, enabling, activation, regions,
// cursors, icons and metrics. Messages and painting are in Messages.cpp, modules in Modules.cpp.
#include "platform/winapi/Windows.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/rtl/EOSError.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/RegionObject.h"
#include "platform/winapi/ThreadState.h"
#include "platform/winapi/WinapiTexts.h"
#include "platform/winapi/WindowSystem.h"

using namespace winapi::detail;

namespace {

// X11 and the drawing back ends take sizes as 16-bit quantities in places.
constexpr int MaxWindowSize = 32767;

std::shared_ptr<PixelBuffer> NewBackingStore(int width, int height) {
    try {
        return std::make_shared<PixelBuffer>(width, height);
    } catch (const std::bad_alloc&) {
        throw EOSError(FormatText(winapi::texts::NoBackingStore,
                                  {std::to_string(width), std::to_string(height)}));
    }
}

bool ValidSize(int width, int height) {
    return width >= 0 && height >= 0 && width <= MaxWindowSize && height <= MaxWindowSize;
}

// The active window is going away (hidden or destroyed): its owner becomes active when it can
// take it, so that closing a dialog gives the keys back to the form below.
void HandOverActivation(WindowRecord& window) {
    ThreadState& state = State();
    if (state.active != window.handle) return;
    const HWND leaving = window.handle;
    const HWND owner = window.params.owner;
    state.active = nullptr;
    SendMessageA(leaving, WM_ACTIVATE, WA_INACTIVE, 0);
    if (const WindowRecord* o = FindWindow(owner);
        o && o->visible && o->enabled && state.active == nullptr)
        SetActiveWindow(owner);
}

}  // namespace

HWND CreateWindowA(const WindowCreateParams& params) {
    if (!ValidSize(params.width, params.height))
        throw EOSError(FormatText(winapi::texts::BadWindowSize,
                                  {std::to_string(params.width), std::to_string(params.height)}));
    WindowSystem& system = CurrentWindowSystem();
    auto window = std::make_unique<WindowRecord>();
    window->handle = NewHandle();
    window->params = params;
    if (params.owner && !FindWindow(params.owner)) window->params.owner = nullptr;
    window->bounds = RECT{params.x, params.y, params.x + params.width, params.y + params.height};
    window->store = NewBackingStore(params.width, params.height);
    const HWND hwnd = window->handle;
    system.createWindow(hwnd, window->params);
    State().windows.emplace(reinterpret_cast<std::uintptr_t>(hwnd), std::move(window));
    RegisterInbox(hwnd, State().inbox);
    ++LiveWindowCount();
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
    WindowRecord* window = FindWindow(hwnd);
    if (!window || window->destroying) return FALSE;
    window->destroying = true;
    ThreadState& state = State();
    // Owned windows go first: a dialog never outlives its owner.
    std::vector<HWND> owned;
    for (const auto& [id, w] : state.windows)
        if (w->params.owner == hwnd) owned.push_back(w->handle);
    for (HWND h : owned) DestroyWindow(h);

    window = FindWindow(hwnd);
    if (!window) return TRUE;  // a handler destroyed it on the way
    if (window->visible) {
        window->visible = false;
        if (WindowSystem* system = WindowSystemOrNull()) system->showWindow(hwnd, false, false);
    }
    HandOverActivation(*window);
    SendMessageA(hwnd, WM_DESTROY, 0, 0);

    if (state.capture == hwnd) state.capture = nullptr;
    if (state.active == hwnd) state.active = nullptr;
    for (auto& [id, w] : state.windows)
        if (w->params.owner == hwnd) w->params.owner = nullptr;
    // Keyboard input stays: it belongs to whichever window is active when it is taken.
    std::erase_if(state.posted, [hwnd](const QueuedMessage& q) {
        return q.msg.hwnd == hwnd && q.input != QueuedMessage::Input::Keyboard;
    });
    UnregisterInbox(hwnd);
    if (WindowSystem* system = WindowSystemOrNull()) system->destroyWindow(hwnd);
    state.windows.erase(reinterpret_cast<std::uintptr_t>(hwnd));
    --LiveWindowCount();
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return FindWindow(hwnd) ? TRUE : FALSE;
}

void* GetWindowUserData(HWND hwnd) {
    const WindowRecord* window = FindWindow(hwnd);
    return window ? window->params.userData : nullptr;
}

BOOL ShowWindow(HWND hwnd, int cmdShow) {
    WindowRecord* window = FindWindow(hwnd);
    if (!window) return FALSE;
    const BOOL wasVisible = window->visible ? TRUE : FALSE;
    const bool show = cmdShow != SW_HIDE;
    if (show == window->visible) {
        if (show && cmdShow == SW_SHOW) SetActiveWindow(hwnd);
        return wasVisible;
    }
    window->visible = show;
    if (show) {
        // The window system shows the window with its first paint (DispatchPaint), which comes
        // once the queue has run dry: the first frame on screen is the finished window, with
        // whatever the activation's handlers put in it, not an empty or half-filled one that
        // fills in a paint later.
        window->showPending = true;
        SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if ((window = FindWindow(hwnd)) == nullptr) return wasVisible;
        Invalidate(*window, nullptr);
        if (cmdShow == SW_SHOW && window->visible) SetActiveWindow(hwnd);
        return wasVisible;
    }
    window->showPending = false;
    CurrentWindowSystem().showWindow(hwnd, false, false);
    SendMessageA(hwnd, WM_SHOWWINDOW, FALSE, 0);
    if ((window = FindWindow(hwnd)) != nullptr) HandOverActivation(*window);
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    const WindowRecord* window = FindWindow(hwnd);
    return window && window->visible ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    WindowRecord* window = FindWindow(hwnd);
    if (!window || !ValidSize(width, height)) return FALSE;
    const bool moved = x != window->bounds.left || y != window->bounds.top;
    const bool resized = width != window->width() || height != window->height();
    if (resized) {
        // Keep what was drawn where it still fits; the rest is painted on the next WM_PAINT.
        std::shared_ptr<PixelBuffer> store = NewBackingStore(width, height);
        store->CopyFrom(*window->store);
        window->store = std::move(store);
        if (window->hasInvalid) {
            window->invalid.right = std::min(window->invalid.right, width);
            window->invalid.bottom = std::min(window->invalid.bottom, height);
            window->hasInvalid = window->invalid.left < window->invalid.right &&
                                 window->invalid.top < window->invalid.bottom;
        }
    }
    window->bounds = RECT{x, y, x + width, y + height};
    if (moved || resized) CurrentWindowSystem().moveWindow(hwnd, x, y, width, height);
    if (resized || repaint) Invalidate(*window, nullptr);
    if (moved) SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(x, y));
    if (resized && IsWindow(hwnd)) SendMessageA(hwnd, WM_SIZE, 0, MAKELPARAM(width, height));
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    const WindowRecord* window = FindWindow(hwnd);
    if (!window || !rect) return FALSE;
    *rect = window->bounds;
    return TRUE;
}

BOOL SetWindowTextA(HWND hwnd, const AnsiString& text) {
    WindowRecord* window = FindWindow(hwnd);
    if (!window) return FALSE;
    window->params.title = text;
    CurrentWindowSystem().setTitle(hwnd, text);
    return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    WindowRecord* window = FindWindow(hwnd);
    if (!window) return FALSE;
    const BOOL wasDisabled = window->enabled ? FALSE : TRUE;
    const bool enabled = enable != FALSE;
    if (enabled == window->enabled) return wasDisabled;
    window->enabled = enabled;
    ThreadState& state = State();
    if (!enabled && state.capture == hwnd) state.capture = nullptr;
    SendMessageA(hwnd, WM_ENABLE, enabled ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    const WindowRecord* window = FindWindow(hwnd);
    return window && window->enabled ? TRUE : FALSE;
}

HWND SetActiveWindow(HWND hwnd) {
    WindowRecord* window = FindWindow(hwnd);
    if (!window) return nullptr;
    ThreadState& state = State();
    const HWND previous = state.active;
    if (previous == hwnd) return previous;
    state.active = hwnd;
    // A window still waiting for its first paint takes the focus when it is shown.
    if (window->visible && !window->showPending) CurrentWindowSystem().showWindow(hwnd, true, true);
    if (previous && IsWindow(previous))
        SendMessageA(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
    // A handler of the deactivation may have activated yet another window: that one wins.
    if (state.active == hwnd && IsWindow(hwnd))
        SendMessageA(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
    return previous;
}

HWND GetActiveWindow() {
    return State().active;
}

BOOL SetForegroundWindow(HWND hwnd) {
    const WindowRecord* window = FindWindow(hwnd);
    if (!window || !window->visible) return FALSE;
    SetActiveWindow(hwnd);
    return TRUE;
}

DWORD GetCurrentThreadId() {
    return static_cast<DWORD>(gettid());
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam) {
    if (threadId != GetCurrentThreadId() || !proc) return FALSE;
    // Listed first: the callback may make or destroy windows.
    std::vector<HWND> handles;
    for (const auto& [id, w] : State().windows)
        if (!w->destroying) handles.push_back(w->handle);
    bool listed = false;
    for (HWND h : handles) {
        if (!FindWindow(h)) continue;
        listed = true;
        if (!proc(h, lParam)) return FALSE;
    }
    return listed ? TRUE : FALSE;
}

HWND GetInputTargetWindow() {
    return GetActiveWindow();
}

void SetWindowIcon(HWND hwnd, const PixelBuffer& icon) {
    if (FindWindow(hwnd)) CurrentWindowSystem().setIcon(hwnd, icon);
}

int GetSystemMetrics(int index) {
    const WindowSystem* system = WindowSystemOrNull();
    if (!system) return 0;
    switch (index) {
        case SM_CXSCREEN:
            return system->screenWidth();
        case SM_CYSCREEN:
            return system->screenHeight();
        default:
            return 0;
    }
}

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
    WindowRecord* window = FindWindow(hwnd);
    if (!window) return 0;
    HRGN__* r = nullptr;
    if (region) {
        r = LiveRegion(region);
        // A region that another window owns cannot be given away a second time.
        if (!r || (r->owner && r->owner != hwnd)) return 0;
    }
    if (window->region && window->region != region) FreeRegion(window->region);
    window->region = r;
    if (r) r->owner = hwnd;
    CurrentWindowSystem().setShape(hwnd, r ? r->rectangles() : std::vector<RECT>{});
    if (redraw) Invalidate(*window, nullptr);
    return 1;
}

HRGN GetWindowRgnHandle(HWND hwnd) {
    const WindowRecord* window = FindWindow(hwnd);
    return window ? window->region : nullptr;
}

HCURSOR LoadCursorA(HMODULE /*instance*/, int id) {
    // Standard shapes only: the handle is the shape's number.
    if (id != IDC_ARROW && id != IDC_WAIT) return nullptr;
    return reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(id));
}

void SetWindowCursor(HWND hwnd, HCURSOR cursor) {
    WindowRecord* window = FindWindow(hwnd);
    if (!window) return;
    const int id = cursor ? static_cast<int>(reinterpret_cast<std::uintptr_t>(cursor)) : IDC_ARROW;
    if (id == window->cursorId) return;
    window->cursorId = id;
    CurrentWindowSystem().setCursor(hwnd, id);
}
