// The active window: showing activates, a dialog over its owner takes it and gives it back.
#include <gtest/gtest.h>

#include "tests/platform/winapi/WindowFixture.h"

using ActivationTest = WindowFixture;

namespace {

struct Activation {
    HWND hwnd;
    WPARAM state;
};

}  // namespace

TEST_F(ActivationTest, ADialogTakesActivationFromItsOwnerAndGivesItBack) {
    std::vector<Activation> log;
    Recorder formR, dialogR;
    auto note = [&log](HWND h, UINT m, WPARAM w, LPARAM) -> LRESULT {
        if (m == WM_ACTIVATE) log.push_back({h, w});
        return 0;
    };
    formR.onMessage = note;
    dialogR.onMessage = note;
    HWND form = Make(formR);
    HWND dialog = Make(dialogR, 100, 50, form);

    ShowWindow(form, SW_SHOW);
    ShowWindow(dialog, SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), dialog);
    Pump();  // both reach the window system with their first paint
    EXPECT_EQ(system().focusedWindow(), dialog);
    ShowWindow(dialog, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), form);
    EXPECT_EQ(system().focusedWindow(), form) << "the keyboard follows the activation";

    const std::vector<std::pair<HWND, WPARAM>> expected = {{form, WA_ACTIVE},
                                                           {form, WA_INACTIVE},
                                                           {dialog, WA_ACTIVE},
                                                           {dialog, WA_INACTIVE},
                                                           {form, WA_ACTIVE}};
    ASSERT_EQ(log.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log[i].hwnd, expected[i].first) << i;
        EXPECT_EQ(log[i].state, expected[i].second) << i;
    }

    // The window system's focus arriving afterwards is no news: no second activation.
    log.clear();
    NativeEvent focus;
    focus.kind = NativeEvent::Kind::FocusIn;
    focus.hwnd = form;
    system().inject(focus);
    focus.kind = NativeEvent::Kind::FocusOut;
    system().inject(focus);
    Pump();
    EXPECT_TRUE(log.empty());

    // Focus moving to another of our windows by the window system's doing (a window manager, a
    // click) is an activation, queued like any input.
    ShowWindow(dialog, SW_SHOWNOACTIVATE);
    focus.kind = NativeEvent::Kind::FocusIn;
    focus.hwnd = dialog;
    system().inject(focus);
    Pump();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].hwnd, form);
    EXPECT_EQ(log[0].state, WA_INACTIVE);
    EXPECT_EQ(log[1].hwnd, dialog);
    EXPECT_EQ(GetActiveWindow(), dialog);
}

TEST_F(ActivationTest, DestroyingTheActiveDialogActivatesItsOwnerUnlessTheOwnerIsDisabled) {
    Recorder formR, dialogR;
    HWND form = Make(formR);
    ShowWindow(form, SW_SHOW);
    HWND dialog = Make(dialogR, 100, 50, form);
    ShowWindow(dialog, SW_SHOW);
    DestroyWindow(dialog);
    EXPECT_EQ(GetActiveWindow(), form);

    HWND second = Make(dialogR, 100, 50, form);
    ShowWindow(second, SW_SHOW);
    EnableWindow(form, FALSE);
    DestroyWindow(second);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(ActivationTest, MoveAndResizeAreReportedAndResizeKeepsThePixels) {
    Recorder r;
    HWND hwnd = Make(r, 50, 40);
    PAINTSTRUCT ps;
    InvalidateRect(hwnd, nullptr, FALSE);
    PixelBuffer* store = GetDCPixels(BeginPaint(hwnd, &ps));
    for (int y = 0; y < store->Height(); ++y)
        for (int x = 0; x < store->Width(); ++x) store->Row(y)[x] = 0xFF0000FFu;
    EndPaint(hwnd, &ps);
    ASSERT_TRUE(MoveWindow(hwnd, 100, 200, 80, 30, FALSE));
    RECT rect;
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.bottom, 230);
    EXPECT_EQ(system().window(hwnd)->bounds.right, 180);
    const auto sized = r.only({WM_MOVE, WM_SIZE});
    ASSERT_EQ(sized.size(), 2u);
    EXPECT_EQ(GET_X_LPARAM(sized[1].lParam), 80);
    EXPECT_EQ(GET_Y_LPARAM(sized[1].lParam), 30);
    const PixelBuffer* s = GetWindowPixels(hwnd);
    EXPECT_EQ(s->Width(), 80);
    EXPECT_EQ(s->At(10, 0), 0xFF0000FFu) << "kept where it still fits";
    EXPECT_EQ(s->At(60, 0), 0u) << "the new part is empty until painted";
    EXPECT_FALSE(MoveWindow(hwnd, 0, 0, -1, 10, FALSE));
}

TEST_F(ActivationTest, CursorsAndMetricsGoThroughTheWindowSystem) {
    Recorder r;
    HWND hwnd = Make(r);
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, 12345), nullptr);
    SetWindowCursor(hwnd, wait);
    EXPECT_EQ(system().window(hwnd)->cursorId, IDC_WAIT);
    SetWindowCursor(hwnd, LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(system().window(hwnd)->cursorId, IDC_ARROW);

    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    system().setScreenSize(800, 480);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);

    SetWindowIcon(hwnd, PixelBuffer(32, 16));
    EXPECT_EQ(system().window(hwnd)->iconWidth, 32);
    EXPECT_EQ(system().window(hwnd)->iconHeight, 16);
}
