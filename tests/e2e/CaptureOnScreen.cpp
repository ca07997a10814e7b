/*
 * Starts the host program as a child process on an X11 display and plays the operator, entering
 * rates by synthetic keys and mouse clicks and answering the dialog that follows. The constructor
 * waits until the capture window is up and focused; the typing methods rely on that and do not
 * check it again. Failures are reported through gtest together with the child's error output.
 */
#include "tests/e2e/CaptureOnScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace e2e {

namespace {

constexpr int FormWidth = 514;
constexpr int FormHeight = 339;
constexpr int ButtonHeight = 46;

// Polls until the file exists, the host exits or the limit passes. The last check catches a file
// written just before the loop ended.
bool WaitForFile(const std::string& path, ChildProcess& host, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline && host.running()) {
        if (FileExistsAt(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return FileExistsAt(path);
}

}  // namespace

// Gives "514x339", the text by which the waits below recognise the capture window.
const std::string CaptureOnScreen::FormSize =
    std::to_string(FormWidth) + "x" + std::to_string(FormHeight);

CaptureOnScreen::CaptureOnScreen(const X11Session& x, const RuntimeFolder& folder,
                                 const Launcher& launcher, std::vector<std::string> args)
    : m_x(x) {
    const std::string snaps = folder.file("first-prompt");
    std::filesystem::create_directories(snaps);
    args.insert(args.end(), {"--snapshots", snaps, "--keys", "{snap}", "--grace", "60"});
    Launch launch = launcher(folder, std::move(args));
    m_host = std::make_unique<ChildProcess>(std::move(launch.argv), std::move(launch.options));

    const std::string firstPrompt = snaps + "/snap-001-1-frmOutrasMoedas.json";
    // Each later wait is skipped once one has failed, because && short-circuits, but its
    // expectation then fails too.
    m_ready = WaitForFile(firstPrompt, *m_host, std::chrono::seconds(30));
    EXPECT_TRUE(m_ready) << "no first prompt awaiting input\n" << m_host->errSoFar();
    m_ready = m_ready && m_x.waitForMappedWindow(FormSize, std::chrono::seconds(10));
    EXPECT_TRUE(m_ready) << "no capture window on the display\n" << m_host->errSoFar();
    m_ready = m_ready && m_x.waitForFocusOn(FormSize, std::chrono::seconds(10));
    EXPECT_TRUE(m_ready) << "the capture window never took the focus\n" << m_host->errSoFar();
}

// Cell positions are relative to the form, which is taken to be centred on the screen. For
// sbtEnter (396, 281, width 108) the click lands at 450, 304 within the form.
void CaptureOnScreen::clickButton(int cellLeft, int cellTop, int width) const {
    const int left = (ScreenWidth - FormWidth) / 2;
    const int top = (ScreenHeight - FormHeight) / 2;
    m_x.click(left + cellLeft + width / 2, top + cellTop + ButtonHeight / 2);
}

void CaptureOnScreen::TypeAndClickTheSampleRates() {
    // 012 PESO ARGENTINO: "1" and "2" on the keypad, the rest on the keyboard.
    clickButton(283, 81);  // sbt1
    clickButton(358, 81);  // sbt2
    m_x.xdo({"type", "--delay", "30", ",5"});
    m_x.xdo({"key", "Return"});
    // 011 EURO: all on the keyboard.
    m_x.xdo({"type", "--delay", "30", "6,25"});
    m_x.xdo({"key", "Return"});
    // 010 DOLAR AMERICANO: typed, confirmed with the keypad's Enter button.
    m_x.xdo({"type", "--delay", "30", "0,75"});
    clickButton(396, 281, 108);  // sbtEnter

    AnswerTheDialogWithEnter("no question after the last rate");
}

// A failed ASSERT leaves only this method, so a caller with more steps must test HasFatalFailure.
void CaptureOnScreen::AnswerTheDialogWithEnter(const char* missing) {
    // A dialog takes the focus once it is up; Enter presses its default button.
    ASSERT_TRUE(m_x.waitForFocusAwayFrom(FormSize, std::chrono::seconds(20))) << missing << "\n"
                                                                              << m_host->errSoFar();
    m_x.xdo({"key", "Return"});
}

void CaptureOnScreen::TypeTheSampleRatesAtOnce() {
    // One call without delay, so keys for later prompts may arrive while an earlier rate is still
    // being handled.
    m_x.xdo({"key", "--delay", "0", "1", "2", "comma", "5", "Return", "6", "comma", "2", "5",
             "Return", "0", "comma", "7", "5", "Return"});
    AnswerTheDialogWithEnter("no question after the last rate");
}

void CaptureOnScreen::TypeAheadOfTheZeroNotice() {
    // The keys after the zero must neither close the notice nor count as rates: 7 and 8 are typed
    // again once the window has the focus back.
    m_x.xdo({"key", "--delay", "0", "6", "comma", "2", "5", "Return", "0", "Return", "7", "Return",
             "8", "Return", "Return"});
    AnswerTheDialogWithEnter("no notice after the zero");
    if (testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(m_x.waitForFocusOn(FormSize, std::chrono::seconds(20)))
        << "the capture window did not take the focus back from the notice\n"
        << m_host->errSoFar();
    m_x.xdo({"key", "--delay", "0", "7", "Return", "8", "Return"});
    AnswerTheDialogWithEnter("no question after the last rate");
}

}  // namespace e2e
