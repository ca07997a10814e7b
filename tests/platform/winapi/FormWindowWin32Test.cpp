// Windows: what every window of the layer carries for the system's sake, whichever window it is
// (a form, a dialog over it): the touch gestures it refuses.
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

}  // namespace
