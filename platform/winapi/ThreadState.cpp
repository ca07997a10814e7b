#include "platform/winapi/ThreadState.h"

#include <atomic>

#include "platform/winapi/RegionObject.h"

namespace winapi::detail {

WindowRecord::~WindowRecord() {
    if (surface) cairo_surface_destroy(surface);
    if (region) FreeRegion(region);
}

bool WindowRecord::hitTest(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return false;
    return !region || region->contains(x, y);
}

ThreadState::~ThreadState() {
    // At exit this runs before the window system (a static) is destroyed.
    WindowSystem* system = WindowSystemOrNull();
    for (const auto& [id, window] : windows)
        if (system) system->destroyWindow(window->handle);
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
    return reinterpret_cast<HWND>(next.fetch_add(4));
}

std::atomic<std::size_t>& LiveWindowCount() {
    static std::atomic<std::size_t> count{0};
    return count;
}

}  // namespace winapi::detail
