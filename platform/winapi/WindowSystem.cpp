#include "platform/winapi/WindowSystem.h"

#include "platform/rtl/EOSError.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/ThreadState.h"
#include "platform/winapi/WinapiTexts.h"

namespace {
std::unique_ptr<WindowSystem>& Slot() {
    static std::unique_ptr<WindowSystem> system;
    return system;
}
}  // namespace

namespace winapi::detail {
WindowSystem* WindowSystemOrNull() {
    return Slot().get();
}
}  // namespace winapi::detail

void SetWindowSystem(std::unique_ptr<WindowSystem> system) {
    using namespace winapi::detail;
    // The windows that exist were made natively by the old system; the new one knows none of them.
    if (const std::size_t live = LiveWindowCount().load(); live != 0)
        throw EOSError(FormatText(winapi::texts::WindowSystemInUse, {std::to_string(live)}));
    Slot() = std::move(system);
}

WindowSystem& CurrentWindowSystem() {
    WindowSystem* system = Slot().get();
    if (!system) throw EOSError(FormatText(winapi::texts::NoWindowSystem));
    return *system;
}
