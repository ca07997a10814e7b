#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>

#include "platform/rtl/EOSError.h"
#include "tests/platform/winapi/WindowFixture.h"

using MessageQueueTest = WindowFixture;

TEST_F(MessageQueueTest, SendFromAHandlerRunsBeforeWhatWasPosted) {
    Recorder r;
    HWND hwnd = Make(r);
    r.messages.clear();  // Windows reports the first size and place from inside its creation
    r.onMessage = [](HWND h, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_USER) {
            PostMessageA(h, WM_USER + 1, 0, 0);
            EXPECT_EQ(SendMessageA(h, WM_USER + 2, 0, 0), 42);
        }
        return msg == WM_USER + 2 ? 42 : 0;
    };
    PostMessageA(hwnd, WM_USER, 0, 0);
    PostMessageA(hwnd, WM_USER + 3, 0, 0);
    EXPECT_TRUE(r.messages.empty()) << "a post must not deliver anything by itself";
    Pump();
    const auto user = r.only({WM_USER, WM_USER + 1, WM_USER + 2, WM_USER + 3});
    std::vector<UINT> codes;
    for (const MSG& m : user) codes.push_back(m.message);
    EXPECT_EQ(codes, (std::vector<UINT>{WM_USER, WM_USER + 2, WM_USER + 3, WM_USER + 1}));
}

TEST_F(MessageQueueTest, PostedMessagesKeepTheirParametersAndOrder) {
    Recorder r;
    HWND hwnd = Make(r);
    for (int i = 0; i < 5; ++i)
        PostMessageA(hwnd, WM_USER + static_cast<UINT>(i), static_cast<WPARAM>(i * 10), -i);
    Pump();
    const auto user = r.only({WM_USER, WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_USER + 4});
    ASSERT_EQ(user.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(user[static_cast<std::size_t>(i)].message, WM_USER + static_cast<UINT>(i));
        EXPECT_EQ(user[static_cast<std::size_t>(i)].wParam, static_cast<WPARAM>(i * 10));
        EXPECT_EQ(user[static_cast<std::size_t>(i)].lParam, -i);
    }
}

TEST_F(MessageQueueTest, MessagesOfADestroyedWindowAreDropped) {
    Recorder a, b;
    HWND first = Make(a), second = Make(b);
    // The first message of `second` destroys `first`, whose close request is still queued.
    b.onMessage = [first](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_USER) DestroyWindow(first);
        return 0;
    };
    PostMessageA(second, WM_USER, 0, 0);
    PostMessageA(first, WM_CLOSE, 0, 0);
    PostMessageA(second, WM_USER + 1, 0, 0);
    Pump();
    EXPECT_TRUE(a.only({WM_CLOSE}).empty());
    EXPECT_EQ(a.only({WM_DESTROY}).size(), 1u);
    EXPECT_EQ(b.only({WM_USER + 1}).size(), 1u) << "the other window's messages stay";
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(PostMessageA(first, WM_USER, 0, 0));
    EXPECT_EQ(SendMessageA(first, WM_USER, 0, 0), 0);
}

TEST_F(MessageQueueTest, AMessageTakenBeforeItsWindowDiesIsNotDispatched) {
    Recorder r;
    HWND hwnd = Make(r);
    PostMessageA(hwnd, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    DestroyWindow(hwnd);
    EXPECT_EQ(DispatchMessageA(&msg), 0);
    EXPECT_TRUE(r.only({WM_USER}).empty());
}

TEST_F(MessageQueueTest, NoRemoveLeavesTheMessageAndFiltersSelect) {
    Recorder a, b;
    HWND first = Make(a), second = Make(b);
    PostMessageA(first, WM_USER, 1, 0);
    PostMessageA(second, WM_USER + 5, 2, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, UINT{WM_USER});
    ASSERT_TRUE(PeekMessageA(&msg, second, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u) << "a window filter skips the other window's messages";
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER + 1, WM_USER + 9, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, first);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, QuitComesAfterPostedMessagesAndEndsGetMessage) {
    Recorder r;
    HWND hwnd = Make(r);
    PostQuitMessage(3);
    PostMessageA(hwnd, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT{WM_USER});
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT{WM_QUIT});
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "WM_QUIT is taken once";
}

TEST_F(MessageQueueTest, WaitMessageReturnsAtOnceWhenSomethingIsQueued) {
    Recorder r;
    HWND hwnd = Make(r);
    PostMessageA(hwnd, WM_USER, 0, 0);
    WaitMessage(-1);  // would sleep without the posted message; the watchdog catches a hang
    Drain();
    PostInputMessage(hwnd, WM_KEYDOWN, 'A', 1);
    WaitMessage(-1);
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
#ifndef _WIN32
    Drain();
    system().injectKeyPress(hwnd, 'A');
    WaitMessage(-1);
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
#endif
    Drain();
    WaitMessage(20);  // nothing comes: the timeout ends it
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

// A form shown with a dialog it owns, and what each of the two got of the input.
class InputRoutingTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        form = Make(formRecorder);
        dialog = Make(dialogRecorder, 100, 50, form);
        ShowWindow(form, SW_SHOW);
        Pump();
    }
    // The dialog opens over the form, as a modal one does: the form disabled, the dialog active.
    void OpenDialog() {
        EnableWindow(form, FALSE);
        ShowWindow(dialog, SW_SHOW);
    }
    void ForgetMessages() {
        formRecorder.messages.clear();
        dialogRecorder.messages.clear();
    }
    static std::vector<std::pair<UINT, WPARAM>> Input(const Recorder& r,
                                                      std::initializer_list<UINT> codes) {
        std::vector<std::pair<UINT, WPARAM>> got;
        for (const MSG& m : r.only(codes)) got.emplace_back(m.message, m.wParam);
        return got;
    }

    Recorder formRecorder, dialogRecorder;
    HWND form = nullptr, dialog = nullptr;
};

TEST_F(InputRoutingTest, TypedAheadInputIsRoutedWhenItIsTaken) {
    // Keys and a click queued for the form; then a dialog opens over it before the program gets
    // to them: the keys go to the dialog, as keys typed ahead do, and the click on the disabled
    // form is dropped.
#ifndef _WIN32
    // From the window system, and through the queue before the dialog opens.
    system().injectKeyPress(form, '7');
    system().injectClick(form, 5, 5);
    PeekMessageA(nullptr, nullptr, 0, 0, PM_NOREMOVE);
#else
    // As a script types: a key-down, its character and the key-up.
    PostInputMessage(form, WM_KEYDOWN, '7', 1);
    PostInputMessage(form, WM_CHAR, '7', 1);
    PostInputMessage(form, WM_KEYUP, '7', 1);
    PostInputMessage(form, WM_LBUTTONDOWN, 1, MAKELPARAM(5, 5));
    PostInputMessage(form, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
#endif
    PostInputMessage(form, WM_KEYDOWN, VK_RETURN, 1);
    OpenDialog();
    ForgetMessages();
    Pump();
    EXPECT_TRUE(
        Input(formRecorder, {WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
    EXPECT_EQ(Input(dialogRecorder, {WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_LBUTTONDOWN}),
              (std::vector<std::pair<UINT, WPARAM>>{
                  {WM_KEYDOWN, '7'}, {WM_CHAR, '7'}, {WM_KEYUP, '7'}, {WM_KEYDOWN, VK_RETURN}}))
        << "one character for the key: the loop's TranslateMessage adds none";
    EXPECT_FALSE(PostInputMessage(form, WM_USER, 0, 0)) << "only input goes this way";
}

#ifndef _WIN32
TEST_F(InputRoutingTest, KeysTheWindowSystemStillAimsAtADisabledFormReachTheDialog) {
    // The dialog is up and the form disabled, but keys typed just before still arrive from the
    // window system addressed to the form, where its focus was: they belong to the dialog. Dropped,
    // a fast typist's last Enter was lost and the question waited for ever.
    OpenDialog();
    Pump();
    ForgetMessages();
    system().injectKeyPress(form, '7');
    Pump();
    EXPECT_TRUE(Input(formRecorder, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}).empty());
    EXPECT_EQ(
        Input(dialogRecorder, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
        (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, '7'}, {WM_CHAR, '7'}, {WM_KEYUP, '7'}}));
}

#endif  // !_WIN32

TEST_F(MessageQueueTest, AnotherThreadsPostReachesTheOwnerAndWakesItsWait) {
    Recorder r;
    HWND hwnd = Make(r);
    BOOL posted = FALSE, unknown = TRUE;
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        posted = PostMessageA(hwnd, WM_USER + 7, 3, 4);
        unknown = PostMessageA(reinterpret_cast<HWND>(std::uintptr_t{0x4}), WM_USER, 0, 0);
    });
    MSG msg;
    // Sleeps until the post: the test's watchdog fails a wait that nothing wakes.
    while (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) WaitMessage(-1);
    poster.join();
    EXPECT_TRUE(posted);
    EXPECT_FALSE(unknown) << "no thread owns that window";
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(msg.message, UINT{WM_USER + 7});
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(msg.lParam, 4);

    // A window destroyed meanwhile: its thread drops what another thread posted to it.
    std::thread late([hwnd] { PostMessageA(hwnd, WM_USER + 8, 0, 0); });
    late.join();
    DestroyWindow(hwnd);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, DestroyWindowDestroysOwnedWindowsFirst) {
    Recorder order;
    Recorder o1, o2;
    HWND owner = Make(o1);
    HWND owned = Make(o2, 50, 50, owner);
    std::vector<HWND> destroyed;
    auto note = [&destroyed](HWND h, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_DESTROY) destroyed.push_back(h);
        return 0;
    };
    o1.onMessage = note;
    o2.onMessage = note;
    DestroyWindow(owner);
    EXPECT_EQ(destroyed, (std::vector<HWND>{owned, owner}));
    EXPECT_FALSE(IsWindow(owned));
#ifndef _WIN32
    EXPECT_EQ(system().window(owned), nullptr);
#endif
}

#ifndef _WIN32
TEST(WindowSystemSeam, NoSystemAndReplacingOneInUseAreErrors) {
    SetWindowSystem(nullptr);
    EXPECT_THROW(CurrentWindowSystem(), EOSError);
    EXPECT_THROW(CreateWindowA(WindowCreateParams{}), EOSError);
    SetWindowSystem(std::make_unique<HeadlessWindowSystem>());
    WindowCreateParams params;
    params.width = 10;
    params.height = 10;
    HWND hwnd = CreateWindowA(params);
    EXPECT_THROW(SetWindowSystem(std::make_unique<HeadlessWindowSystem>()), EOSError);
    DestroyWindow(hwnd);
    SetWindowSystem(nullptr);
}

TEST(WindowSystemSeam, WindowsOfAThreadThatEndsGoWithIt) {
    auto owned = std::make_unique<HeadlessWindowSystem>();
    HeadlessWindowSystem* system = owned.get();
    SetWindowSystem(std::move(owned));
    HWND made = nullptr;
    std::thread worker([&made] {
        WindowCreateParams params;
        params.width = 10;
        params.height = 10;
        made = CreateWindowA(params);
        PostMessageA(made, WM_USER, 0, 0);
    });
    worker.join();
    EXPECT_EQ(system->window(made), nullptr);
    EXPECT_FALSE(IsWindow(made)) << "a window is its thread's: another thread never sees it";
    EXPECT_NO_THROW(SetWindowSystem(nullptr));
}
#endif  // !_WIN32
