#pragma once
// Scripted input for headless runs and tests: what a person would type and click, one step at a
// time. The text (UTF-8) holds characters as typed and braced commands:
//
//   {Enter} {Esc} {BS} {Del} {Up} {Down} {Left} {Right} {Tab}   a key
//   {click NAME}                                                  press and release at the centre
//                                                                 of the control NAME on the
//                                                                 active form
//   {snap}                                                        the snapshot callback
//   {burst} ... {end}                                             the keys and clicks between,
//                                                                 queued all at once in one step
//                                                                 (a keyboard wedge, a fast
//                                                                 typist): the program sees them
//                                                                 only as it gets to them
//   {{                                                            the character "{"
//
// Line breaks in the text only lay out a long script: they type nothing (use {Enter}).
// Command names are matched without regard to case. A character outside code page 1252, an
// unknown command, an unclosed brace or burst, and a {snap}, {burst} or {end} out of place are
// EInputScriptErrors naming the position (1-based character offset).
//
// A key step is delivered as a physical keyboard would: WM_KEYDOWN, then WM_CHAR for keys with a
// character (digits, letters, punctuation, Backspace 8, Enter 13, Esc 27, Tab 9), then WM_KEYUP,
// queued as keyboard input (the window active when each is taken gets it). The application runs
// one step each time its queue has run dry (TApplication::SetInputScript); a burst is one step.
#include <string_view>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Exception.h"
#include "platform/winapi/Windows.h"

class EInputScriptError : public Exception {
public:
    using Exception::Exception;
};

class TInputScript {
public:
    struct Step {
        enum class Kind { Key, Click, Snap };
        Kind kind = Kind::Key;
        WORD virtualKey = 0;
        char character = 0;     // the WM_CHAR to send; 0 for keys without one
        AnsiString target;      // Click: the control's name
        int position = 0;       // where the step begins in the script
        bool withNext = false;  // in a burst, and not its last: queued with the next step
    };

    TInputScript() = default;
    static TInputScript Parse(std::string_view utf8Script);

    const std::vector<Step>& Steps() const noexcept { return m_steps; }
    bool Done() const noexcept { return m_next >= m_steps.size(); }
    // The step to run next, consumed; call only when not Done().
    const Step& Take();

private:
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
};
