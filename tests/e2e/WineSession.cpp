#include "tests/e2e/WineSession.h"

#include <cstdio>
#include <stdexcept>

#include "tests/support/FindProgram.h"

namespace e2e {

namespace {

WineTargetFolders& Target() {
    static WineTargetFolders target;
    return target;
}

// scripts/wine-prefix.sh with these arguments, to its end; throws with its output on a failure.
void PrefixScript(std::vector<std::string> args) {
    args.insert(args.begin(), {FindProgram("bash"), COT_WINE_PREFIX_SCRIPT});
    const ChildResult r = ChildProcess::Run(args, {}, std::chrono::seconds(120));
    if (r.exitStatus != 0)
        throw std::runtime_error("scripts/wine-prefix.sh " + args[2] + " failed: " + r.describe());
}

}  // namespace

const WineTargetFolders& WineTarget() {
    return Target();
}

void SetWineTarget(WineTargetFolders target) {
    Target() = std::move(target);
}

WineSession::WineSession(std::string prefix, std::string display)
    : m_prefix(std::move(prefix)), m_display(std::move(display)), m_wine(FindProgram("wine")) {}

std::string WineSession::Missing() {
    return FindProgram("wine").empty() ? "wine is not installed" : "";
}

Launch WineSession::launch(const RuntimeFolder& folder, std::vector<std::string> args) const {
    Launch launch = NativeLaunch(folder, std::move(args), m_display);
    launch.argv.insert(launch.argv.begin(), m_wine);
    launch.options.env["WINEPREFIX"] = m_prefix;
    launch.options.env["WINEDEBUG"] = "-all";
    launch.options.unsetEnv.push_back("WAYLAND_DISPLAY");
    return launch;
}

Launcher WineSession::launcher() const {
    return [this](const RuntimeFolder& folder, std::vector<std::string> args) {
        return launch(folder, std::move(args));
    };
}

ChildResult WineSession::run(const RuntimeFolder& folder, std::vector<std::string> args,
                             std::chrono::milliseconds limit) const {
    Launch l = launch(folder, std::move(args));
    return ChildProcess::Run(std::move(l.argv), std::move(l.options), limit);
}

WineX11Session::WineX11Session(const std::string& base, const std::string& display)
    : m_session(base + "-x11", display) {
    PrefixScript({"start-x11", m_session.prefix(), base, display});
}

WineX11Session::~WineX11Session() {
    try {
        PrefixScript({"stop", m_session.prefix()});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
}

}  // namespace e2e
