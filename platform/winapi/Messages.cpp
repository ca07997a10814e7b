// The message queue of each thread, the translation of native events into messages, and
// painting (invalid areas, WM_PAINT, BeginPaint/EndPaint).
//
// Hazard: window procedures run inside SendMessageA, DispatchMessageA and the paint calls, and
// may create, destroy, show or hide windows (a modal dialog runs a whole nested loop). Nothing
// here holds a pointer to a WindowRecord across a call into a window procedure; the handle is
// looked up again afterwards.
#include "platform/winapi/Windows.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/winapi/KeyCodes.h"
#include "platform/winapi/ThreadState.h"
#include "platform/winapi/WindowSystem.h"

using namespace winapi::detail;

namespace {

constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;

bool InRange(UINT message, UINT filterMin, UINT filterMax) {
    if (filterMin == 0 && filterMax == 0) return true;
    return message >= filterMin && message <= filterMax;
}

bool Matches(const MSG& m, HWND hwnd, UINT filterMin, UINT filterMax) {
    return (!hwnd || m.hwnd == hwnd) && InRange(m.message, filterMin, filterMax);
}

RECT Intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool Empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

using Input = QueuedMessage::Input;

void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Input input = Input::None,
          bool scripted = false) {
    State().posted.push_back(QueuedMessage{MSG{hwnd, message, wParam, lParam}, input, scripted});
}

WPARAM MouseKeys(const ThreadState& state, bool buttonDown) {
    return (buttonDown ? MK_LBUTTON : 0) | (state.shift ? MK_SHIFT : 0) |
           (state.control ? MK_CONTROL : 0);
}

// A native event becomes zero or more queued messages. Input for a disabled window, and pointer
// input outside a window's region, stops here.
void Translate(const NativeEvent& event) {
    ThreadState& state = State();
    using Kind = NativeEvent::Kind;
    const bool keyboard =
        event.kind == Kind::KeyDown || event.kind == Kind::KeyUp || event.kind == Kind::Char;
    // Scripts may leave the window out of a key: it goes where keys go, the active window.
    const HWND hwnd = keyboard && !event.hwnd ? state.active : event.hwnd;
    WindowRecord* window = FindWindow(hwnd);
    if (!window) return;
    const bool input = keyboard || event.kind == Kind::MouseDown || event.kind == Kind::MouseUp ||
                       event.kind == Kind::MouseMove;
    if (input) {
        state.shift = event.shift;
        state.control = event.control;
        state.alt = event.alt;
    }
    const LPARAM alt = event.alt ? KeyAltBit : 0;
    switch (event.kind) {
        case Kind::KeyDown:
            // Keyboard input is not judged here but when it is taken off the queue, where it goes
            // to the window active then: a key the window system still aims at a window that a
            // modal dialog has since disabled belongs to the dialog, not to nobody.
            state.keysDown.set(event.virtualKey & 0xFF);
            Post(hwnd, event.alt ? WM_SYSKEYDOWN : WM_KEYDOWN, event.virtualKey, KeyDownBits | alt,
                 Input::Keyboard);
            break;
        case Kind::KeyUp:
            state.keysDown.reset(event.virtualKey & 0xFF);
            Post(hwnd, event.alt ? WM_SYSKEYUP : WM_KEYUP, event.virtualKey, KeyUpBits | alt,
                 Input::Keyboard);
            break;
        case Kind::Char:
            Post(hwnd, event.alt ? WM_SYSCHAR : WM_CHAR, event.character, KeyDownBits | alt,
                 Input::Keyboard);
            break;
        case Kind::MouseDown:
            if (window->enabled && window->hitTest(event.x, event.y)) {
                state.capture = hwnd;
                Post(hwnd, WM_LBUTTONDOWN, MouseKeys(state, true), MAKELPARAM(event.x, event.y),
                     Input::Pointer);
            }
            break;
        case Kind::MouseUp:
            // The release of a press that the window took is its own wherever it happens, or a
            // control that captured the mouse would never see the button come up.
            if (window->enabled && (state.capture == hwnd || window->hitTest(event.x, event.y)))
                Post(hwnd, WM_LBUTTONUP, MouseKeys(state, false), MAKELPARAM(event.x, event.y),
                     Input::Pointer);
            if (state.capture == hwnd) state.capture = nullptr;
            break;
        case Kind::MouseMove:
            if (window->enabled && (state.capture == hwnd || window->hitTest(event.x, event.y)))
                Post(hwnd, WM_MOUSEMOVE, MouseKeys(state, state.capture == hwnd),
                     MAKELPARAM(event.x, event.y), Input::Pointer);
            break;
        case Kind::Expose: {
            // The backing store holds what the window last drew: the exposed area is copied from
            // it, not drawn again. What is still to be painted there is presented by its paint.
            // A window that has never painted has nothing to copy yet.
            const RECT area = Intersect(event.area, RECT{0, 0, window->width(), window->height()});
            if (window->paintCount == 0)
                Invalidate(*window, &area);
            else if (window->visible && !Empty(area))
                CurrentWindowSystem().present(hwnd, *window->store, area);
            break;
        }
        case Kind::CloseRequest:
            // A disabled window is below a modal one: it cannot be closed from the outside.
            if (window->enabled) Post(hwnd, WM_CLOSE, 0, 0);
            break;
        case Kind::FocusIn:
            // Only a change of the active window is news; the window system's focus flickers
            // (grabs, a window manager reparenting) and a deactivation by focus leaving the
            // application is not reported, so the application's active window stays put while it is
            // in the background.
            if (state.active != hwnd && window->visible && window->enabled) {
                const HWND previous = state.active;
                state.active = hwnd;
                if (previous)
                    Post(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
                Post(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
            }
            break;
        case Kind::FocusOut:
            break;
    }
}

// Messages other threads posted to this thread's windows join the queue.
void TakeInbox() {
    Inbox& inbox = *State().inbox;
    if (!inbox.filled.load(std::memory_order_acquire)) return;
    std::vector<MSG> arrived;
    {
        std::lock_guard lock(inbox.mutex);
        arrived.swap(inbox.messages);
        inbox.filled.store(false, std::memory_order_relaxed);
    }
    for (const MSG& m : arrived) Post(m.hwnd, m.message, m.wParam, m.lParam);
}

void PumpNative() {
    TakeInbox();
    WindowSystem* system = WindowSystemOrNull();
    if (!system) return;
    ThreadState& state = State();
    state.events.clear();
    system->pumpEvents(state.events);
    for (const NativeEvent& event : state.events) Translate(event);
    state.events.clear();
}

// The first window that needs painting, in creation order; nullptr when none does.
WindowRecord* PaintPending(HWND filter) {
    for (auto& [id, window] : State().windows)
        if ((window->hasInvalid || window->showPending) && window->visible &&
            (!filter || window->handle == filter))
            return window.get();
    return nullptr;
}

// Routes a queued message as it is taken: keyboard input to the active window (to the window it
// was aimed at while none is active), pointer input only to a window that still takes it.
// False: the message has nobody left and is dropped.
bool Route(QueuedMessage& queued) {
    MSG& m = queued.msg;
    switch (queued.input) {
        case Input::Keyboard: {
            if (const HWND active = State().active) m.hwnd = active;
            const WindowRecord* window = FindWindow(m.hwnd);
            return window && window->enabled;
        }
        case Input::Pointer: {
            const WindowRecord* window = FindWindow(m.hwnd);
            return window && window->enabled;
        }
        case Input::None:
            break;
    }
    // The queue holds windows weakly: a message outliving its window is dropped.
    return !m.hwnd || FindWindow(m.hwnd);
}

bool SomethingPending() {
    TakeInbox();
    ThreadState& state = State();
    std::erase_if(state.posted, [](QueuedMessage& q) { return !Route(q); });
    return !state.posted.empty() || state.quitPending || PaintPending(nullptr);
}

}  // namespace

namespace winapi::detail {

void Invalidate(WindowRecord& window, const RECT* rect) {
    const RECT client{0, 0, window.width(), window.height()};
    const RECT area = rect ? Intersect(*rect, client) : client;
    if (Empty(area)) return;
    if (!window.hasInvalid) {
        window.invalid = area;
        window.hasInvalid = true;
        return;
    }
    RECT& u = window.invalid;
    u = RECT{std::min(u.left, area.left), std::min(u.top, area.top), std::max(u.right, area.right),
             std::max(u.bottom, area.bottom)};
}

void DispatchPaint(HWND hwnd) {
    WindowRecord* window = FindWindow(hwnd);
    if (!window) return;
    const std::uint64_t before = window->paintCount;
    if (window->params.proc) window->params.proc(hwnd, WM_PAINT, 0, 0);
    window = FindWindow(hwnd);
    if (window && window->paintCount == before && window->hasInvalid) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        window = FindWindow(hwnd);
    }
    // Shown since the last paint: the window system gets the window now, painted (see
    // ShowWindow). The focus goes with it when it is still the active window.
    if (window && window->showPending && window->visible) {
        window->showPending = false;
        CurrentWindowSystem().showWindow(hwnd, true, State().active == hwnd);
    }
}

}  // namespace winapi::detail

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A null window is a message for the thread itself; DispatchMessageA does nothing with it.
    if (hwnd && !FindWindow(hwnd))
        return PostToOwner(hwnd, MSG{hwnd, msg, wParam, lParam}) ? TRUE : FALSE;
    Post(hwnd, msg, wParam, lParam);
    return TRUE;
}

BOOL PostInputMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const Input input = InputKind(msg);
    if (input == Input::None) return FALSE;
    if (input == Input::Pointer && !FindWindow(hwnd)) return FALSE;
    Post(hwnd, msg, wParam, lParam, input, true);
    return TRUE;
}

int DiscardKeyboardInput() {
    if (WindowSystem* system = WindowSystemOrNull()) system->catchUpInput();
    PumpNative();
    int typed = 0;
    std::erase_if(State().posted, [&typed](const QueuedMessage& q) {
        if (q.input != Input::Keyboard) return false;
        if (!q.scripted && IsKeyPress(q.msg.message)) ++typed;
        return true;
    });
    return typed;
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const WindowRecord* window = FindWindow(hwnd);
    if (!window || !window->params.proc) return 0;
    return window->params.proc(hwnd, msg, wParam, lParam);
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    PumpNative();
    ThreadState& state = State();
    const bool remove = (removeMsg & PM_REMOVE) != 0;
    for (auto it = state.posted.begin(); it != state.posted.end();) {
        if (!Route(*it)) {
            it = state.posted.erase(it);
            continue;
        }
        if (Matches(it->msg, hwnd, filterMin, filterMax)) {
            if (msg) *msg = it->msg;
            if (remove) state.posted.erase(it);
            return TRUE;
        }
        ++it;
    }
    // WM_QUIT whatever the filter: a nested loop that filters must still see the end.
    if (state.quitPending) {
        if (msg) *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(state.quitCode), 0};
        if (remove) state.quitPending = false;
        return TRUE;
    }
    // WM_PAINT stays until BeginPaint validates the area, whatever removeMsg says.
    if (InRange(WM_PAINT, filterMin, filterMax)) {
        if (const WindowRecord* window = PaintPending(hwnd)) {
            if (msg) *msg = MSG{window->handle, WM_PAINT, 0, 0};
            return TRUE;
        }
    }
    return FALSE;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    MSG local;
    MSG* out = msg ? msg : &local;
    while (!PeekMessageA(out, hwnd, filterMin, filterMax, PM_REMOVE)) WaitMessage(-1);
    return out->message == WM_QUIT ? FALSE : TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg || !msg->hwnd || !FindWindow(msg->hwnd)) return 0;
    if (msg->message == WM_PAINT) {
        DispatchPaint(msg->hwnd);
        return 0;
    }
    return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) {
    ThreadState& state = State();
    state.quitPending = true;
    state.quitCode = exitCode;
}

void WaitMessage(int timeoutMs) {
    if (SomethingPending()) return;
    if (WindowSystem* system = WindowSystemOrNull()) {
        system->waitEvents(timeoutMs);
        return;
    }
    // Without a window system nothing can arrive on this thread; do not spin the caller's loop
    // at full speed, but do not hang it either.
    const int ms = timeoutMs < 0 ? 10 : std::min(timeoutMs, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::int16_t GetKeyState(int virtKey) {
    const ThreadState& state = State();
    bool down = false;
    switch (virtKey) {
        case VK_SHIFT:
            down = state.shift;
            break;
        case VK_CONTROL:
            down = state.control;
            break;
        case VK_MENU:
            down = state.alt;
            break;
        default:
            down = virtKey >= 0 && virtKey < 256 &&
                   state.keysDown.test(static_cast<std::size_t>(virtKey));
            break;
    }
    return down ? static_cast<std::int16_t>(-32768) : std::int16_t{0};
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL /*erase*/) {
    WindowRecord* window = FindWindow(hwnd);
    if (!window) return FALSE;
    Invalidate(*window, rect);
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    const WindowRecord* window = FindWindow(hwnd);
    if (!window) return FALSE;
    if ((window->hasInvalid || window->showPending) && window->visible) DispatchPaint(hwnd);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    WindowRecord* window = FindWindow(hwnd);
    if (!window || !ps) return nullptr;
    ps->rcPaint = window->hasInvalid ? window->invalid : RECT{};
    window->hasInvalid = false;
    ++window->paintCount;
    // The context shares the store: it stays valid even if the window is destroyed or resized
    // before EndPaint.
    ps->hdc = new HDC__{window->store, ps->rcPaint};
    return ps->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps || !ps->hdc) return FALSE;
    delete ps->hdc;
    WindowRecord* window = FindWindow(hwnd);
    if (!window) return FALSE;
    const RECT area = Intersect(ps->rcPaint, RECT{0, 0, window->width(), window->height()});
    if (window->visible && !Empty(area)) CurrentWindowSystem().present(hwnd, *window->store, area);
    return TRUE;
}

PixelBuffer* GetDCPixels(HDC dc) {
    return dc ? dc->pixels.get() : nullptr;
}

int GetClipBox(HDC dc, RECT* rect) {
    if (!dc || !rect) return 0;
    *rect = dc->clip;
    return Empty(dc->clip) ? NULLREGION : SIMPLEREGION;
}

const PixelBuffer* GetWindowPixels(HWND hwnd) {
    const WindowRecord* window = FindWindow(hwnd);
    return window ? window->store.get() : nullptr;
}
