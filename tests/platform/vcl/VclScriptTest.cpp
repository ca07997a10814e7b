// The input script's text, the screen cursor over every window, the choice of window system.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <string>
#include <thread>

#include "platform/rtl/EOSError.h"
#endif

#include "platform/vcl/EInvalidOperation.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TInputScript.h"
#include "platform/vcl/TScreen.h"
#include "tests/support/HeadlessUi.h"

namespace {

using Kind = TInputScript::Step::Kind;

// The input is UTF-8 and the characters come out in code page 1252: "ç" arrives as 0xE7 and "€" as
// 0x80. Command names match in either case, spaces around a click's target are dropped, "{{"
// stands for one literal brace, and the line break after {enter} yields no step, which leaves
// thirteen steps.
TEST(InputScript, ReadsCharactersKeysClicksAndSnapshots) {
    const TInputScript script =
        TInputScript::Parse("6,{BS}{enter}\n{Esc}{Del}{Up}{Tab}{click  sbtEnter }{snap}ç€{{");
    struct Expected {
        Kind kind;
        WORD key;
        char character;
        const char* target;
    };
    const Expected expected[] = {
        {Kind::Key, '6', '6', ""},       {Kind::Key, VK_OEM_COMMA, ',', ""},
        {Kind::Key, VK_BACK, 8, ""},     {Kind::Key, VK_RETURN, 13, ""},
        {Kind::Key, VK_ESCAPE, 27, ""},  {Kind::Key, VK_DELETE, 0, ""},
        {Kind::Key, VK_UP, 0, ""},       {Kind::Key, VK_TAB, 9, ""},
        {Kind::Click, 0, 0, "sbtEnter"}, {Kind::Snap, 0, 0, ""},
        {Kind::Key, 0, '\xE7', ""},  // no key types it on a plain keyboard: the character alone
        {Kind::Key, 0, '\x80', ""},      {Kind::Key, 0, '{', ""},
    };
    // Must stop the test on a mismatch, since the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(script.Steps().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const TInputScript::Step& step = script.Steps()[i];
        EXPECT_EQ(step.kind, expected[i].kind);
        EXPECT_EQ(step.virtualKey, expected[i].key);
        EXPECT_EQ(step.character, expected[i].character);
        EXPECT_EQ(step.target, expected[i].target);
    }
}

// withNext marks a step that runs on into the following one. The burst markers make no steps
// themselves, so the script gives six: 1, 2, the click, Enter, 4 and 5. The last step of a burst
// stays false, hence 2 and the click are true but Enter is not, and a burst holding only 5 marks
// nothing.
TEST(InputScript, ABurstJoinsItsKeysAndClicksIntoOneStep) {
    const TInputScript script =
        TInputScript::Parse("1{burst}2{click sbt3}{Enter}{end}4{BURST}5{End}");
    std::vector<bool> withNext;
    for (const TInputScript::Step& step : script.Steps()) withNext.push_back(step.withNext);
    EXPECT_EQ(withNext, (std::vector<bool>{false, true, true, false, false, false}));
    EXPECT_EQ(script.Steps()[2].kind, Kind::Click);
}

TEST(InputScript, ErrorsNameTheCommandAndItsPosition) {
    struct Case {
        const char* script;
        std::vector<const char*> says;
    };
    // Positions count from 1 and point at the opening brace of the faulty command. In
    // "{burst}1{snap}{end}" the burst marker takes 1 to 7 and the digit 8, so {snap} is reported
    // at 9. A burst left open is reported where it began, not where the script ends.
    const Case cases[] = {
        {"12{Bogus}", {"{Bogus}", "posição 3"}},
        {"1{Enter", {"posição 2"}},
        {"{click }", {"posição 1"}},
        {"ab→", {"1252", "posição 3"}},
        {"{snap now}", {"snap now"}},
        {"\xFF", {"posição 1"}},
        {"{burst}12", {"rajada", "posição 1", "{end}"}},
        {"{burst}1{snap}{end}", {"{snap}", "posição 9"}},
        {"{burst}{burst}", {"{burst}", "posição 8"}},
        {"1{end}", {"{end}", "posição 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            TInputScript::Parse(c.script);
            // Not fatal, so the remaining scripts are still tried after one parses by mistake.
            ADD_FAILURE() << "parsed";
        } catch (const EInputScriptError& e) {
            // The message is in the ANSI code page while the expected parts are UTF-8 literals;
            // without the conversion "posição" would never match.
            const std::string message = AnsiToUtf8(e.Message());
            for (const char* part : c.says)
                EXPECT_NE(message.find(part), std::string::npos) << message;
        }
    }
}

TEST(ScreenCursor, AppliesToEveryWindowAndToWindowsMadeLater) {
    Headless();
    TForm first(nullptr);
    TForm second(nullptr);
    // Asking for the handle creates the window, so these two exist before the cursor changes,
    // while the third is created under the hourglass.
    first.Handle();
    second.Handle();
    Screen->SetCursor(crHourGlass);
    const HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    EXPECT_EQ(CursorOver(first.Handle()), wait);
    EXPECT_EQ(CursorOver(second.Handle()), wait);
    TForm later(nullptr);
    EXPECT_EQ(CursorOver(later.Handle()), wait);
    // Also puts the shared Screen back to its default for the tests that follow in this process.
    Screen->SetCursor(crDefault);
    EXPECT_EQ(CursorOver(first.Handle()), arrow);
    EXPECT_EQ(CursorOver(later.Handle()), arrow);
    EXPECT_EQ(Screen->Width(), Headless().screenWidth());
}

TEST(WindowSystemChoice, AnUnknownNameIsRefusedWithTheChoices) {
    try {
        UseWindowSystem("wayland");
        FAIL();
    } catch (const EInvalidOperation& e) {
        EXPECT_NE(e.Message().find("wayland"), std::string::npos);
        EXPECT_NE(e.Message().find("headless"), std::string::npos);
    }
}

#ifdef _WIN32
// Headless on Windows: the thread's windows on a desktop of their own, as for the test programs
// themselves (TestDesktop.h), so that a scripted run keeps its foreground beside other programs
// and shows nothing. A new thread starts on the process's desktop, the shared one.
TEST(WindowSystemChoice, HeadlessOnWindowsIsADesktopOfTheThreadsOwnChosenBeforeItsFirstWindow) {
    // Reports the desktop of the thread that calls it, so it has to run inside the thread under
    // test. The zeroed buffer, passed one byte short, keeps the name terminated, and a failed
    // query gives an empty string.
    const auto desktopName = [] {
        char name[256] = {};
        DWORD length = 0;
        GetUserObjectInformationA(GetThreadDesktop(GetCurrentThreadId()), UOI_NAME, name,
                                  sizeof name - 1, &length);
        return std::string(name);
    };
    std::string before, after, again;
    bool activeThere = false;
    std::thread ui([&] {
        before = desktopName();
        UseWindowSystem("headless");
        after = desktopName();
        WindowCreateParams params;
        params.width = params.height = 50;
        const HWND hwnd = CreateWindowA(params);
        ShowWindow(hwnd, SW_SHOW);
        activeThere = GetActiveWindow() == hwnd && GetForegroundWindow() == hwnd;
        // The window is still open here, and a thread that owns a window cannot change desktops,
        // so this call passes only because no switch is attempted.
        UseWindowSystem("headless");  // on one of its own already: nothing to do
        again = desktopName();
        DestroyWindow(hwnd);
    });
    // The results are written by the thread and read here only after it has ended.
    ui.join();
    EXPECT_EQ(before, "Default");
    EXPECT_NE(after, before);
    EXPECT_EQ(again, after);
    EXPECT_TRUE(activeThere) << "the foreground of its desktop";

    std::string refused;
    // A fresh thread, still on the shared desktop, creates its window first. The refusal is caught
    // inside the thread because an exception leaving it would terminate the process; if nothing is
    // thrown, the text stays empty and the check after the join fails.
    std::thread late([&] {
        WindowCreateParams params;
        params.width = params.height = 50;
        const HWND hwnd = CreateWindowA(params);
        try {
            UseWindowSystem("headless");
        } catch (const EOSError& e) {
            refused = AnsiToUtf8(e.Message());
        }
        DestroyWindow(hwnd);
    });
    late.join();
    EXPECT_NE(refused.find("antes da primeira janela"), std::string::npos) << refused;
}
#endif

}  // namespace
