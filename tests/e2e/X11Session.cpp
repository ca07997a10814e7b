/*
 * Acts on and questions an X display by running xdotool or xwininfo once for each step and reading
 * the exit status and output. Actions go through xdo, which fails the current test on an error,
 * while the focus query turns a failure into an empty answer so that polling can go on. The waits
 * know a window by its size alone, so they can tell windows apart only when their sizes differ.
 */
#include "tests/e2e/X11Session.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <thread>

#include "tests/support/FindProgram.h"

namespace e2e {

namespace {

bool PollUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One last look, for a condition met during the final sleep; a limit of zero still gets this
    // check.
    return done();
}

}  // namespace

std::string X11Session::Missing() {
    if (FindProgram("xdotool").empty() || FindProgram("xwininfo").empty())
        return "xdotool or xwininfo is not installed";
    return {};
}

ChildResult X11Session::run(const std::string& program, std::vector<std::string> args) const {
    args.insert(args.begin(), FindProgram(program));
    ChildProcess::Options o;
    o.env["DISPLAY"] = m_display;
    return ChildProcess::Run(std::move(args), std::move(o), std::chrono::seconds(20));
}

void X11Session::xdo(std::vector<std::string> args) const {
    const ChildResult r = run("xdotool", std::move(args));
    // ASSERT returns from xdo only, so the caller carries on after a failure and has to ask
    // HasFailure itself.
    ASSERT_EQ(r.exitStatus, 0) << r.describe();
}

void X11Session::click(int x, int y) const {
    // --sync waits for the pointer to move, so the click that follows lands at the new place.
    xdo({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
    xdo({"click", "1"});
}

std::string X11Session::focusedSize() const {
    // xdotool chains the two commands: the window found by the first is the one measured by the
    // second.
    const ChildResult r = run("xdotool", {"getwindowfocus", "getwindowgeometry"});
    std::smatch m;
    static const std::regex geometry(R"(Geometry: (\d+x\d+))");
    if (r.exitStatus == 0 && std::regex_search(r.out, m, geometry)) return m[1];
    return {};
}

bool X11Session::waitForMappedWindow(const std::string& size, std::chrono::seconds limit) const {
    return PollUntil(
        [&] {
            const ChildResult r = run("xwininfo", {"-root", "-tree"});
            // xwininfo prints the position right after the size, so the plus sign keeps "300x20"
            // from matching "300x200+100+100".
            return r.out.find(size + "+") != std::string::npos;
        },
        limit);
}

bool X11Session::waitForFocusOn(const std::string& size, std::chrono::seconds limit) const {
    return PollUntil([&] { return focusedSize() == size; }, limit);
}

bool X11Session::waitForFocusAwayFrom(const std::string& size, std::chrono::seconds limit) const {
    return PollUntil(
        [&] {
            const std::string now = focusedSize();
            // An empty answer means no focus or a failed query, and must not pass for a dialog
            // having taken it.
            return !now.empty() && now != size;
        },
        limit);
}

}  // namespace e2e
