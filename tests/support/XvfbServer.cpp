#include "tests/support/XvfbServer.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/FindProgram.h"

namespace {

// The pid that the server of the display wrote into its lock file; -1 when there is none.
pid_t LockOwner(int number) {
    std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
    long pid = -1;
    if (!(lock >> pid)) return -1;
    return static_cast<pid_t>(pid);
}

// A display is taken while the server named in its lock file lives. A lock left by a server that
// was killed outright is stale, and Xvfb itself replaces it.
bool DisplayLocked(int number) {
    const pid_t owner = LockOwner(number);
    if (owner <= 0) {
        struct stat st;
        const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        return stat(lock.c_str(), &st) == 0;  // being written right now, or unreadable
    }
    return kill(owner, 0) == 0 || errno == EPERM;
}

}  // namespace

bool XvfbServer::Installed() {
    return !FindProgram("Xvfb").empty();
}

XvfbServer::XvfbServer(int width, int height, int depth) {
    if (!Installed()) throw std::runtime_error("XvfbServer: Xvfb is not installed");
    // Several test processes may start servers at the same time: a number whose server dies at
    // once (it lost the race for the lock) is simply skipped.
    for (int number = 90; number < 190; ++number) {
        if (DisplayLocked(number)) continue;
        if (tryStart(number, width, height, depth)) return;
    }
    throw std::runtime_error("XvfbServer: no free display between :90 and :189");
}

bool XvfbServer::tryStart(int number, int width, int height, int depth) {
    const std::string display = ":" + std::to_string(number);
    const std::string screen =
        std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    const std::string program = FindProgram("Xvfb");
    // -noreset: by default the server resets when its last client leaves, and refuses
    // connections meanwhile; the probe below is such a client.
    std::vector<std::string> args = {program,    display,   "-nolisten", "tcp",
                                     "-noreset", "-screen", "0",         screen};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // fork rather than posix_spawn, for two things only a child can do before exec: die with
    // the thread that started it (a test aborted by its watchdog leaves no server behind), and
    // close every inherited descriptor (a death test's status pipe held open by the server
    // would make the parent wait forever). Only async-signal-safe calls after fork.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("XvfbServer: cannot fork to start " + program);
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);
        // Xvfb's chatter would drown the test output.
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        close_range(3, ~0U, 0);
        execv(program.c_str(), argv.data());
        _exit(127);
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return false;  // it exited: the display is taken
        // The lock file must name our child: another process may have started a server on the
        // same number a moment earlier, and ours will then exit.
        if (LockOwner(number) != pid) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        if (Display* d = XOpenDisplay(display.c_str())) {
            XCloseDisplay(d);
            m_display = display;
            m_pid = pid;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    throw std::runtime_error("XvfbServer: Xvfb on " + display +
                             " did not accept connections within 10 s");
}

XvfbServer::~XvfbServer() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200; ++i) {
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &status, 0);
}
