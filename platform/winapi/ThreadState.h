#pragma once
// Internal: what each thread owns. Windows belong to the thread that made them, so the window
// table, the message queue, the active window and the input state are all thread_local; nothing
// here is locked. Handles are numbers from a process-wide counter, never reused, so a message
// still queued for a destroyed window can never reach a newer window that got its address.
#include <atomic>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/winapi/WindowRecord.h"
#include "platform/winapi/WindowSystem.h"

namespace winapi::detail {

struct ThreadState {
    ThreadState() = default;
    // A thread that ends with windows still open: they go with it, natively too.
    ~ThreadState();
    ThreadState(const ThreadState&) = delete;
    ThreadState& operator=(const ThreadState&) = delete;

    std::map<std::uintptr_t, std::unique_ptr<WindowRecord>> windows;  // creation order
    std::deque<MSG> posted;
    bool quitPending = false;
    int quitCode = 0;
    // Reused by every pump so that an idle PeekMessageA allocates nothing.
    std::vector<NativeEvent> events;
    HWND active = nullptr;
    HWND capture = nullptr;  // the window that took the last button press, until its release
    bool shift = false, control = false, alt = false;
    std::bitset<256> keysDown;
};

ThreadState& State();
WindowRecord* FindWindow(HWND hwnd);
HWND NewHandle();
// Windows alive in the whole process (SetWindowSystem refuses to replace a system in use).
std::atomic<std::size_t>& LiveWindowCount();
// The current window system, or nullptr while none is set.
WindowSystem* WindowSystemOrNull();

// Painting steps shared by the message and window calls.
void Invalidate(WindowRecord& window, const RECT* rect);
// Sends WM_PAINT now and, when the handler did not paint, shows the backing store as it is so
// that the area is validated either way (the job of the default window procedure).
void DispatchPaint(HWND hwnd);

}  // namespace winapi::detail
