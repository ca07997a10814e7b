// Windows: what every window of the layer carries for the system's sake, whichever window it is
// (a form, a dialog over it): the touch gestures it refuses, and the DPI context it is made in.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/platform/winapi/WindowFixture.h"

// The system's own values, not the layer's copies of them.
#include <tpcshrd.h>

namespace {

using FormWindowTest = WindowFixture;

DWORD TabletProperty(HWND hwnd) {
    return static_cast<DWORD>(
        reinterpret_cast<std::uintptr_t>(GetPropW(hwnd, L"MicrosoftTabletPenServiceProperty")));
}

TEST_F(FormWindowTest, EveryWindowRefusesPressAndHoldAndFlicks) {
    Recorder formR, dialogR;
    const HWND form = Make(formR);
    const HWND dialog = Make(dialogR, 100, 50, form);
    struct Case {
        const char* what;
        HWND hwnd;
        Recorder& recorder;
    } const cases[] = {{"a form", form, formR}, {"a dialog over it", dialog, dialogR}};
    constexpr DWORD refused = TABLET_DISABLE_PRESSANDHOLD | TABLET_DISABLE_FLICKS;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set when the window is made: the system reads it at the first touch, which may come
        // as soon as the window is shown.
        EXPECT_EQ(TabletProperty(c.hwnd) & refused, refused);
        const LRESULT asked =
            SendMessageW(c.hwnd, WM_TABLET_QUERYSYSTEMGESTURESTATUS, 0, MAKELPARAM(20, 20));
        EXPECT_EQ(static_cast<DWORD>(asked) & refused, refused);
        EXPECT_TRUE(c.recorder.only({WM_TABLET_QUERYSYSTEMGESTURESTATUS}).empty())
            << "the layer's answer, not the form's";
    }
}

// A host may run its thread in any DPI context; the window is the layer's own (unaware: the
// system scales it to its designed size), and the host gets its thread back as it was.
TEST_F(FormWindowTest, EveryWindowIsDpiUnawareWhateverContextTheCallingThreadRunsIn) {
    struct Case {
        const char* what;
        DPI_AWARENESS_CONTEXT host;
    } const cases[] = {
        {"an unaware host", DPI_AWARENESS_CONTEXT_UNAWARE},
        {"a system-aware host", DPI_AWARENESS_CONTEXT_SYSTEM_AWARE},
        {"a per-monitor aware host", DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DPI_AWARENESS_CONTEXT before = SetThreadDpiAwarenessContext(c.host);
        ASSERT_NE(before, nullptr);
        Recorder r;
        const HWND hwnd = Make(r, 514, 339);
        EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetWindowDpiAwarenessContext(hwnd)),
                  DPI_AWARENESS_UNAWARE);
        EXPECT_TRUE(AreDpiAwarenessContextsEqual(GetThreadDpiAwarenessContext(), c.host));
        DestroyWindow(hwnd);
        SetThreadDpiAwarenessContext(before);
    }
}

}  // namespace
