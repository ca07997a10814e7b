// Windows, on a screen scaled to 150 % (the wine session of its own that `vcl_tests_scaled`
// runs this in, scripts/wine-prefix.sh start-scaled; on a screen at 100 % it is skipped): a form
// that a DPI-aware host shows keeps its designed size, place and region in its own pixels, which
// the system scales. Wine 8 routes no press to such a window on a scaled screen (a press on its
// keys is for a Windows run to check: docs/windows.md).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/vcl/TForm.h"
#include "tests/support/HeadlessUi.h"

namespace {

TEST(ScaledScreen, AFormThatAnAwareHostShowsKeepsItsDesignedSizePlaceAndOutline) {
    // The scaled run names the scale it set up: a session that did not take it must fail, not skip.
    if (const char* expected = std::getenv("COT_SCREEN_DPI")) {
        ASSERT_EQ(GetDpiForSystem(), static_cast<UINT>(std::atoi(expected)));
    }
    if (GetDpiForSystem() == USER_DEFAULT_SCREEN_DPI)
        GTEST_SKIP() << "the screen is at 100 %: vcl_tests_scaled runs this on one at 150 %";
    Headless();
    Settle();
    // The host's thread, per-monitor aware: it draws its own windows at the screen's scale.
    const DPI_AWARENESS_CONTEXT host =
        SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
    ASSERT_NE(host, nullptr);
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetPosition(poScreenCenter);
    form->SetBounds(0, 0, 514, 339);
    // As the capture does: the window made hidden and given its outline by the host's thread.
    SetWindowRgn(form->Handle(), CreateRoundRectRgn(0, 0, 514, 339, 40, 40), TRUE);

    UINT dpi = 0;
    RECT client{}, window{}, region{};
    int screenWidth = 0, screenHeight = 0;
    form->OnActivate = [&](TObject*) {
        // Inside the window's procedure: the window's own pixels.
        dpi = GetDpiForWindow(form->Handle());
        GetClientRect(form->Handle(), &client);
        GetWindowRect(form->Handle(), &window);
        const HRGN outline = CreateRectRgn(0, 0, 0, 0);
        GetWindowRgn(form->Handle(), outline);
        GetRgnBox(outline, &region);
        DeleteObject(outline);
        screenWidth = GetSystemMetrics(SM_CXSCREEN);
        screenHeight = GetSystemMetrics(SM_CYSCREEN);
        form->Close();
    };
    form->ShowModal();
    EXPECT_TRUE(AreDpiAwarenessContextsEqual(GetThreadDpiAwarenessContext(),
                                             DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE))
        << "the host's thread is given back as it was";
    SetThreadDpiAwarenessContext(host);

    EXPECT_EQ(dpi, USER_DEFAULT_SCREEN_DPI) << "the system scales the window to 771 by 508";
    EXPECT_EQ(client.right, 514);
    EXPECT_EQ(client.bottom, 339);
    EXPECT_EQ(window.left, (screenWidth - 514) / 2) << "centred on the screen it is scaled to";
    EXPECT_EQ(window.top, (screenHeight - 339) / 2);
    // The system's rounded region leaves out its right and bottom edge.
    EXPECT_EQ(region.right, 513);
    EXPECT_EQ(region.bottom, 338);
}

}  // namespace
