#pragma once
// The programs of a Windows build run from a Linux test under wine. The tests that drive
// pos-host.exe are Linux programs of the Linux build (the same fixtures as the native tests, the
// Linux cdstool, Xvfb and xdotool); the Windows build's ctest runs them as plain commands with
// its bin and its run's prefix as arguments (tests/e2e/WineTestMain.cpp), after the fixture that
// brings the prefix and its one wineserver up (scripts/wine-prefix.sh).
//
//   WineSession wine(WineTarget().prefix);            // the run's session: wine's null driver
//   RuntimeFolder folder(false, "", WineTarget().bin);
//   ChildResult r = wine.run(folder, {"--headless", "--keys", "1{Enter}{Enter}"});
//
// Hazards: a process under wine is the wine loader's process, so its pid is the program's and a
// SIGKILL ends the program as TerminateProcess would. The environment reaches the Windows
// program (POS_TECLADO among it): it is cleaned as for a native run. Changing LANG for one
// program changes the session's user locale for every program of the session: tests pass
// --locale instead.
#include <string>
#include <vector>

#include "tests/e2e/PosHostFixture.h"

namespace e2e {

// Where the Windows programs under test lie, and the prefix they run in (its wineserver up).
struct WineTargetFolders {
    std::string bin;
    std::string prefix;
};
// What main was given; empty until then.
const WineTargetFolders& WineTarget();
void SetWineTarget(WineTargetFolders target);

class WineSession {
public:
    // `display` empty: the prefix's own graphics driver (null for the run's prefix).
    explicit WineSession(std::string prefix, std::string display = "");

    // Empty when wine is installed; otherwise why a test must skip.
    static std::string Missing();

    // pos-host.exe of the folder under wine, with `args`.
    Launch launch(const RuntimeFolder& folder, std::vector<std::string> args) const;
    Launcher launcher() const;
    // Ends `child` (a program of this session) with SIGKILL and returns once the wineserver is
    // done with it. The server acts on a program's requests in its own time, and may still be
    // carrying one out (a rename, a new file) after the program is gone and reaped: a file
    // looked at too early can change afterwards. The server closes its ends of a thread's pipes
    // when it ends the thread, after the last request it took from it; hence the wait for the
    // server to hold no pipe that the program held.
    void kill(ChildProcess& child) const;
    ChildResult run(const RuntimeFolder& folder, std::vector<std::string> args,
                    std::chrono::milliseconds limit = RunLimit) const;
    // Another Windows program (its path) under wine, with `args`, in pos-host's environment.
    ChildResult runProgram(const std::string& program, std::vector<std::string> args,
                           std::chrono::milliseconds limit = RunLimit) const;

    const std::string& prefix() const { return m_prefix; }
    const std::string& display() const { return m_display; }

private:
    Launch underWine(Launch launch) const;

    std::string m_prefix;
    std::string m_display;
    std::string m_wine;
};

// A wine session of its own on an X display, for pos-host.exe's real windows: wine's desktop
// takes the graphics driver and the display from the first program of a session, so the X11
// runs cannot share the run's null-driver session. Its prefix is made from the run's
// (`base`-x11, kept between runs), its wineserver and services started on the display, and every
// process of it ended by pid when this is destroyed (the Windows build's ctest ends them too, in
// case a test program dies first). One at a time per prefix: the tests that use it are serial.
class WineX11Session {
public:
    WineX11Session(const std::string& base, const std::string& display);  // throws when it cannot
    ~WineX11Session();
    WineX11Session(const WineX11Session&) = delete;
    WineX11Session& operator=(const WineX11Session&) = delete;

    const WineSession& session() const { return m_session; }

private:
    WineSession m_session;
};

}  // namespace e2e
