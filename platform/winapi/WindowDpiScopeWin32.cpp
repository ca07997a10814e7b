// Windows: the thread's DPI context while a scope lives (WindowDpiScope.h).
#include "platform/winapi/WindowDpiScope.h"

#include "platform/winapi/Win32Headers.h"

namespace {

using SetContextCall = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);

// Looked up rather than imported: the call is Windows 10 version 1607's, and the library loads
// on earlier systems too, where a missing import would refuse the whole DLL.
SetContextCall SetThreadContext() {
    static const SetContextCall call = []() -> SetContextCall {
        const HMODULE user32 = GetModuleHandleW(L"user32.dll");
        if (!user32) return nullptr;
        return reinterpret_cast<SetContextCall>(
            reinterpret_cast<void*>(GetProcAddress(user32, "SetThreadDpiAwarenessContext")));
    }();
    return call;
}

}  // namespace

WindowDpiScope::WindowDpiScope() {
    const SetContextCall set = SetThreadContext();
    if (!set) return;
    // Unaware with GDI scaling where the system has it (Windows 10 version 1809), as pos-host's
    // manifest declares, so that a window is scaled alike in pos-host and in any other host;
    // plain unaware before that, where the system refuses the context it does not know.
    m_previous = set(DPI_AWARENESS_CONTEXT_UNAWARE_GDISCALED);
    if (!m_previous) m_previous = set(DPI_AWARENESS_CONTEXT_UNAWARE);
}

WindowDpiScope::~WindowDpiScope() {
    if (m_previous) SetThreadContext()(static_cast<DPI_AWARENESS_CONTEXT>(m_previous));
}
