// Native input becoming messages: who gets it and who does not.
#include <gtest/gtest.h>

#include "tests/platform/winapi/WindowFixture.h"

using InputTest = WindowFixture;

#ifdef _WIN32

// On Windows the input itself is the system's; what is ours is the window procedure between it
// and the form, the loop's TranslateMessage and the scripted input. Input is posted here as the
// system posts it to the window that has the keyboard or the pointer.

TEST_F(InputTest, ARealKeyGivesOneCharacterAndAScriptedKeyNoSecondOne) {
    Recorder r;
    HWND hwnd = Make(r);
    ShowWindow(hwnd, SW_SHOW);
    Pump();
    struct Case {
        const char* what;
        // Chooses the route: a scripted key brings its own WM_CHAR, a real one relies on the
        // loop's TranslateMessage to make it.
        bool scripted;
    } const cases[] = {{"a key from the keyboard", false}, {"a key from a script", true}};
    for (const Case& c : cases) {
        r.messages.clear();
        if (c.scripted) {
            // The script posts all three messages itself. If TranslateMessage also acted on this
            // key-down, the form would get the character twice.
            PostInputMessage(hwnd, WM_KEYDOWN, '7', 1);
            PostInputMessage(hwnd, WM_CHAR, '7', 1);
            PostInputMessage(hwnd, WM_KEYUP, '7', 1);
        } else {
            // Pressed, then released after the program has seen the press.
            PostMessageA(hwnd, WM_KEYDOWN, '7', 1);
            Pump();
            PostMessageA(hwnd, WM_KEYUP, '7', static_cast<LPARAM>(0xC0000001u));
        }
        Pump();
        std::vector<std::pair<UINT, WPARAM>> got;
        for (const MSG& m : r.only({WM_KEYDOWN, WM_CHAR, WM_KEYUP}))
            got.emplace_back(m.message, m.wParam);
        // Whole sequences are compared, so a doubled or missing character fails as well as a wrong
        // order.
        EXPECT_EQ(got, (std::vector<std::pair<UINT, WPARAM>>{
                           {WM_KEYDOWN, '7'}, {WM_CHAR, '7'}, {WM_KEYUP, '7'}}))
            << c.what;
    }
}

TEST_F(InputTest, ThePressedWindowHoldsTheMouseUntilTheRelease) {
    Recorder r;
    HWND hwnd = Make(r);
    ShowWindow(hwnd, SW_SHOW);
    Pump();
    PostMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
    Pump();
    EXPECT_EQ(GetCapture(), hwnd);
    // The release is 20 pixels left of the client area. It must still reach the window and end the
    // capture that the press began.
    PostMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(-20, 1));
    Pump();
    EXPECT_EQ(GetCapture(), nullptr);
    const auto got = r.only({WM_LBUTTONDOWN, WM_LBUTTONUP});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(GET_X_LPARAM(got[1].lParam), -20) << "signed coordinates survive the packing";
}

TEST_F(InputTest, ScriptedInputForADisabledWindowIsDropped) {
    Recorder r;
    HWND hwnd = Make(r);
    ShowWindow(hwnd, SW_SHOW);
    Pump();
    EnableWindow(hwnd, FALSE);
    // Forgets what showing and disabling the window produced; only the input posted from here on
    // counts.
    r.messages.clear();
    PostInputMessage(hwnd, WM_KEYDOWN, VK_RETURN, 1);
    PostInputMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    Pump();
    EXPECT_TRUE(r.only({WM_KEYDOWN, WM_LBUTTONDOWN}).empty());
    EXPECT_TRUE(EnableWindow(hwnd, TRUE)) << "returns whether it was disabled";
    PostInputMessage(hwnd, WM_KEYDOWN, VK_RETURN, 1);
    Pump();
    // Exactly one: the key posted while the window was disabled was dropped for good, not held
    // back until it was enabled.
    EXPECT_EQ(r.only({WM_KEYDOWN}).size(), 1u);
}

TEST_F(InputTest, WhatTheFormLeavesGoesToTheDefaultProcedure) {
    Recorder r;  // answers 0 to everything
    // Filled in by hand because this test needs its own title, which is what the default procedure
    // is asked about.
    WindowCreateParams params;
    params.width = 50;
    params.height = 50;
    // The literal is split because a hex escape takes every hex digit that follows, and the `e` of
    // the second part would be read as one. The length is 4 + 2 + 2 = 8 bytes.
    params.title =
        "Cota\xE7\xF5"
        "es";
    params.proc = RecordingProc;
    params.userData = &r;
    HWND hwnd = CreateWindowA(params);
    EXPECT_EQ(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0), 8) << "the default answers it";
    EXPECT_TRUE(r.only({WM_GETTEXTLENGTH}).empty());
    SendMessageA(hwnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(hwnd)) << "WM_CLOSE is the form's: the default would destroy it";
    EXPECT_EQ(r.only({WM_CLOSE}).size(), 1u);
    EXPECT_EQ(GetWindowUserData(hwnd), &r);
    EXPECT_EQ(GetWindowUserData(GetDesktopWindow()), nullptr) << "not one of ours";
    DestroyWindow(hwnd);
    EXPECT_EQ(r.only({WM_DESTROY}).size(), 1u);
    // The link to the recorder ends with the window, so a stale handle yields null instead of the
    // old pointer.
    EXPECT_EQ(GetWindowUserData(hwnd), nullptr);
}

#else

namespace {

// Fields not set here keep their defaults; the tests below count on a press or release built this
// way being the left button's.
NativeEvent Mouse(NativeEvent::Kind kind, HWND hwnd, int x, int y) {
    NativeEvent e;
    e.kind = kind;
    e.hwnd = hwnd;
    e.x = x;
    e.y = y;
    return e;
}

}  // namespace

TEST_F(InputTest, PointerInputReachesTheWindowOnlyInsideItsRegion) {
    Recorder r;
    HWND hwnd = Make(r, 514, 339);
    // The corners are arcs of radius 20. Around the centre (20, 20), the point (2, 2) is about
    // 25.5 away and so outside, while (6, 6) is about 19.8 away and just inside. The point (511,
    // 336) is cut off in the same way at the opposite corner.
    SetWindowRgn(hwnd, CreateRoundRectRgn(0, 0, 514, 339, 40, 40), FALSE);
    ShowWindow(hwnd, SW_SHOW);
    Pump();
    struct {
        int x, y;
        bool reaches;
    } const clicks[] = {
        {2, 2, false}, {511, 336, false}, {6, 6, true}, {257, 170, true}, {600, 10, false}};
    for (const auto& c : clicks) {
        r.messages.clear();
        // A click is a press and a release; with the move after it, a point inside the region
        // yields three messages and one outside yields none.
        system().injectClick(hwnd, c.x, c.y);
        system().inject(Mouse(NativeEvent::Kind::MouseMove, hwnd, c.x, c.y));
        Pump();
        const auto got = r.only({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE});
        if (!c.reaches) {
            EXPECT_TRUE(got.empty()) << "(" << c.x << ", " << c.y << ")";
            continue;
        }
        ASSERT_EQ(got.size(), 3u) << "(" << c.x << ", " << c.y << ")";
        EXPECT_EQ(got[0].message, WM_LBUTTONDOWN);
        EXPECT_EQ(got[1].message, WM_LBUTTONUP);
        EXPECT_EQ(GET_X_LPARAM(got[0].lParam), c.x);
        EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), c.y);
    }
}

TEST_F(InputTest, TheReleaseOfAPressInsideArrivesWhereverItHappens) {
    Recorder r;
    HWND hwnd = Make(r, 100, 100);
    SetWindowRgn(hwnd, CreateRoundRectRgn(0, 0, 100, 100, 40, 40), FALSE);
    ShowWindow(hwnd, SW_SHOW);
    // The events are injected without pumping between them. The press inside the region is what
    // lets the next two through, although (-20, 1) is outside it.
    system().inject(Mouse(NativeEvent::Kind::MouseDown, hwnd, 50, 50));
    system().inject(Mouse(NativeEvent::Kind::MouseMove, hwnd, -20, 1));
    system().inject(Mouse(NativeEvent::Kind::MouseUp, hwnd, -20, 1));
    system().inject(Mouse(NativeEvent::Kind::MouseMove, hwnd, -20, 2));  // no press any more
    Pump();
    const auto got = r.only({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE});
    // Four events, three messages: the last move comes after the release, when the region decides
    // again.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].message, WM_MOUSEMOVE);
    EXPECT_EQ(GET_X_LPARAM(got[1].lParam), -20) << "signed coordinates survive the packing";
    EXPECT_EQ(got[1].wParam & 1u, 1u) << "MK_LBUTTON while the button is down";
    EXPECT_EQ(got[2].message, WM_LBUTTONUP);
}

TEST_F(InputTest, ADisabledWindowGetsNoKeysNoPointerAndNoCloseRequest) {
    Recorder r;
    HWND hwnd = Make(r);
    ShowWindow(hwnd, SW_SHOW);
    Pump();
    EnableWindow(hwnd, FALSE);
    r.messages.clear();
    system().injectKeyPress(hwnd, VK_RETURN);
    system().injectClick(hwnd, 10, 10);
    // The close request goes by the same route as the input and is withheld from a disabled window
    // too.
    NativeEvent close;
    close.kind = NativeEvent::Kind::CloseRequest;
    close.hwnd = hwnd;
    system().inject(close);
    Pump();
    EXPECT_TRUE(
        r.only({WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_CLOSE}).empty());

    EXPECT_TRUE(EnableWindow(hwnd, TRUE)) << "returns whether it was disabled";
    system().injectKeyPress(hwnd, VK_RETURN);
    system().inject(close);
    Pump();
    // Three messages for Enter and one for the close request. More would mean that those sent
    // while it was disabled had been kept.
    EXPECT_EQ(r.only({WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_CLOSE}).size(), 4u);
}

TEST_F(InputTest, KeysWithoutAWindowGoToTheActiveOneAndCarryTheModifiers) {
    Recorder a, b;
    HWND first = Make(a);
    HWND second = Make(b);
    ShowWindow(first, SW_SHOW);
    ShowWindow(second, SW_SHOW);
    ASSERT_EQ(GetActiveWindow(), second);
    // `hwnd` is left unset on purpose: the key then belongs to the active window, which is the
    // second one.
    NativeEvent down;
    down.kind = NativeEvent::Kind::KeyDown;
    down.virtualKey = 'X';
    down.shift = true;
    system().inject(down);
    MSG msg;
    // Takes just the key-down out of the queue, so the key states below are those at the moment of
    // the press, before the release exists.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, second);
    EXPECT_EQ(msg.wParam, WPARAM{'X'});
    EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
    EXPECT_NE(GetKeyState('X') & 0x8000, 0);
    // The release keeps the key but clears the shift flag. No event for the Shift key itself is
    // injected, so its state has to follow the flag carried by the key events.
    NativeEvent up = down;
    up.kind = NativeEvent::Kind::KeyUp;
    up.shift = false;
    system().inject(up);
    Pump();
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState('X'), 0);
}

TEST_F(InputTest, AltTurnsKeysIntoSystemKeys) {
    Recorder r;
    HWND hwnd = Make(r);
    // The last argument is Alt. The window is never shown, because showing it would add messages
    // of its own to the complete list compared below.
    system().injectKeyPress(hwnd, 'F', std::nullopt, false, false, true);
    Pump();
    EXPECT_EQ(r.codes(), (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP}));
}

TEST_F(InputTest, AnExposureIsCopiedFromTheBackingStoreWithoutARepaint) {
    Recorder r;
    std::vector<RECT> painted;
    r.onMessage = [&painted](HWND h, UINT m, WPARAM, LPARAM) -> LRESULT {
        // BeginPaint and EndPaint clear the marked area, and the rectangle between them records
        // what was really asked for.
        if (m == WM_PAINT) {
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            painted.push_back(ps.rcPaint);
            EndPaint(h, &ps);
        }
        return 0;
    };
    HWND hwnd = Make(r);
    ShowWindow(hwnd, SW_SHOW);
    Pump();
    painted.clear();
    // The first paint has already been presented, so later counts are taken relative to this one.
    const std::size_t presents = system().presentCount();
    NativeEvent expose;
    expose.kind = NativeEvent::Kind::Expose;
    expose.hwnd = hwnd;
    expose.area = RECT{5, 6, 25, 400};  // reaches below the window
    system().inject(expose);
    Pump();
    EXPECT_TRUE(painted.empty()) << "nothing is drawn again";
    ASSERT_EQ(system().presentCount(), presents + 1);
    const RECT shown = system().window(hwnd)->lastPresented;
    EXPECT_EQ(shown.left, 5);
    EXPECT_EQ(shown.top, 6);
    EXPECT_EQ(shown.right, 25);
    EXPECT_EQ(shown.bottom, 100) << "cut to the window";

    // What is marked for painting is still painted, and presented, by its paint.
    const RECT marked{0, 0, 10, 10};
    // Now an area is waiting for paint while the same exposure arrives again; the two must stay
    // separate.
    InvalidateRect(hwnd, &marked, FALSE);
    system().inject(expose);
    Pump();
    ASSERT_EQ(painted.size(), 1u);
    // The paint covers only the marked 10 pixels, not the exposed area, which reaches to 25.
    EXPECT_EQ(painted[0].right, 10);
    // One present for the first exposure, one for the second and one for the paint.
    EXPECT_EQ(system().presentCount(), presents + 3);
}

#endif  // _WIN32
