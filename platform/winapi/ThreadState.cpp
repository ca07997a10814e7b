/*
 * Keeps each thread's windows in thread-local state, and one process-wide map from window handle
 * to the owning thread's inbox for posts that cross threads. Look-ups with FindWindow see the
 * calling thread's windows only and take no lock; the map is guarded by its mutex. It holds weak
 * pointers, so an entry does not keep the inbox of a finished thread alive.
 */
#include "platform/winapi/ThreadState.h"

#include <atomic>
#include <unordered_map>

#include "platform/winapi/RegionObject.h"

namespace winapi::detail {

WindowRecord::~WindowRecord() {
    // FreeRegion, not DeleteObject: the latter refuses a region that has an owner.
    if (region) FreeRegion(region);
}

bool WindowRecord::hitTest(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return false;
    return !region || region->contains(x, y);
}

namespace {

struct InboxRegistry {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::weak_ptr<Inbox>> byWindow;
};

InboxRegistry& Registry() {
    static InboxRegistry* registry = new InboxRegistry;  // never freed: threads may post at exit
    return *registry;
}

}  // namespace

ThreadState::~ThreadState() {
    // At exit this runs before the window system (a static) is destroyed.
    WindowSystem* system = WindowSystemOrNull();
    // The records are still alive here, as members are destroyed after this body. No WM_DESTROY is
    // sent.
    for (const auto& [id, window] : windows) {
        UnregisterInbox(window->handle);
        if (system) system->destroyWindow(window->handle);
    }
    LiveWindowCount() -= windows.size();
}

ThreadState& State() {
    thread_local ThreadState state;
    return state;
}

WindowRecord* FindWindow(HWND hwnd) {
    auto& windows = State().windows;
    const auto it = windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    return it == windows.end() ? nullptr : it->second.get();
}

HWND NewHandle() {
    // Small even numbers; never zero, never reused.
    static std::atomic<std::uintptr_t> next{0x10000};
    // fetch_add returns the value before the addition: the first handle is 0x10000, the next
    // 0x10004, whichever threads ask.
    return reinterpret_cast<HWND>(next.fetch_add(4));
}

void RegisterInbox(HWND hwnd, const std::shared_ptr<Inbox>& inbox) {
    InboxRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.byWindow[reinterpret_cast<std::uintptr_t>(hwnd)] = inbox;
}

void UnregisterInbox(HWND hwnd) {
    InboxRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.byWindow.erase(reinterpret_cast<std::uintptr_t>(hwnd));
}

bool PostToOwner(HWND hwnd, const MSG& msg) {
    {
        InboxRegistry& registry = Registry();
        std::lock_guard lock(registry.mutex);
        const auto it = registry.byWindow.find(reinterpret_cast<std::uintptr_t>(hwnd));
        if (it == registry.byWindow.end()) return false;
        // The shared pointer keeps the inbox alive while it is filled, even if its thread ends
        // meanwhile. The locks are taken registry first, then inbox; both are released before
        // wake().
        const std::shared_ptr<Inbox> inbox = it->second.lock();
        if (!inbox) return false;
        std::lock_guard inboxLock(inbox->mutex);
        inbox->messages.push_back(msg);
        inbox->filled.store(true, std::memory_order_release);
    }
    // After the message is in: a wait that starts later finds it, one under way is woken.
    if (WindowSystem* system = WindowSystemOrNull()) system->wake();
    return true;
}

std::atomic<std::size_t>& LiveWindowCount() {
    static std::atomic<std::size_t> count{0};
    return count;
}

}  // namespace winapi::detail
