#include "tests/e2e/WineSession.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <thread>

#include "tests/support/FindProgram.h"

namespace e2e {

namespace {

// A static inside the function exists from its first use, whichever source file asks first; reader
// and setter share this one object.
WineTargetFolders& Target() {
    static WineTargetFolders target;
    return target;
}

// scripts/wine-prefix.sh with these arguments, to its end; throws with its output on a failure.
void PrefixScript(std::vector<std::string> args) {
    // The two insertions put the subcommand at args[2], which the error text names: {"stop",
    // prefix} becomes bash, script, "stop", prefix. Callers must pass at least one argument.
    args.insert(args.begin(), {FindProgram("bash"), COT_WINE_PREFIX_SCRIPT});
    const ChildResult r = ChildProcess::Run(args, {}, std::chrono::seconds(120));
    if (r.exitStatus != 0)
        throw std::runtime_error("scripts/wine-prefix.sh " + args[2] + " failed: " + r.describe());
}

// The pipes a process holds ("pipe:[inode]": both ends of a pipe name one inode); none once it
// is gone.
std::set<std::string> PipesOf(pid_t pid) {
    std::set<std::string> pipes;
    std::error_code ec;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    // With the error_code forms, a process that ends before or during the listing ends the loop
    // instead of throwing.
    for (std::filesystem::directory_iterator fd(fds, ec), end; !ec && fd != end; fd.increment(ec)) {
        char link[64];
        // readlink writes no terminating zero, so n gives the length. "pipe:[81234]" gives 12; a
        // descriptor closed since the listing gives -1 and is passed over.
        const ssize_t n = readlink(fd->path().c_str(), link, sizeof link);
        if (n > 5 && std::string(link, 5) == "pipe:") pipes.emplace(link, static_cast<size_t>(n));
    }
    return pipes;
}

pid_t ServerOf(const std::string& prefix) {
    const std::string file = prefix + "/.wineserver.pid";
    const std::string text = FileExistsAt(file) ? ReadFile(file) : "";
    // atol gives 0 for empty or non-numeric text, so the one check below covers a missing file and
    // an unusable one.
    const long pid = std::atol(text.c_str());
    if (pid <= 0)
        throw std::runtime_error("no wineserver recorded in " + file +
                                 ": is the prefix started (scripts/wine-prefix.sh start)?");
    return static_cast<pid_t>(pid);
}

// The wine loader of the program's own kind, from its PE header's machine field. Where wine32 is
// installed beside wine64, `wine` is the 32-bit loader, which starts a 64-bit program as a
// process of its own (start.exe /exec): a kill or a time limit aimed at the process the test
// started would then miss the program, which would go on saving after its "kill".
std::string LoaderFor(const std::string& program, const std::string& fallback) {
    std::ifstream in(program, std::ios::binary);
    unsigned char header[4] = {};
    std::uint32_t peOffset = 0;
    std::uint16_t machine = 0;
    in.seekg(0x3C);
    in.read(reinterpret_cast<char*>(header), 4);
    peOffset =
        header[0] | header[1] << 8 | header[2] << 16 | static_cast<std::uint32_t>(header[3]) << 24;
    in.seekg(peOffset + 4);
    in.read(reinterpret_cast<char*>(header), 2);
    if (in) machine = static_cast<std::uint16_t>(header[0] | header[1] << 8);
    const char* loader = machine == 0x8664  ? "/usr/lib/wine/wine64"
                         : machine == 0x14C ? "/usr/lib/wine/wine"
                                            : nullptr;
    return loader && access(loader, X_OK) == 0 ? loader : fallback;
}

}  // namespace

const WineTargetFolders& WineTarget() {
    return Target();
}

void SetWineTarget(WineTargetFolders target) {
    Target() = std::move(target);
}

// m_wine stays empty when wine is not found, so a fixture can hold a session as a member and still
// skip in SetUp through Missing.
WineSession::WineSession(std::string prefix, std::string display)
    : m_prefix(std::move(prefix)), m_display(std::move(display)), m_wine(FindProgram("wine")) {}

std::string WineSession::Missing() {
    return FindProgram("wine").empty() ? "wine is not installed" : "";
}

Launch WineSession::underWine(Launch launch) const {
    const std::string loader = LoaderFor(launch.argv.front(), m_wine);
    launch.argv.insert(launch.argv.begin(), loader);
    // As wine's own wrapper does: the loader that starts the program's children too.
    if (loader != m_wine) launch.options.env["WINELOADER"] = loader;
    // With the address layout not randomised (see scripts/wine-run.sh): a random layout now and
    // then puts something where wine must map its shared data, and the program ends unstarted.
    const std::string setarch = FindProgram("setarch");
    if (!setarch.empty()) launch.argv.insert(launch.argv.begin(), {setarch, "x86_64", "-R"});
    launch.options.env["WINEPREFIX"] = m_prefix;
    launch.options.env["WINEDEBUG"] = "-all";
    launch.options.unsetEnv.push_back("WAYLAND_DISPLAY");
    return launch;
}

Launch WineSession::launch(const RuntimeFolder& folder, std::vector<std::string> args) const {
    return underWine(NativeLaunch(folder, std::move(args), m_display));
}

Launcher WineSession::launcher() const {
    // The launcher keeps a pointer to this session, which must outlive it.
    return [this](const RuntimeFolder& folder, std::vector<std::string> args) {
        return launch(folder, std::move(args));
    };
}

ChildResult WineSession::runProgram(const std::string& program, std::vector<std::string> args,
                                    std::chrono::milliseconds limit) const {
    args.insert(args.begin(), program);
    return RunStarted(underWine({std::move(args), PosHostEnvironment(m_display)}), limit);
}

void WineSession::kill(ChildProcess& child) const {
    // Looked up before the kill, so that an unstarted prefix throws while the child is still
    // untouched. The child's pipes must also be read before SIGKILL, since its descriptors are
    // gone afterwards.
    const pid_t server = ServerOf(m_prefix);
    // Less what this process holds too (its own output, which the program may have inherited):
    // what is left are wine's pipes between the program and the server.
    std::set<std::string> held = PipesOf(child.pid());
    for (const std::string& mine : PipesOf(getpid())) held.erase(mine);
    ::kill(child.pid(), SIGKILL);
    while (child.running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        const std::set<std::string> now = PipesOf(server);
        // True at once when nothing is held, and also when the server itself has gone, as PipesOf
        // then gives an empty set. The server's pipes are read afresh on each pass because it
        // closes them in its own time.
        const bool released = std::none_of(held.begin(), held.end(),
                                           [&](const std::string& p) { return now.count(p) > 0; });
        if (released) return;
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("the wineserver (pid " + std::to_string(server) +
                                     ") has not ended the threads of a killed program in 60 s");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

ChildResult WineSession::run(const RuntimeFolder& folder, std::vector<std::string> args,
                             std::chrono::milliseconds limit) const {
    return RunStarted(launch(folder, std::move(args)), limit);
}

WineX11Session::WineX11Session(const std::string& base, const std::string& display)
    : m_session(base + "-x11", display) {
    PrefixScript({"start-x11", m_session.prefix(), base, display});
}

WineX11Session::~WineX11Session() {
    // An exception leaving a destructor would end the whole test program, so a failed stop is only
    // printed.
    try {
        PrefixScript({"stop", m_session.prefix()});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
}

}  // namespace e2e
