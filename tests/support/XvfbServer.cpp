#include "tests/support/XvfbServer.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::string FindInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

// The pid that the server of the display wrote into its lock file; -1 when there is none.
pid_t LockOwner(int number) {
    std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
    long pid = -1;
    if (!(lock >> pid))
        return -1;
    return static_cast<pid_t>(pid);
}

bool DisplayLocked(int number) {
    struct stat st;
    const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    return stat(lock.c_str(), &st) == 0 || stat(socket.c_str(), &st) == 0;
}

}  // namespace

bool XvfbServer::Installed() {
    return !FindInPath("Xvfb").empty();
}

XvfbServer::XvfbServer(int width, int height) {
    if (!Installed())
        throw std::runtime_error("XvfbServer: Xvfb is not installed");
    // Several test processes may start servers at the same time: a number whose server dies at
    // once (it lost the race for the lock) is simply skipped.
    for (int number = 90; number < 190; ++number) {
        if (DisplayLocked(number))
            continue;
        if (tryStart(number, width, height))
            return;
    }
    throw std::runtime_error("XvfbServer: no free display between :90 and :189");
}

bool XvfbServer::tryStart(int number, int width, int height) {
    const std::string display = ":" + std::to_string(number);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string program = FindInPath("Xvfb");
    std::vector<std::string> args = {program, display, "-nolisten", "tcp", "-screen", "0", screen};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Xvfb's chatter would drown the test output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("XvfbServer: cannot start " + program);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return false;  // it exited: the display is taken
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
    throw std::runtime_error("XvfbServer: Xvfb on " + display + " did not accept connections within 10 s");
}

XvfbServer::~XvfbServer() {
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200; ++i) {
        if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &status, 0);
}
