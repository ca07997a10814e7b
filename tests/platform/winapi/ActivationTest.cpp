// The active window: showing activates, a dialog over its owner takes it and gives it back.
#include <gtest/gtest.h>

#include "tests/platform/winapi/WindowFixture.h"

namespace {

// One WM_ACTIVATE as a window received it; `state` is the whole wParam, compared below with
// WA_ACTIVE and WA_INACTIVE.
struct Activation {
    HWND hwnd;
    WPARAM state;
};

}  // namespace

class ActivationTest : public WindowFixture {
protected:
    // The window that takes the keyboard.
    HWND FocusedWindow() {
#ifdef _WIN32
        return GetFocus();
#else
        return system().focusedWindow();
#endif
    }
};

TEST_F(ActivationTest, ADialogTakesActivationFromItsOwnerAndGivesItBack) {
    // Both windows write to this one log, because the order between them matters and their
    // separate recorders could not show it.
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
    // Checked before any message is pumped: activation has to change inside ShowWindow itself. The
    // keyboard focus is only checked after the pump.
    EXPECT_EQ(GetActiveWindow(), dialog);
    Pump();  // both reach the window system with their first paint
    EXPECT_EQ(FocusedWindow(), dialog);
    // Hiding the active dialog must hand activation and focus to its owner at once, so no pump
    // comes before the two checks.
    ShowWindow(dialog, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), form);
    EXPECT_EQ(FocusedWindow(), form) << "the keyboard follows the activation";

    // Showing the form gives the first entry. Showing the dialog gives the next two, the loser
    // being told before the winner, and hiding it gives the last two in the same order.
    const std::vector<std::pair<HWND, WPARAM>> expected = {{form, WA_ACTIVE},
                                                           {form, WA_INACTIVE},
                                                           {dialog, WA_ACTIVE},
                                                           {dialog, WA_INACTIVE},
                                                           {form, WA_ACTIVE}};
    // Stops the test on a wrong count, since the loop indexes the log by the expected size.
    ASSERT_EQ(log.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log[i].hwnd, expected[i].first) << i;
        EXPECT_EQ(log[i].state, expected[i].second) << i;
    }

#ifndef _WIN32
    // The window system's focus arriving afterwards is no news: no second activation.
    log.clear();
    // The form is already active here. FocusIn repeats what is known, and FocusOut names no
    // successor; neither may produce a WM_ACTIVATE.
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
    // The dialog was shown without activation, so the form is still the active window and both
    // logged messages can only come from this event.
    focus.kind = NativeEvent::Kind::FocusIn;
    focus.hwnd = dialog;
    system().inject(focus);
    Pump();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].hwnd, form);
    EXPECT_EQ(log[0].state, WA_INACTIVE);
    EXPECT_EQ(log[1].hwnd, dialog);
    EXPECT_EQ(GetActiveWindow(), dialog);
#endif
}

TEST_F(ActivationTest, DestroyingTheActiveDialogActivatesItsOwnerUnlessTheOwnerIsDisabled) {
    Recorder formR, dialogR;
    HWND form = Make(formR);
    ShowWindow(form, SW_SHOW);
    HWND dialog = Make(dialogR, 100, 50, form);
    ShowWindow(dialog, SW_SHOW);
    DestroyWindow(dialog);
    // No pump comes first: the owner is active by the time DestroyWindow returns.
    EXPECT_EQ(GetActiveWindow(), form);

    HWND second = Make(dialogR, 100, 50, form);
    ShowWindow(second, SW_SHOW);
    // Disabled only once the second dialog is active, so the destruction is what has to pass over
    // the owner. Nothing else takes its place and the active window becomes null.
    EnableWindow(form, FALSE);
    DestroyWindow(second);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(ActivationTest, MoveAndResizeAreReportedAndResizeKeepsThePixels) {
    Recorder r;
    HWND hwnd = Make(r, 50, 40);
    PAINTSTRUCT ps;
    // Marks the whole client area, so that the paint below may fill every pixel of the 50 by 40
    // store.
    InvalidateRect(hwnd, nullptr, FALSE);
    PixelBuffer* store = GetDCPixels(BeginPaint(hwnd, &ps));
    for (int y = 0; y < store->Height(); ++y)
        for (int x = 0; x < store->Width(); ++x) store->Row(y)[x] = 0xFF0000FFu;
    EndPaint(hwnd, &ps);
    r.messages.clear();  // Windows reports the first size and place from inside its creation
    // The last argument asks for no repaint: the pixels checked below must come from the resize
    // itself, not from a new paint.
    ASSERT_TRUE(MoveWindow(hwnd, 100, 200, 80, 30, FALSE));
    RECT rect;
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.left, 100);
    // GetWindowRect gives edges, not sizes: top 200 plus height 30 is 230.
    EXPECT_EQ(rect.bottom, 230);
    const auto sized = r.only({WM_MOVE, WM_SIZE});
    ASSERT_EQ(sized.size(), 2u);
    // The move is expected first and the size second. WM_SIZE packs the new width in the low word
    // of lParam and the height in the high word.
    EXPECT_EQ(GET_X_LPARAM(sized[1].lParam), 80);
    EXPECT_EQ(GET_Y_LPARAM(sized[1].lParam), 30);
    const PixelBuffer* s = GetWindowPixels(hwnd);
    EXPECT_EQ(s->Width(), 80);
    // Column 10 lies within both the old width of 50 and the new one of 80; column 60 exists only
    // in the new one, so it has no old pixel to keep.
    EXPECT_EQ(s->At(10, 0), 0xFF0000FFu) << "kept where it still fits";
    EXPECT_EQ(s->At(60, 0), 0u) << "the new part is empty until painted";
#ifndef _WIN32
    // Left 100 plus width 80: the window system has been told the same bounds.
    EXPECT_EQ(system().window(hwnd)->bounds.right, 180);
    EXPECT_FALSE(MoveWindow(hwnd, 0, 0, -1, 10, FALSE));  // Windows takes it
#endif
}

#ifdef _WIN32
TEST_F(ActivationTest, CursorIconAndMetricsAreTheSystems) {
    Recorder r;
    HWND hwnd = Make(r);
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    ASSERT_NE(wait, nullptr);
    SetWindowCursor(hwnd, wait);
    // WM_SETCURSOR carries the hit-test code in the low word and the mouse message in the high
    // word. HTCLIENT makes it a question about the client area, where the window's own cursor
    // applies.
    const LPARAM overClient = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    EXPECT_TRUE(SendMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), overClient));
    EXPECT_EQ(GetCursor(), wait);
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    SetWindowCursor(hwnd, arrow);
    SendMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), overClient);
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_TRUE(r.only({WM_SETCURSOR}).empty()) << "the layer's business, not the form's";
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);

    // Width and height differ so that swapping them would fail the size checks.
    PixelBuffer picture(32, 16);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) picture.Row(y)[x] = 0xFFCC5C2Bu;
    SetWindowIcon(hwnd, picture);
    const auto icon = reinterpret_cast<HICON>(SendMessageA(hwnd, WM_GETICON, ICON_BIG, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    GetObjectA(info.hbmColor, sizeof colour, &colour);
    // GetIconInfo makes new bitmaps that the caller must delete; the size is read from the colour
    // one before that.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_EQ(colour.bmWidth, 32);
    EXPECT_EQ(colour.bmHeight, 16);
    SetWindowIcon(hwnd, PixelBuffer());
    EXPECT_EQ(SendMessageA(hwnd, WM_GETICON, ICON_BIG, 0), 0) << "an empty picture: no icon";
}
#else
TEST_F(ActivationTest, CursorsAndMetricsGoThroughTheWindowSystem) {
    Recorder r;
    HWND hwnd = Make(r);
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    ASSERT_NE(wait, nullptr);
    // An identifier that names no known cursor gives null, not a default cursor.
    EXPECT_EQ(LoadCursorA(nullptr, 12345), nullptr);
    SetWindowCursor(hwnd, wait);
    EXPECT_EQ(system().window(hwnd)->cursorId, IDC_WAIT);
    SetWindowCursor(hwnd, LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(system().window(hwnd)->cursorId, IDC_ARROW);

    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    // The metrics are read from the window system at each call, so a change of screen size shows
    // at once.
    system().setScreenSize(800, 480);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);

    SetWindowIcon(hwnd, PixelBuffer(32, 16));
    EXPECT_EQ(system().window(hwnd)->iconWidth, 32);
    EXPECT_EQ(system().window(hwnd)->iconHeight, 16);
}
#endif  // _WIN32
