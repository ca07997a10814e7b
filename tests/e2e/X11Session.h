#pragma once
// A person at an X display, for the whole-process tests: xdotool types and clicks, xwininfo and
// xdotool tell which windows are mapped and which holds the focus. Every wait is for a condition,
// polled, with a limit.
#include <chrono>
#include <string>
#include <vector>

#include "tests/e2e/ChildProcess.h"

namespace e2e {

class X11Session {
public:
    explicit X11Session(std::string display) : m_display(std::move(display)) {}

    // Empty when xdotool and xwininfo are installed; otherwise why a test must skip.
    static std::string Missing();

    // `program` (found in $PATH) run on the display to its end.
    ChildResult run(const std::string& program, std::vector<std::string> args) const;
    // xdotool with these arguments; a failure fails the test.
    void xdo(std::vector<std::string> args) const;
    // Left click at a screen position.
    void click(int x, int y) const;
    // The size of the window that holds the input focus, "WxH", or "" when none.
    std::string focusedSize() const;
    // Waits until a top-level window of that size ("WxH") is mapped; false after the limit.
    bool waitForMappedWindow(const std::string& size, std::chrono::seconds limit) const;
    // Waits until the focus is on a window of that size; false after the limit.
    bool waitForFocusOn(const std::string& size, std::chrono::seconds limit) const;
    // Waits until the focus is on a window whose size is not `size` (a dialog over it).
    bool waitForFocusAwayFrom(const std::string& size, std::chrono::seconds limit) const;

private:
    std::string m_display;
};

}  // namespace e2e
