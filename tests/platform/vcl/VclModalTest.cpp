// The modal display: when it ends, what runs inside it, and what the display does to the other
// windows. Every case runs under a watchdog, since a fault here is a loop that never ends.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/vcl/EInvalidOperation.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TScreen.h"
#include "tests/support/HeadlessUi.h"

namespace {

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

class Modal : public ::testing::Test {
protected:
    void SetUp() override {
        Headless();
        Settle();
        Application->OnException = nullptr;
    }
    void TearDown() override { Application->OnException = nullptr; }

    static std::unique_ptr<TForm> NewForm() {
        auto form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 200, 100);
        return form;
    }
};

// How the activation handler asks for the end, and what the test expects of the display.
struct EndCase {
    const char* name;
    std::function<void(TForm&)> inHandler;
    TModalResult expected;
};

TEST_F(Modal, TheDisplayEndsOnlyAfterTheActivationHandlerReturns) {
    const EndCase cases[] = {
        {"Close inside the handler", [](TForm& f) { f.Close(); }, mrCancel},
        {"a modal result inside the handler", [](TForm& f) { f.SetModalResult(mrOk); }, mrOk},
        {"a posted WM_CLOSE", [](TForm& f) { PostMessageA(f.Handle(), WM_CLOSE, 0, 0); }, mrCancel},
        // The request is handled by the handler's own wait, yet the display still waits for the
        // handler to return.
        {"a WM_CLOSE handled inside the handler",
         [](TForm& f) {
             PostMessageA(f.Handle(), WM_CLOSE, 0, 0);
             Application->ProcessMessages();
             EXPECT_EQ(f.ModalResult(), mrCancel);
         },
         mrCancel},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = NewForm();
        std::vector<std::string> events;
        form->OnActivate = [&](TObject*) {
            events.push_back("activate");
            c.inHandler(*form);
            // However the end was asked for, the window is still displayed while this runs.
            Settle();
            EXPECT_TRUE(IsWindowVisible(form->Handle()));
            events.push_back("handler returns");
        };
        const TModalResult result = form->ShowModal();
        events.push_back("display ended");
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(events,
                  (std::vector<std::string>{"activate", "handler returns", "display ended"}));
        EXPECT_FALSE(IsWindowVisible(form->Handle())) << "the form is hidden after the display";
        EXPECT_FALSE(form->Visible());
    }
}

TEST_F(Modal, KeysAndClicksArriveThroughProcessMessagesInsideTheHandler) {
    auto form = NewForm();
    TLabel* button = new TLabel(form.get());
    button->SetParent(form.get());
    button->SetAutoSize(false);
    button->SetBounds(50, 20, 60, 30);
    std::vector<std::string> got;
    form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        got.push_back("down " + std::to_string(key));
    };
    form->OnKeyPress = [&](TObject*, char& key) { got.push_back("press " + std::to_string(key)); };
    button->OnClick = [&](TObject*) { got.push_back("click"); };
    form->OnActivate = [&](TObject*) {
        Headless().injectKeyPress(form->Handle(), '7');
        Headless().injectClick(form->Handle(), 60, 30);
        // The capture's wait: handle what is pending until the input has arrived.
        PumpUntil([&] { return got.size() >= 3; });
        form->Close();
    };
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(got, (std::vector<std::string>{"down 55", "press 55", "click"}));
}

// A click whose handler shows a dialog: the dialog takes the next click, not the form whose
// control took the first one (on Windows the form holds the mouse while the button is down, and
// lets go of it with the release, before the click runs).
TEST_F(Modal, ADialogOpenedByAClickTakesTheNextClick) {
    auto form = NewForm();
    TLabel* button = new TLabel(form.get());
    button->SetParent(form.get());
    button->SetAutoSize(false);
    button->SetBounds(10, 10, 50, 30);
    form->Show();
    Settle();
    bool dialogClicked = false, clickHandled = false;
    button->OnClick = [&](TObject*) {
        auto dialog = NewForm();
        dialog->SetBounds(300, 0, 100, 100);  // beside the form
        TLabel* ok = new TLabel(dialog.get());
        ok->SetParent(dialog.get());
        ok->SetAutoSize(false);
        ok->SetBounds(0, 0, 100, 100);
        ok->OnClick = [&](TObject*) {
            dialogClicked = true;
            dialog->SetModalResult(mrOk);
        };
        dialog->OnActivate = [&](TObject*) {
            Headless().injectClick(dialog->Handle(), 50, 50);
            // Bounded: a click that goes astray must fail the test, not hang it.
            for (int i = 0; i < 100 && !dialogClicked; ++i) {
                Application->ProcessMessages();
                WaitMessage(10);
            }
            if (!dialogClicked) dialog->SetModalResult(mrCancel);
        };
        dialog->ShowModal();
        clickHandled = true;
    };
    Headless().injectClick(form->Handle(), 20, 20);
    PumpUntil([&] { return clickHandled; });
    EXPECT_TRUE(dialogClicked);
}

TEST_F(Modal, ACloseRequestPendingForAFreedFormDoesNotReachTheNextForm) {
    {
        auto first = NewForm();
        first->OnActivate = [&](TObject*) {
            // The capture's ending: a close request to its own window, then the modal result
            // comes from elsewhere before the request was handled.
            PostMessageA(first->Handle(), WM_CLOSE, 0, 0);
            PostMessageA(first->Handle(), WM_CLOSE, 0, 0);
            first->SetModalResult(mrOk);
        };
        EXPECT_EQ(first->ShowModal(), mrOk);
    }  // freed with the requests maybe still queued
    auto second = NewForm();
    int rounds = 0;
    second->OnActivate = [&](TObject*) {
        for (rounds = 0; rounds < 10; ++rounds) {
            Application->ProcessMessages();
            if (second->ModalResult() != mrNone) break;
        }
        second->SetModalResult(mrYes);
    };
    EXPECT_EQ(second->ShowModal(), mrYes);
    EXPECT_EQ(rounds, 10) << "no stale close request reached the new form";
}

TEST_F(Modal, AnErrorThatEscapesAHandlerIsReportedAndTheDisplayGoesOn) {
    struct ErrorCase {
        const char* name;
        std::function<void()> raise;
        std::string message;
    };
    const ErrorCase cases[] = {
        {"an Exception", [] { throw Exception("falha na grava\xE7\xE3o"); },
         "falha na grava\xE7\xE3o"},
        {"another std::exception", [] { throw std::runtime_error("bad thing"); }, "bad thing"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = NewForm();
        std::vector<std::string> reports;
        bool visibleAtReport = false;
        Application->OnException = [&](TObject*, const Exception& e) {
            reports.push_back(e.Message());
            visibleAtReport = IsWindowVisible(form->Handle());
        };
        int activations = 0;
        form->OnActivate = [&](TObject*) {
            ++activations;
            c.raise();
        };
        // The loop goes on after the report: a later key still reaches the form and closes it.
        form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
            if (key == VK_ESCAPE) form->Close();
        };
        Application->SetInputScript(TInputScript::Parse("{Esc}"));
        EXPECT_EQ(form->ShowModal(), mrCancel);
        EXPECT_EQ(reports, std::vector<std::string>{c.message});
        EXPECT_TRUE(visibleAtReport) << "the window stays while the error is reported";
        EXPECT_EQ(activations, 1);
    }
}

TEST_F(Modal, TheDefaultReportIsAModalMessageWindowThatEnterCloses) {
    auto form = NewForm();
    HWND formHandle = form->Handle();
    AnsiString shownText;
    bool formDisabled = false;
    form->OnActivate = [&](TObject*) { throw Exception("sem papel"); };
    form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        if (key == VK_ESCAPE) form->Close();
    };
    Application->SetInputScript(TInputScript::Parse("{snap}{Enter}{Esc}"), {}, [&] {
        TForm* report = Screen->ActiveForm();
        ASSERT_NE(report, nullptr);
        ASSERT_NE(report, form.get());
        if (auto* text = dynamic_cast<TLabel*>(report->FindComponent("lblMensagem")))
            shownText = text->Caption();
        formDisabled = !IsWindowEnabled(formHandle);
    });
    EXPECT_EQ(form->ShowModal(), mrCancel) << "Enter closed the report, Esc then reached the form";
    EXPECT_EQ(shownText, "sem papel");
    EXPECT_TRUE(formDisabled) << "the report is modal over the form";
    EXPECT_EQ(Screen->FormCount(), 1) << "the report is gone; closing it raised no second report";
}

TEST_F(Modal, AnErrorWhileTheReportIsShownGoesToStderrAndOpensNoSecondReport) {
    auto form = NewForm();
    form->OnActivate = [&](TObject*) { throw Exception("sem papel"); };
    form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        if (key == VK_ESCAPE) form->Close();
    };
    int formsDuringReport = 0;
    // The snap runs inside the report's own loop; the error it raises is the nested one.
    Application->SetInputScript(TInputScript::Parse("{snap}{Enter}{Esc}"), {}, [&] {
        formsDuringReport = Screen->FormCount();
        throw Exception("sem tinta na impress\xE3o");
    });
    ::testing::internal::CaptureStderr();
    const TModalResult result = form->ShowModal();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, mrCancel) << "Enter still closed the first report, Esc then the form";
    EXPECT_EQ(err, "sem tinta na impress\xC3\xA3o\n") << "one line, in UTF-8";
    EXPECT_EQ(formsDuringReport, 2) << "the form and its one report";
    EXPECT_EQ(Screen->FormCount(), 1);
}

// Where a form's own code asks to be freed, and what the test does to let the loop come round.
struct ReleaseCase {
    const char* name;
    bool modal;
};

TEST_F(Modal, AFormReleasedInsideItsOwnHandlerIsFreedByTheLoopOnceItsCodeHasReturned) {
    const ReleaseCase cases[] = {{"a key handler of a shown form", false},
                                 {"the activation handler of a modal display", true}};
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        TComponent owner(nullptr);
        TForm* form = new TForm(&owner);
        form->SetBounds(0, 0, 200, 100);
        AnsiString readAfterRelease;
        auto endItself = [&] {
            form->Release();
            // Still the form's code: it may go on reading the form.
            readAfterRelease = form->Caption();
            if (c.modal) form->Close();
        };
        form->SetCaption("fim");
        form->OnKeyDown = [&](TObject*, WORD&, TShiftState) { endItself(); };
        form->OnActivate = [&](TObject*) {
            if (c.modal) endItself();
        };
        if (c.modal) {
            EXPECT_EQ(form->ShowModal(), mrCancel);
            EXPECT_EQ(owner.ComponentCount(), 1) << "not freed under the modal display";
        } else {
            form->Show();
            Settle();
            Headless().injectKeyPress(form->Handle(), VK_ESCAPE);
        }
        PumpUntil([&] { return owner.ComponentCount() == 0; });
        EXPECT_EQ(readAfterRelease, "fim");
    }
}

TEST_F(Modal, AReleasedFormWhoseOwnerGoesFirstIsFreedOnceAndAFormWithoutOwnerIsNotReleased) {
    const int formsBefore = Screen->FormCount();
    {
        TComponent owner(nullptr);
        TForm* form = new TForm(&owner);
        form->Release();
    }
    Settle();  // the sanitizer build sees a second free here
    EXPECT_EQ(Screen->FormCount(), formsBefore);

    auto held = NewForm();
    EXPECT_THROW(held->Release(), EInvalidOperation);
    Settle();
    EXPECT_EQ(Screen->FormCount(), formsBefore + 1) << "the holder still has it";
}

TEST_F(Modal, ADialogInsideTheActivationHandlerRaisesNoSecondActivation) {
    auto form = NewForm();
    int activations = 0;
    bool activeAgain = false;
    form->OnActivate = [&](TObject*) {
        ++activations;
        auto dialog = NewForm();
        dialog->OnActivate = [&](TObject*) { dialog->SetModalResult(mrYes); };
        EXPECT_EQ(dialog->ShowModal(), mrYes);
        activeAgain = GetActiveWindow() == form->Handle();
        for (int i = 0; i < 5; ++i) Application->ProcessMessages();
        form->Close();
    };
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(activeAgain) << "the form is the active window again once the dialog is gone";
}

TEST_F(Modal, OtherWindowsAreDisabledDuringTheDisplayAndEnabledAfter) {
    auto background = NewForm();
    background->Show();
    auto form = NewForm();
    bool backgroundEnabledDuring = true;
    bool formEnabledDuring = false;
    bool formActiveDuring = false;
    form->OnActivate = [&](TObject*) {
        backgroundEnabledDuring = IsWindowEnabled(background->Handle());
        formEnabledDuring = IsWindowEnabled(form->Handle());
        formActiveDuring = GetActiveWindow() == form->Handle() && form->Active();
        form->SetModalResult(mrOk);
    };
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_FALSE(backgroundEnabledDuring);
    EXPECT_TRUE(formEnabledDuring);
    EXPECT_TRUE(formActiveDuring);
    EXPECT_TRUE(IsWindowEnabled(background->Handle()));
    EXPECT_EQ(GetActiveWindow(), background->Handle())
        << "the window active before is active again";
    EXPECT_THROW(background->ShowModal(), Exception) << "a visible form cannot be shown modally";
}

// A window that answers nothing, in the system's calling convention (stdcall on 32-bit Windows).
LRESULT CALLBACK IgnoresEverything(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

// A window of a host program on the application's thread: a plain window, no form.
class HostWindow {
public:
    HostWindow(bool shown, bool enabled) {
        WindowCreateParams params;
        params.x = 300;
        params.y = 300;
        params.width = 120;
        params.height = 80;
        params.title = "host";
        params.proc = IgnoresEverything;
        m_hwnd = CreateWindowA(params);
        if (shown) ShowWindow(m_hwnd, SW_SHOWNOACTIVATE);
        if (!enabled) EnableWindow(m_hwnd, FALSE);
    }
    ~HostWindow() { DestroyWindow(m_hwnd); }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    HWND Handle() const { return m_hwnd; }

private:
    HWND m_hwnd = nullptr;
};

TEST_F(Modal, TheDisplayDisablesEveryOtherWindowOfTheThreadAndEnablesExactlyThoseAgain) {
    struct Case {
        const char* what;
        bool shown, enabled;
        bool enabledDuring, enabledAfter;
    } const cases[] = {
        {"a host's window", true, true, false, true},
        {"a host's window disabled already", true, false, false, false},
        // It takes no input; the system's own hidden windows of the thread are such ones.
        {"a host's hidden window", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HostWindow host(c.shown, c.enabled);
        Settle();
        auto form = NewForm();
        bool enabledDuring = !c.enabledDuring;
        form->OnActivate = [&](TObject*) {
            enabledDuring = IsWindowEnabled(host.Handle()) != FALSE;
            form->SetModalResult(mrOk);
        };
        EXPECT_EQ(form->ShowModal(), mrOk);
        EXPECT_EQ(enabledDuring, c.enabledDuring);
        EXPECT_EQ(IsWindowEnabled(host.Handle()) != FALSE, c.enabledAfter);
    }
}

#ifdef _WIN32
// Another program's window, on another thread of this process: its input is its own, as another
// program's is (on one desktop with the test's windows, since the foreground is a desktop's).
TEST_F(Modal, ADisplayStartedWhileAnotherThreadHoldsTheForegroundTakesItAndTheKeyboard) {
    const HDESK desktop = GetThreadDesktop(GetCurrentThreadId());
    std::atomic<HWND> other{nullptr};
    std::atomic<bool> done{false};
    std::thread elsewhere([&] {
        SetThreadDesktop(desktop);
        WindowCreateParams params;
        params.width = 100;
        params.height = 100;
        params.proc = IgnoresEverything;
        const HWND hwnd = CreateWindowA(params);
        ShowWindow(hwnd, SW_SHOW);
        SetForegroundWindow(hwnd);
        other = hwnd;
        MSG msg;
        while (!done) {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            WaitMessage(10);
        }
        DestroyWindow(hwnd);
    });
    while (!other) Sleep(1);
    EXPECT_EQ(GetForegroundWindow(), other.load());
    auto form = NewForm();
    HWND foreground = nullptr, focus = nullptr;
    form->OnActivate = [&](TObject*) {
        foreground = GetForegroundWindow();
        focus = GetFocus();
        form->SetModalResult(mrOk);
    };
    form->ShowModal();
    done = true;
    elsewhere.join();
    EXPECT_EQ(foreground, form->Handle());
    EXPECT_EQ(focus, form->Handle()) << "the keys come to the display";
}
#endif

// A form whose handlers belong to the derived class: by the time the base destructor destroys
// the window, those members are gone, so the window's last messages (the deactivation that
// destroying the active window sends) must reach no handler. The sanitizers see the fault.
class TfrmWatcher : public TForm {
public:
    explicit TfrmWatcher(TComponent* owner) : TForm(owner) {
        OnDeactivate = [this](TObject*) { ++*deactivations; };
    }
    std::unique_ptr<int> deactivations = std::make_unique<int>(0);
};

TEST_F(Modal, AFormDestroyedWhileActiveRunsNoHandlerOfItsDestroyedClass) {
    auto other = NewForm();
    other->Show();
    auto watcher = std::make_unique<TfrmWatcher>(nullptr);
    watcher->SetBounds(0, 0, 50, 50);
    watcher->Show();
    ASSERT_EQ(GetActiveWindow(), watcher->Handle());
    // Showing a visible form again makes it the active window on Linux; on Windows a visible
    // window stays as it is (ShowWindow changes nothing), and the activation is asked for.
    other->Show();
    EXPECT_EQ(GetActiveWindow(), kWindows ? watcher->Handle() : other->Handle());
    if (kWindows) SetActiveWindow(other->Handle());
    EXPECT_EQ(*watcher->deactivations, 1) << "a deactivation while alive reaches the handler";
    watcher->Show();
    if (kWindows) SetActiveWindow(watcher->Handle());
    ASSERT_EQ(GetActiveWindow(), watcher->Handle());
    watcher.reset();
    Settle();
    EXPECT_EQ(GetActiveWindow(), other->Handle()) << "the activation went back to the owner";
}

// A thread busy outside the loop (a save waiting for its folder) calls PaintWhileBusy again and
// again: the form whose text changed is painted, the key and the click that came meanwhile are
// gone, a posted message stays for the loop, and input after it is handled as ever.
TEST_F(Modal, WhileBusyTheFormIsPaintedAndTheInputThatCameMeanwhileIsDropped) {
    auto form = NewForm();
    TLabel* button = new TLabel(form.get());
    button->SetParent(form.get());
    button->SetAutoSize(false);
    button->SetBounds(50, 20, 60, 30);
    std::vector<std::string> got;
    form->OnKeyPress = [&](TObject*, char& key) { got.push_back("press " + std::to_string(key)); };
    button->OnClick = [&](TObject*) { got.push_back("click"); };
    constexpr UINT kLater = WM_USER + 7;
    bool painted = false, laterKept = false;
    std::vector<std::string> gotWhileBusy;
    form->OnActivate = [&](TObject*) {
        Settle();
        const std::size_t before = Headless().presentCount();
        button->SetCaption("7");
        Headless().injectKeyPress(form->Handle(), '7');
        Headless().injectClick(form->Handle(), 60, 30);
        PostMessageA(nullptr, kLater, 0, 0);
        // The system's input comes in its own time (on Windows, a moment after it is sent).
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < until) {
            Application->PaintWhileBusy();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        painted = Headless().presentCount() > before;
        MSG later{};
        laterKept = PeekMessageA(&later, nullptr, kLater, kLater, PM_REMOVE) != FALSE;
        Settle();
        gotWhileBusy = got;
        Headless().injectKeyPress(form->Handle(), '8');
        PumpUntil([&] { return !got.empty(); });
        form->Close();
    };
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_TRUE(painted);
    EXPECT_TRUE(laterKept);
    EXPECT_EQ(gotWhileBusy, std::vector<std::string>{});
    EXPECT_EQ(got, std::vector<std::string>{"press 56"});
}

}  // namespace
