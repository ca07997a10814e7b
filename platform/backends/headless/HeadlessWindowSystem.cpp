/*
 * Stands in for a real window system by keeping window state in memory and taking its input from
 * injected events. The inject calls append to one queue, which waitEvents waits on and pumpEvents
 * drains in order; the window calls only record what was asked so that it can be read back. The
 * mutex covers the queue and the wake flag alone, so injection and wake may come from another
 * thread, while the window records are touched without it and belong to one thread.
 */
#include "platform/backends/headless/HeadlessWindowSystem.h"

#include <chrono>

#include "platform/winapi/KeyCodes.h"

HeadlessWindowSystem::HeadlessWindowSystem(int screenWidth, int screenHeight)
    : m_screenWidth(screenWidth), m_screenHeight(screenHeight) {}

void HeadlessWindowSystem::setScreenSize(int width, int height) {
    m_screenWidth = width;
    m_screenHeight = height;
}

void HeadlessWindowSystem::inject(const NativeEvent& event) {
    {
        std::lock_guard lock(m_mutex);
        m_injected.push_back(event);
    }
    m_injectedCv.notify_all();
}

WORD HeadlessWindowSystem::KeyOfCharacter(unsigned char c) {
    // Backspace, Tab, Enter and Esc are typed with their keys here, whose codes are the
    // characters themselves.
    if (c == 8 || c == 9 || c == 13 || c == 27) return c;
    return VirtualKeyOfCharacter(c);
}

// Queues KeyDown, then Char if there is a character, then KeyUp. A given character wins over the
// one derived from the key and shift; control and alt do not affect that choice. Each event takes
// the lock separately, so a pump on another thread may see the KeyDown before the rest.
void HeadlessWindowSystem::injectKeyPress(HWND hwnd, WORD vk,
                                          std::optional<unsigned char> character, bool shift,
                                          bool control, bool alt) {
    NativeEvent event;
    event.hwnd = hwnd;
    event.virtualKey = vk;
    event.shift = shift;
    event.control = control;
    event.alt = alt;
    event.kind = NativeEvent::Kind::KeyDown;
    inject(event);
    const std::optional<unsigned char> c = character ? character : CharacterOfVirtualKey(vk, shift);
    if (c) {
        NativeEvent ch = event;
        ch.kind = NativeEvent::Kind::Char;
        ch.character = *c;
        inject(ch);
    }
    event.kind = NativeEvent::Kind::KeyUp;
    inject(event);
}

// Shift is reported for A to Z only: 'A' goes out with shift, 'a' without. A character with no key
// becomes a lone Char event, with no KeyDown or KeyUp.
void HeadlessWindowSystem::injectCharacter(HWND hwnd, unsigned char character) {
    const WORD vk = KeyOfCharacter(character);
    if (vk != 0) {
        injectKeyPress(hwnd, vk, character, character >= 'A' && character <= 'Z');
        return;
    }
    NativeEvent event;
    event.kind = NativeEvent::Kind::Char;
    event.hwnd = hwnd;
    event.character = character;
    inject(event);
}

void HeadlessWindowSystem::injectClick(HWND hwnd, int x, int y) {
    NativeEvent event;
    event.hwnd = hwnd;
    event.x = x;
    event.y = y;
    event.kind = NativeEvent::Kind::MouseDown;
    inject(event);
    event.kind = NativeEvent::Kind::MouseUp;
    inject(event);
}

std::size_t HeadlessWindowSystem::pendingEvents() const {
    std::lock_guard lock(m_mutex);
    return m_injected.size();
}

// Returns a pointer into the window table, not a copy, so it must not be used after destroyWindow
// for that handle.
const HeadlessWindowSystem::WindowState* HeadlessWindowSystem::window(HWND hwnd) const {
    const auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? nullptr : &it->second;
}

HeadlessWindowSystem::WindowState* HeadlessWindowSystem::find(HWND hwnd) {
    const auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? nullptr : &it->second;
}

void HeadlessWindowSystem::createWindow(HWND hwnd, const WindowCreateParams& params) {
    WindowState& state = m_windows[hwnd];
    state.params = params;
    state.bounds = RECT{params.x, params.y, params.x + params.width, params.y + params.height};
}

void HeadlessWindowSystem::destroyWindow(HWND hwnd) {
    m_windows.erase(hwnd);
    if (m_focused == hwnd) m_focused = nullptr;
}

// Showing without takeFocus leaves the focus where it was; hiding the focused window leaves none
// focused.
void HeadlessWindowSystem::showWindow(HWND hwnd, bool visible, bool takeFocus) {
    WindowState* state = find(hwnd);
    if (!state) return;
    state->visible = visible;
    // Remembers the count at the latest show, so that presents made since then can be told from
    // earlier ones.
    if (visible) state->presentsWhenShown = state->presents;
    if (visible && takeFocus)
        m_focused = hwnd;
    else if (!visible && m_focused == hwnd)
        m_focused = nullptr;
}

void HeadlessWindowSystem::moveWindow(HWND hwnd, int x, int y, int width, int height) {
    if (WindowState* state = find(hwnd)) state->bounds = RECT{x, y, x + width, y + height};
}

void HeadlessWindowSystem::setTitle(HWND hwnd, const AnsiString& title) {
    if (WindowState* state = find(hwnd)) state->params.title = title;
}

void HeadlessWindowSystem::setShape(HWND hwnd, const std::vector<RECT>& rectangles) {
    if (WindowState* state = find(hwnd)) state->shape = rectangles;
}

void HeadlessWindowSystem::setCursor(HWND hwnd, int cursorId) {
    if (WindowState* state = find(hwnd)) state->cursorId = cursorId;
}

void HeadlessWindowSystem::setIcon(HWND hwnd, const PixelBuffer& icon) {
    WindowState* state = find(hwnd);
    if (!state) return;
    state->iconWidth = icon.Width();
    state->iconHeight = icon.Height();
}

// The total also counts presents for unknown handles; the pixels themselves are not kept.
void HeadlessWindowSystem::present(HWND hwnd, const PixelBuffer& /*backingStore*/,
                                   const RECT& area) {
    ++m_presents;
    if (WindowState* state = find(hwnd)) {
        ++state->presents;
        state->lastPresented = area;
    }
}

// Appends to the caller's vector without clearing it, oldest event first.
void HeadlessWindowSystem::pumpEvents(std::vector<NativeEvent>& events) {
    std::lock_guard lock(m_mutex);
    while (!m_injected.empty()) {
        events.push_back(m_injected.front());
        m_injected.pop_front();
    }
}

// A negative timeout waits without limit. The condition is tested before sleeping, so an earlier
// wake or injection makes it return at once. Events stay queued for pumpEvents, but the wake flag
// is cleared on every return.
void HeadlessWindowSystem::waitEvents(int timeoutMs) {
    std::unique_lock lock(m_mutex);
    const auto ready = [this] { return !m_injected.empty() || m_woken; };
    if (timeoutMs < 0)
        m_injectedCv.wait(lock, ready);
    else
        m_injectedCv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    m_woken = false;
}

void HeadlessWindowSystem::wake() {
    {
        // Setting the flag under the lock keeps it from slipping in between a waiter's test and
        // its sleep, where the notification would be lost.
        std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    m_injectedCv.notify_all();
}
