#pragma once
// A pos-host capture on a private X server, driven as a person drives it: xdotool typing, and
// clicking the keypad's buttons at the screen positions that the window's layout gives (the
// window is centred on a 1024x768 screen), natively or under wine alike.
//
// Keys reach the capture only once its first prompt awaits input: before that they are ignored.
// The run is started with a keys script of one snapshot, taken when the script's first event is
// delivered, which is when the first prompt awaits input; the snapshot's file appearing is the
// condition waited for. The script then runs out, and the grace left for the person's keys is
// long enough for all of them.
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/PosHostFixture.h"
#include "tests/e2e/X11Session.h"

namespace e2e {

class CaptureOnScreen {
public:
    static constexpr int ScreenWidth = 1024;
    static constexpr int ScreenHeight = 768;
    static const std::string FormSize;  // the capture window's "WxH"

    // pos-host of the folder started by `launcher` with `args`, and waited for: its window mapped
    // and holding the focus, its first prompt awaiting input. What did not come fails the test;
    // ready() says whether it is worth going on.
    CaptureOnScreen(const X11Session& x, const RuntimeFolder& folder, const Launcher& launcher,
                    std::vector<std::string> args);

    bool ready() const { return m_ready; }
    ChildProcess& host() { return *m_host; }

    // The keypad button whose cell in the layout starts at (cellLeft, cellTop), clicked at its
    // centre.
    void clickButton(int cellLeft, int cellTop, int width = 70) const;
    // 12,5, 6,25 and 0,75 for the sample store's three currencies, confirmed: "1" and "2" on the
    // keypad, the rest on the keyboard, the last rate confirmed with the keypad's Enter button,
    // the question answered with Enter, which presses its default button, "Sim".
    void TypeAndClickTheSampleRates();
    // The same three rates all at once, as a keyboard wedge sends them: the keys behind each
    // Enter wait for the next prompt. The question is answered with Enter once it is up: a key
    // typed ahead of it would be dropped, not taken for an answer.
    void TypeTheSampleRatesAtOnce();
    // 6,25 for the first currency, then a zero and, all at once behind it, the keys a fast
    // cashier types on without looking (7, 8 and the answer): the notice drops them when it
    // opens. Once it is up it is closed with Enter, 7 and 8 are typed again at once for the
    // other two currencies, and the question is answered with Enter once it is up.
    void TypeAheadOfTheZeroNotice();

private:
    // Waits for a dialog to hold the focus (`missing` says what did not come) and presses Enter.
    void AnswerTheDialogWithEnter(const char* missing);

    const X11Session& m_x;
    std::unique_ptr<ChildProcess> m_host;
    bool m_ready = false;
};

}  // namespace e2e
