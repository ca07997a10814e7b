#pragma once
// pos-host's side of the UI library: the window system (X11, or headless when asked or when no
// display is named), the operator's scripted input with its {snap} snapshots, and the idle hook
// that keeps --trace in order and notices a script that has run out.
#include <functional>
#include <memory>
#include <string>

#include "apps/pos-host/PosHostOptions.h"

namespace poshost {

class ScriptGuard;

class UiSession {
public:
    // Chooses and installs the window system: headless when asked, or with a line on stderr
    // when no display is named. EUsageError for a named display that does not open within a
    // short while, a keys script that does not parse or a snapshots folder that cannot be made.
    UiSession(const PosHostOptions& options, ScriptGuard& guard);
    ~UiSession();
    UiSession(const UiSession&) = delete;
    UiSession& operator=(const UiSession&) = delete;

    bool headless() const noexcept { return m_headless; }

    // Starts feeding the script (if any) into the application's queue; headless without a script
    // counts as a script that has already run out, since no input can ever come.
    void StartInput();
    void StopInput();

    // Told each time the application's error report shows an error that escaped a handler.
    void OnErrorReport(std::function<void()> seen);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    bool m_headless = false;
};

}  // namespace poshost
