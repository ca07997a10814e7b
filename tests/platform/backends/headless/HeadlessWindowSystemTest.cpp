/*
 * Checks how injected keys, characters and clicks turn into window messages, and how a waiting
 * thread is woken. Tests make a window tied to a Recorder, inject through system(), pump, then
 * filter what was recorded by message. Injected events stay pending in the system until a peek or
 * a pump collects them, so the recorder must be read only after pumping.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/platform/winapi/WindowFixture.h"

using HeadlessKeys = WindowFixture;

TEST_F(HeadlessKeys, OnePhysicalBackspaceGivesOneKeyDownEightAndOneCharEight) {
    Recorder r;
    HWND hwnd = Make(r);
    ShowWindow(hwnd, SW_SHOW);
    Pump();
    r.messages.clear();
    system().injectKeyPress(hwnd, VK_BACK);
    Pump();
    const auto keys = r.only({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
    // ASSERT, not EXPECT: a wrong count ends the test before the indexing below can run past the
    // vector.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].message, WM_KEYDOWN);
    EXPECT_EQ(keys[0].wParam, 8u);
    EXPECT_EQ(keys[1].message, WM_CHAR);
    EXPECT_EQ(keys[1].wParam, 8u);
    EXPECT_EQ(keys[2].message, WM_KEYUP);
    EXPECT_EQ(keys[2].wParam, 8u);
}

TEST_F(HeadlessKeys, KeysAndTheCharactersTheyGive) {
    Recorder r;
    HWND hwnd = Make(r);
    struct {
        WORD key;
        bool shift;
        int character;  // -1: no WM_CHAR
    } const cases[] = {
        {VK_RETURN, false, 13},
        {VK_ESCAPE, false, 27},
        {'1', false, '1'},
        {'A', false, 'a'},
        {'A', true, 'A'},
        {VK_OEM_COMMA, false, ','},
        {VK_NUMPAD0 + 7, false, '7'},
        {VK_DECIMAL, false, '.'},
        {VK_DELETE, false, -1},
        {VK_UP, false, -1},
        {VK_F1, false, -1},
    };
    for (const auto& c : cases) {
        r.messages.clear();
        system().injectKeyPress(hwnd, c.key, std::nullopt, c.shift);
        Pump();
        const auto keys = r.only({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
        // A key without a character gives just down and up, so 2 messages; otherwise WM_CHAR sits
        // between them at index 1. The 'A' key reports wParam 65 in both its rows, and shift
        // changes only the character, 97 to 65.
        ASSERT_EQ(keys.size(), c.character < 0 ? 2u : 3u) << "key " << c.key;
        EXPECT_EQ(keys.front().wParam, c.key);
        if (c.character >= 0) {
            EXPECT_EQ(keys[1].message, WM_CHAR);
            EXPECT_EQ(keys[1].wParam, static_cast<WPARAM>(c.character)) << "key " << c.key;
        }
    }
}

TEST_F(HeadlessKeys, TypingCharactersUsesTheirKeysWhenTheyHaveOne) {
    Recorder r;
    HWND hwnd = Make(r);
    for (unsigned char c : {static_cast<unsigned char>('5'), static_cast<unsigned char>(','),
                            static_cast<unsigned char>(0xE7) /* c cedilla in 1252 */})
        system().injectCharacter(hwnd, c);
    Pump();
    const auto keys = r.only({WM_KEYDOWN, WM_CHAR});
    // Key-ups are filtered out, so '5' and ',' give two messages each and 0xE7 one: 2 + 2 + 1 = 5.
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[0].wParam, WPARAM{'5'});
    EXPECT_EQ(keys[1].wParam, WPARAM{'5'});
    EXPECT_EQ(keys[2].wParam, VK_OEM_COMMA);
    EXPECT_EQ(keys[3].wParam, WPARAM{','});
    EXPECT_EQ(keys[4].message, WM_CHAR) << "a character without a key comes alone";
    EXPECT_EQ(keys[4].wParam, 0xE7u);
}

TEST_F(HeadlessKeys, AWaitSleepsUntilAnotherThreadInjectsOrWakesIt) {
    // A wait that nothing ends would hang here: the test's watchdog fails it instead.
    Recorder r;
    HWND hwnd = Make(r);
    WaitMessage(0);  // nothing pending: returns at once
    std::thread typist([this, hwnd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        system().injectKeyPress(hwnd, 'Q');
    });
    // Peeking again after each wait keeps the loop correct when a wait ends for something other
    // than a key-down.
    MSG msg;
    while (!PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) WaitMessage(-1);
    typist.join();
    EXPECT_EQ(msg.wParam, WPARAM{'Q'});

    // A wake given before the wait is not lost: the wait returns at once.
    system().wake();
    system().waitEvents(-1);
    std::thread waker([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        system().wake();
    });
    system().waitEvents(-1);
    waker.join();
}

TEST_F(HeadlessKeys, PumpingDrainsEverythingInjected) {
    Recorder r;
    HWND hwnd = Make(r);
    for (int i = 0; i < 4; ++i) system().injectClick(hwnd, i, i);
    // Each click is a button press and a release, so 4 clicks leave 8 events. The PM_NOREMOVE peek
    // then empties the system's queue without consuming a message, which is why Pump still finds
    // 8.
    EXPECT_EQ(system().pendingEvents(), 8u);
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_EQ(system().pendingEvents(), 0u);
    EXPECT_EQ(Pump(), 8);
}
