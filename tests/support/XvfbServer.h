#pragma once
// A private X server for tests: starts Xvfb on the first free display from :90 on (no TCP
// listener), waits until it accepts connections, and ends it by its process id when destroyed.
// The server ends with the thread that started it, even when the process is killed or aborted,
// so start it on a thread that outlives its use (the test's own thread).
// Tests that need it skip when Xvfb is not installed:
//
//   if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
//   XvfbServer server;                       // throws std::runtime_error if it cannot start
//   X11WindowSystem system(server.display());
#include <sys/types.h>
#include <string>

class XvfbServer {
public:
    // The screen is width x height at `depth` bits a pixel.
    explicit XvfbServer(int width = 1024, int height = 768, int depth = 24);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    static bool Installed();

    // The DISPLAY name, e.g. ":90".
    const std::string& display() const { return m_display; }
    pid_t pid() const { return m_pid; }

private:
    bool tryStart(int number, int width, int height, int depth);

    std::string m_display;
    pid_t m_pid = -1;
};
