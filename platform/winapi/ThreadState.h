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
#include <mutex>
#include <vector>

#include "platform/winapi/MessageInput.h"
#include "platform/winapi/WindowRecord.h"
#include "platform/winapi/WindowSystem.h"

namespace winapi::detail {

// What waits in a thread's queue. Input is routed when it is taken from the queue, not when it
// is queued, as typed-ahead keys are on the platform: a key goes to the window that is active
// when the program gets to it (a dialog opened meanwhile takes it), and a click for a window that
// has been disabled since (below a modal one) is dropped.
struct QueuedMessage {
    using Input = MessageInput;
    MSG msg;
    Input input = Input::None;
    bool scripted = false;  // input from PostInputMessage, not from the window system
};

// Messages posted to this thread's windows by other threads. The poster fills it under the lock
// and wakes the window system's wait; the owner moves them into its queue at its next look.
struct Inbox {
    std::mutex mutex;
    std::vector<MSG> messages;
    std::atomic<bool> filled{false};
};

struct ThreadState {
    ThreadState() = default;
    // A thread that ends with windows still open: they go with it, natively too.
    ~ThreadState();
    ThreadState(const ThreadState&) = delete;
    ThreadState& operator=(const ThreadState&) = delete;

    std::map<std::uintptr_t, std::unique_ptr<WindowRecord>> windows;  // creation order
    std::deque<QueuedMessage> posted;
    std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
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
// Every window's inbox, for posts from other threads: added when the window is made, removed
// when it is destroyed (or its thread ends).
void RegisterInbox(HWND hwnd, const std::shared_ptr<Inbox>& inbox);
void UnregisterInbox(HWND hwnd);
// Queues the message in the inbox of the thread that owns the window and wakes that thread;
// false when no thread owns one of that handle.
bool PostToOwner(HWND hwnd, const MSG& msg);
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
