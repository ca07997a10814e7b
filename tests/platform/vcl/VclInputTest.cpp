// Keys and the mouse as the form routes them: one physical key acts once, key preview runs the
// form's handlers first, the topmost enabled control under the pointer takes a press and a click
// is a release inside the control that took it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/vcl/EInvalidOperation.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/TShape.h"
#include "tests/support/HeadlessUi.h"

namespace {

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        Headless();
        Settle();
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 300, 200);
        form->Show();
        Settle();
    }
    void TearDown() override {
        form.reset();
        Settle();
    }
    template <class T>
    T* Add(TWinControl* parent, int left, int top, int width, int height) {
        T* control = new T(form.get());
        control->SetParent(parent);
        control->SetBounds(left, top, width, height);
        return control;
    }

    std::unique_ptr<TForm> form;
    std::vector<std::string> log;
};

TEST_F(Input, OnePhysicalKeyGivesOneKeyDownAndOneCharacter) {
    form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        log.push_back("down " + std::to_string(key));
    };
    form->OnKeyPress = [&](TObject*, char& key) {
        log.push_back("press " + std::to_string(int(key)));
    };
    form->OnKeyUp = [&](TObject*, WORD& key, TShiftState) {
        log.push_back("up " + std::to_string(key));
    };
    struct Case {
        const char* name;
        std::function<void()> type;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"Backspace from the keyboard",
         [&] { Headless().injectKeyPress(form->Handle(), VK_BACK); },
         {"down 8", "press 8", "up 8"}},
        {"Backspace from a script",
         [&] { Application->SetInputScript(TInputScript::Parse("{BS}")); },
         {"down 8", "press 8", "up 8"}},
        {"Enter from a script",
         [&] { Application->SetInputScript(TInputScript::Parse("{Enter}")); },
         {"down 13", "press 13", "up 13"}},
        {"Delete has no character",
         [&] { Application->SetInputScript(TInputScript::Parse("{Del}")); },
         {"down 46", "up 46"}},
        {"a comma from a script",
         [&] { Application->SetInputScript(TInputScript::Parse(",")); },
         {"down 188", "press 44", "up 188"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        c.type();
        Settle();
        EXPECT_EQ(log, c.expected);
    }
}

// A character that no key of a plain keyboard types (an on-screen keyboard's, a wedge's) reaches
// the form as its 1252 byte: the loop takes characters in the system's code page, not UTF-16.
TEST_F(Input, ACharacterTypedAloneReachesTheFormAsIts1252Byte) {
    std::string typed;
    form->OnKeyPress = [&](TObject*, char& key) { typed += key; };
    for (const unsigned char c : {0xE7, 0x80, 0xC3}) Headless().injectCharacter(nullptr, c);
    Settle();
    EXPECT_EQ(typed, "\xE7\x80\xC3") << "ç, € and Ã";
}

TEST_F(Input, AScriptTypesOneStepPerProcessMessages) {
    std::string typed;
    form->OnKeyPress = [&](TObject*, char& key) { typed += key; };
    bool finished = false;
    Application->SetInputScript(TInputScript::Parse("12"), [&] { finished = true; });
    Application->ProcessMessages();
    EXPECT_EQ(typed, "1") << "the loop between two calls sees every key";
    Application->ProcessMessages();
    EXPECT_EQ(typed, "12");
    EXPECT_FALSE(finished);
    Application->ProcessMessages();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(Application->HasInputScript());
}

#ifdef _WIN32
// Another program's window in front, on the program's desktop: a thread of this one, since a
// window of another thread takes the foreground as another program's does.
class ForeignForeground {
public:
    ForeignForeground() : m_desktop(GetThreadDesktop(GetCurrentThreadId())) {
        m_done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_thread = std::thread([this] { run(); });
        // Pumping meanwhile: the deactivation may be sent to this thread.
        PumpUntil([this] { return m_shown.load(); });
        Settle();
    }
    ~ForeignForeground() {
        SetEvent(m_done);
        m_thread.join();
        CloseHandle(m_done);
    }
    ForeignForeground(const ForeignForeground&) = delete;
    ForeignForeground& operator=(const ForeignForeground&) = delete;

private:
    void run() {
        SetThreadDesktop(m_desktop);
        WindowCreateParams params;
        params.x = 600;
        params.width = params.height = 50;
        const HWND hwnd = CreateWindowA(params);
        ShowWindow(hwnd, SW_SHOW);
        m_shown = true;
        while (MsgWaitForMultipleObjects(1, &m_done, FALSE, INFINITE, QS_ALLINPUT) !=
               WAIT_OBJECT_0) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        }
        DestroyWindow(hwnd);
    }

    HDESK m_desktop;
    HANDLE m_done = nullptr;
    std::atomic<bool> m_shown{false};
    std::thread m_thread;
};

// While another program holds the foreground, Windows leaves the thread without an active
// window; a script goes on typing and clicking on the form that was active. (On Linux the
// application's active window stays put while another program has the focus.)
TEST_F(Input, AScriptGoesOnAtTheFormWhileAnotherProgramHoldsTheForeground) {
    TLabel* button = Add<TLabel>(form.get(), 100, 50, 40, 20);
    button->SetName("sbtEnter");
    std::string got;
    form->OnKeyPress = [&](TObject*, char& key) { got += key; };
    button->OnClick = [&](TObject*) { got += "click"; };
    const ForeignForeground other;
    ASSERT_EQ(GetActiveWindow(), nullptr);
    Application->SetInputScript(TInputScript::Parse("7{click sbtEnter}"));
    for (int i = 0; i < 4; ++i) Settle();
    EXPECT_EQ(got, "7click");
}
#endif

TEST_F(Input, WaitForStopsAtTheMessageThatEndsItAndLeavesTheRestQueued) {
    std::string typed;
    bool entered = false;
    form->OnKeyPress = [&](TObject*, char& key) {
        if (key != 13) typed += key;
    };
    form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        if (key == VK_RETURN) entered = true;
    };
    // The burst is one step: all of it is queued before anything is handled.
    Application->SetInputScript(TInputScript::Parse("{burst}12{Enter}34{end}5"));
    Application->WaitFor([&] { return entered; });
    EXPECT_EQ(typed, "12") << "what follows the Enter waits for the next look";
    Application->WaitFor([] { return true; });
    EXPECT_EQ(typed, "12") << "a wait that is over handles nothing";
    Application->WaitFor([&] { return typed.size() == 4; });
    EXPECT_EQ(typed, "1234") << "the next step runs only once the burst is handled";
    // ProcessMessages handles everything pending, then one step.
    Application->ProcessMessages();
    EXPECT_EQ(typed, "12345");
    Application->ProcessMessages();
    EXPECT_FALSE(Application->HasInputScript());
}

TEST_F(Input, WaitForSleepsUntilAnotherThreadPostsToTheForm) {
    bool closed = false;
    form->OnHide = [&](TObject*) { closed = true; };  // a close request hides a modeless form
    const HWND handle = form->Handle();
    std::thread poster([handle] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        PostMessageA(handle, WM_CLOSE, 0, 0);
    });
    Application->WaitFor([&] { return closed; });
    poster.join();
    EXPECT_TRUE(closed);
}

TEST_F(Input, KeyPreviewRunsTheFormsHandlersBeforeTheFocusedControl) {
    TMemo* memo = Add<TMemo>(form.get(), 10, 10, 100, 50);
    memo->SetFocus();
    form->OnKeyDown = [&](TObject* s, WORD& key, TShiftState) {
        log.push_back(std::string(s == form.get() ? "form" : "?") + " down " + std::to_string(key));
        if (key == VK_ESCAPE) key = 0;  // swallowed: the memo never sees it
    };
    form->OnKeyPress = [&](TObject*, char& key) {
        log.push_back(std::string("form press ") + key);
        if (key == ',') key = '.';  // replaced: the memo gets the new character
    };
    memo->OnKeyDown = [&](TObject* s, WORD& key, TShiftState) {
        log.push_back(std::string(s == memo ? "memo" : "?") + " down " + std::to_string(key));
    };
    memo->OnKeyPress = [&](TObject*, char& key) {
        log.push_back(std::string("memo press ") + key);
    };

    struct Case {
        bool preview;
        const char* script;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {true, "7", {"form down 55", "memo down 55", "form press 7", "memo press 7"}},
        {true, ",", {"form down 188", "memo down 188", "form press ,", "memo press ."}},
        {true, "{Esc}", {"form down 27", "form press \x1b", "memo press \x1b"}},
        {false, "7", {"memo down 55", "memo press 7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        form->SetKeyPreview(c.preview);
        log.clear();
        Application->SetInputScript(TInputScript::Parse(c.script));
        Settle();
        EXPECT_EQ(log, c.expected);
    }
    EXPECT_EQ(memo->Lines().Text(), "7.7\r\n") << "the memo typed what reached it";
}

TEST_F(Input, TheFormTakesTheKeysWhenNoControlCanHaveThem) {
    TPanel* panel = Add<TPanel>(form.get(), 10, 10, 150, 100);
    TMemo* memo = Add<TMemo>(panel, 0, 0, 150, 100);
    panel->SetEnabled(false);
    memo->SetReadOnly(true);
    EXPECT_THROW(memo->SetFocus(), EInvalidOperation)
        << "nothing inside a disabled panel takes the focus";
    form->SetKeyPreview(true);
    form->OnKeyPress = [&](TObject* s, char& key) {
        log.push_back(std::string(s == form.get() ? "form " : "? ") + key);
    };
    memo->OnKeyPress = [&](TObject*, char& key) { log.push_back(std::string("memo ") + key); };
    Application->SetInputScript(TInputScript::Parse("5"));
    Settle();
    EXPECT_EQ(log, std::vector<std::string>{"form 5"})
        << "once, although the form previews and receives";
    EXPECT_EQ(memo->Lines().Count(), 0);
}

TEST_F(Input, TheShiftStateComesFromTheInputEvent) {
    std::vector<bool> shifts;
    // Only Backspace's: on Windows Shift is a key of its own, with a key-down of its own.
    form->OnKeyDown = [&](TObject*, WORD& key, TShiftState shift) {
        if (key == VK_BACK) shifts.push_back(shift.Contains(ssShift));
    };
    // One key at a time: the OS-call layer keeps the modifier state of the latest event it took
    // in, not one per queued message.
    Headless().injectKeyPress(form->Handle(), VK_BACK, std::nullopt, true);
    Settle();
    Headless().injectKeyPress(form->Handle(), VK_BACK, std::nullopt, false);
    Settle();
    EXPECT_EQ(shifts, (std::vector<bool>{true, false}));
}

TEST_F(Input, ThePressGoesToTheTopmostEnabledControlAndAClickIsAReleaseInsideIt) {
    TShape* back = Add<TShape>(form.get(), 0, 0, 300, 200);  // below everything
    TLabel* early = Add<TLabel>(form.get(), 20, 20, 100, 50);
    TLabel* late = Add<TLabel>(form.get(), 60, 20, 100, 50);    // over part of early
    TPanel* panel = Add<TPanel>(form.get(), 40, 100, 100, 60);  // windowed: over graphic controls
    TLabel* underPanel = Add<TLabel>(form.get(), 40, 100, 100, 60);  // created later, still below
    TPanel* disabled = Add<TPanel>(form.get(), 200, 100, 80, 80);
    TLabel* inDisabled = Add<TLabel>(disabled, 10, 10, 40, 40);
    disabled->SetEnabled(false);
    int n = 0;
    for (TControl* c :
         std::vector<TControl*>{back, early, late, panel, underPanel, disabled, inDisabled}) {
        c->SetName("c" + std::to_string(n++));
        c->OnClick = [this, c](TObject*) { log.push_back(c->Name()); };
    }
    const HWND h = form->Handle();
    struct Case {
        const char* name;
        int downX, downY, upX, upY;
        std::vector<std::string> expected;
    };
    const std::string b = back->Name(), e = early->Name(), l = late->Name(), p = panel->Name();
    const Case cases[] = {
        {"the later graphic control over the earlier", 70, 30, 70, 30, {l}},
        {"the earlier where it is alone", 30, 30, 30, 30, {e}},
        {"a windowed control over a later graphic one", 50, 110, 50, 110, {p}},
        {"a disabled panel drops the input of its children", 215, 115, 215, 115, {}},
        {"released outside the control that took the press", 30, 30, 250, 20, {}},
        {"released inside a control that did not take the press", 250, 20, 30, 30, {b}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        InjectButton(h, c.downX, c.downY, true);
        InjectButton(h, c.upX, c.upY, false);
        Settle();
        // The last case: the press went to the back shape, which covers the whole form, so the
        // release over "early" is inside the shape that took it.
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(Input, NothingOutsideTheWindowsRegionReachesIt) {
    TShape* back = Add<TShape>(form.get(), 0, 0, 300, 200);
    int clicks = 0;
    back->OnClick = [&](TObject*) { ++clicks; };
    SetWindowRgn(form->Handle(), CreateRoundRectRgn(0, 0, 300, 200, 40, 40), TRUE);
    Headless().injectClick(form->Handle(), 1, 1);  // in the cut corner
    Settle();
    EXPECT_EQ(clicks, 0);
    Headless().injectClick(form->Handle(), 150, 100);
    Settle();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Input, AScriptClickPressesAndReleasesAtTheCentreOfTheNamedControl) {
    TLabel* button = Add<TLabel>(form.get(), 100, 50, 40, 20);
    button->SetName("sbtEnter");
    std::vector<std::pair<int, int>> presses;
    int clicks = 0;
    button->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        presses.emplace_back(x, y);
    };
    button->OnClick = [&](TObject*) { ++clicks; };
    Application->SetInputScript(TInputScript::Parse("{click SBTENTER}"));
    Settle();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, (std::vector<std::pair<int, int>>{{20, 10}}));
}

// The control that took the press follows the pointer out of the window until the release, and a
// release out there is no click. On Windows the window holds the mouse capture meanwhile: without
// it the release would go to whatever lies under the pointer.
TEST_F(Input, TheControlThatTookThePressGetsItsReleaseOutsideTheWindow) {
    TLabel* button = Add<TLabel>(form.get(), 250, 20, 40, 40);
    std::vector<std::string> got;
    button->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        got.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    };
    button->OnClick = [&](TObject*) { got.push_back("click"); };
    InjectButton(form->Handle(), 260, 30, true);
    Settle();  // a person lets go after the program has seen the press
    InjectButton(form->Handle(), 350, 30, false);  // right of the 300-pixel window
    Settle();
    EXPECT_EQ(got, (std::vector<std::string>{"up 100,10"}));
}

TEST_F(Input, AControlFreedWhileItHoldsThePressGetsNoRelease) {
    TLabel* doomed = Add<TLabel>(form.get(), 10, 10, 50, 50);
    doomed->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { delete doomed; };
    InjectButton(form->Handle(), 20, 20, true);
    InjectButton(form->Handle(), 20, 20, false);
    Settle();  // the sanitizers catch a release sent to the freed control
    EXPECT_EQ(form->ControlCount(), 0);
}

}  // namespace
