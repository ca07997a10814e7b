// keywatch: how soon what the operator does reaches the screen of a real X server. Starts a
// program, waits until its first top-level window is painted (as mapwatch tells it), gives the
// window the focus, then measures:
//
//   idle    the processor time the program takes while it waits for input, over --idle S seconds
//           (default 10; 0 skips it), as a share of one core
//   key     a key press sent through XTest (the digit 1, then BackSpace to take it off again,
//           --keys times in all) to the DAMAGE report of the repaint ("damage") and to the last
//           damage report before the window's pixels stopped changing ("pixels")
//   repaint the whole window exposed (an opaque window of ours laid over it and taken away,
//           --repaints times) to the first damage report and to the pixels being those of the
//           window before it was covered
//
//   keywatch [--idle S] [--keys N] [--repaints N] [--timeout S] -- PROGRAM ARGS...
//
// Prints one line: idle_cpu_pct=... key_damage_ms=... key_pixels_ms=... key_pixels_p90_ms=...
// key_missed=... repaint_damage_ms=... repaint_pixels_ms=... repaint_missed=...  (medians; NA for
// what was not seen). A key whose repaint was not seen within a second is missed.
//
// Beware: the program must put its window where the input focus can go (no window manager is
// assumed), and the digit must change what it shows: a field that refuses it is a missed key.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "WindowPixels.h"

namespace {

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

struct Options {
    double idleS = 10;
    int keys = 100;
    int repaints = 30;
    double timeoutS = 20;
    std::vector<char*> command;
};

[[noreturn]] void usage() {
    std::fprintf(
        stderr,
        "usage: keywatch [--idle S] [--keys N] [--repaints N] [--timeout S] -- PROGRAM ARGS...\n");
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (i + 1 >= argc) usage();
        if (a == "--idle") {
            o.idleS = std::atof(argv[++i]);
        } else if (a == "--keys") {
            o.keys = std::atoi(argv[++i]);
        } else if (a == "--repaints") {
            o.repaints = std::atoi(argv[++i]);
        } else if (a == "--timeout") {
            o.timeoutS = std::atof(argv[++i]);
        } else {
            usage();
        }
    }
    for (; i < argc; ++i) o.command.push_back(argv[i]);
    if (o.command.empty() || o.idleS < 0 || o.keys < 0 || o.repaints < 0 || o.timeoutS <= 0)
        usage();
    o.command.push_back(nullptr);
    return o;
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}  // the program's window may vanish

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "keywatch: %s\n", what);
    std::exit(2);
}

// Processor time (user + system) of a process, in clock ticks.
long cpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int n = 3; fields >> field; ++n) {
        if (n == 14) utime = std::atol(field.c_str());
        if (n == 15) {
            stime = std::atol(field.c_str());
            return utime + stime;
        }
    }
    return -1;
}

// The pause after a drawing that ends a frame: a program draws a frame's pieces closer together.
constexpr double kGapMs = 0.25;

// The program's window and what it shows, with the damage reports that tell when it draws.
class Watch {
public:
    Watch(Display* dpy, double timeoutS)
        : m_dpy(dpy), m_deadline(nowMs() + timeoutS * 1000), m_pixels(dpy) {
        int error = 0;
        if (!XDamageQueryExtension(dpy, &m_damageEvent, &error))
            fail("the display has no DAMAGE extension");
        m_root = DefaultRootWindow(dpy);
        XSelectInput(dpy, m_root, SubstructureNotifyMask);
        XSync(dpy, False);
    }

    // Waits for the first top-level window larger than 1 by 1 to be mapped and to settle.
    void WaitForWindow(pid_t child) {
        while (!m_target) {
            pump(50);
            if (nowMs() > m_deadline) fail("no window of the program was mapped in time");
            if (waitpid(child, nullptr, WNOHANG) == child)
                fail("the program ended before it showed a window");
        }
        Settle(300);
    }

    // Pumps until the window has had no damage report for `quietMs`; then its pixels are the
    // reference the measurements compare against.
    void Settle(double quietMs) {
        m_lastDamage = nowMs();
        while (nowMs() - m_lastDamage < quietMs) pump(quietMs);
        m_pixels.Changed();
    }

    Window Target() const { return m_target; }
    // A window of our own: never the program's, never watched.
    void Ignore(Window w) { m_own.insert(w); }
    std::optional<std::uint64_t> Pixels() const { return m_pixels.Last(); }

    struct Reaction {
        double damageMs = -1;  // first damage report after the action
        double pixelsMs = -1;  // last damage report before the pixels reached their final state
    };

    // After an action at `start`: the first damage report, and the frame after which the
    // pixels stay for `quietMs` (or, with `goal`, the frame that shows those pixels). Nothing
    // seen within `limitMs` leaves the figures unset.
    Reaction React(double start, double quietMs, double limitMs,
                   std::optional<std::uint64_t> goal = {}) {
        Reaction r;
        m_lastDamage = -1;
        for (;;) {
            const double now = nowMs();
            if (now - start > limitMs) return r;
            if (r.pixelsMs >= 0 && now - m_lastDamage >= quietMs &&
                (!goal || m_pixels.Last() == goal))
                return r;
            if (pump(1)) {
                if (r.damageMs < 0) r.damageMs = m_lastDamage - start;
                // A frame is often several drawings in a row (a fill, then text): grab once they
                // pause, or the grab after the first would make the rest late.
                while (moreWithin(kGapMs)) pump(0);
                const double drawnAt = m_lastDamage;
                const bool changed = m_pixels.Changed();
                // Reports that came in while the grab was on its way are queued behind it and
                // its pixels show their drawing: the frame is then timed by the grab's end.
                const bool during = drainQueued();
                if (changed && (!goal || m_pixels.Last() == goal))
                    r.pixelsMs = (during ? nowMs() : drawnAt) - start;
            }
        }
    }

private:
    // Takes what the server sent, waiting up to `waitMs` for something; reports whether the
    // target was damaged (m_lastDamage is then the time of its last report).
    bool pump(double waitMs) {
        pollfd p{ConnectionNumber(m_dpy), POLLIN, 0};
        if (waitMs > 0 && !XPending(m_dpy)) poll(&p, 1, static_cast<int>(std::max(1.0, waitMs)));
        bool damaged = false;
        while (XPending(m_dpy)) damaged = handleNext() || damaged;
        return damaged;
    }

    // Whether the server sends something within `ms` (below poll's millisecond).
    bool moreWithin(double ms) {
        if (XEventsQueued(m_dpy, QueuedAfterReading)) return true;
        pollfd p{ConnectionNumber(m_dpy), POLLIN, 0};
        const timespec wait{0, static_cast<long>(ms * 1e6)};
        return ppoll(&p, 1, &wait, nullptr) > 0;
    }

    // Takes only what is already read from the server (behind a reply, say).
    bool drainQueued() {
        bool damaged = false;
        while (XEventsQueued(m_dpy, QueuedAlready)) damaged = handleNext() || damaged;
        return damaged;
    }

    bool handleNext() {
        XEvent ev;
        XNextEvent(m_dpy, &ev);
        {
            if (ev.type == CreateNotify && ev.xcreatewindow.parent == m_root) {
                const Window w = ev.xcreatewindow.window;
                if (m_own.count(w)) return false;
                XDamageCreate(m_dpy, w, XDamageReportRawRectangles);
                if (ev.xcreatewindow.width > 1 && ev.xcreatewindow.height > 1) m_large.insert(w);
            } else if (ev.type == ConfigureNotify && ev.xconfigure.event == m_root) {
                if (ev.xconfigure.width > 1 && ev.xconfigure.height > 1)
                    m_large.insert(ev.xconfigure.window);
            } else if (ev.type == MapNotify && ev.xmap.event == m_root && !m_target &&
                       m_large.count(ev.xmap.window)) {
                m_target = ev.xmap.window;
                m_pixels.Watch(m_target);
            } else if (ev.type == m_damageEvent + XDamageNotify) {
                if (m_target && reinterpret_cast<XDamageNotifyEvent*>(&ev)->drawable == m_target) {
                    m_lastDamage = nowMs();
                    return true;
                }
            }
        }
        return false;
    }

    Display* m_dpy;
    double m_deadline;
    int m_damageEvent = 0;
    Window m_root = 0;
    Window m_target = 0;
    std::set<Window> m_large;
    std::set<Window> m_own;
    WindowPixels m_pixels;
    double m_lastDamage = -1;
};

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double percentile90(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 9 / 10)];
}

std::string fmt(double v, const char* format = "%.3f") {
    if (v < 0) return "NA";
    char b[32];
    std::snprintf(b, sizeof b, format, v);
    return b;
}

void endProgram(pid_t child) {
    kill(child, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child) return;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    const Options opt = parse(argc, argv);
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) fail("cannot open the display (is DISPLAY set?)");
    int xtestEvent = 0, xtestError = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(dpy, &xtestEvent, &xtestError, &major, &minor))
        fail("the display has no XTEST extension");
    XSetErrorHandler(ignoreErrors);
    Watch watch(dpy, opt.timeoutS);

    const pid_t child = fork();
    if (child < 0) fail("cannot fork");
    if (child == 0) {
        execvp(opt.command[0], opt.command.data());
        std::fprintf(stderr, "keywatch: cannot start %s: %s\n", opt.command[0],
                     std::strerror(errno));
        _exit(127);
    }
    watch.WaitForWindow(child);
    const Window target = watch.Target();
    XSetInputFocus(dpy, target, RevertToPointerRoot, CurrentTime);
    XSync(dpy, False);
    watch.Settle(100);

    double idlePct = -1;
    if (opt.idleS > 0) {
        const long before = cpuTicks(child);
        usleep(static_cast<useconds_t>(opt.idleS * 1e6));
        const long after = cpuTicks(child);
        if (before >= 0 && after >= 0)
            idlePct = 100.0 * static_cast<double>(after - before) /
                      static_cast<double>(sysconf(_SC_CLK_TCK)) / opt.idleS;
        watch.Settle(50);
    }

    std::vector<double> keyDamage, keyPixels;
    int keyMissed = 0;
    const KeyCode digit = XKeysymToKeycode(dpy, XK_1);
    const KeyCode backspace = XKeysymToKeycode(dpy, XK_BackSpace);
    for (int i = 0; i < opt.keys; ++i) {
        const KeyCode key = i % 2 ? backspace : digit;
        const double start = nowMs();
        XTestFakeKeyEvent(dpy, key, True, 0);
        XFlush(dpy);
        const Watch::Reaction r = watch.React(start, 30, 1000);
        XTestFakeKeyEvent(dpy, key, False, 0);
        XFlush(dpy);
        if (r.pixelsMs < 0) {
            ++keyMissed;
        } else {
            keyDamage.push_back(r.damageMs);
            keyPixels.push_back(r.pixelsMs);
        }
        watch.Settle(20);
    }

    std::vector<double> repaintDamage, repaintPixels;
    int repaintMissed = 0;
    if (opt.repaints > 0) {
        XWindowAttributes at{};
        XGetWindowAttributes(dpy, target, &at);
        int x = 0, y = 0;
        Window below = 0;
        XTranslateCoordinates(dpy, target, DefaultRootWindow(dpy), 0, 0, &x, &y, &below);
        XSetWindowAttributes cover{};
        cover.override_redirect = True;
        cover.background_pixel =
            0xFF00FF;  // no program draws this: a repaint that is not done shows
        const Window coverWindow =
            XCreateWindow(dpy, DefaultRootWindow(dpy), x, y, static_cast<unsigned>(at.width),
                          static_cast<unsigned>(at.height), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWOverrideRedirect | CWBackPixel, &cover);
        watch.Ignore(coverWindow);
        const std::optional<std::uint64_t> reference = watch.Pixels();
        for (int i = 0; i < opt.repaints; ++i) {
            XMapRaised(dpy, coverWindow);
            XSync(dpy, False);
            watch.Settle(20);
            const double start = nowMs();
            XUnmapWindow(dpy, coverWindow);
            XFlush(dpy);
            const Watch::Reaction r = watch.React(start, 30, 1000, reference);
            if (r.pixelsMs < 0) {
                ++repaintMissed;
            } else {
                repaintDamage.push_back(r.damageMs);
                repaintPixels.push_back(r.pixelsMs);
            }
            watch.Settle(20);
        }
        XDestroyWindow(dpy, coverWindow);
    }
    endProgram(child);

    std::printf(
        "idle_cpu_pct=%s key_damage_ms=%s key_pixels_ms=%s key_pixels_p90_ms=%s key_missed=%d "
        "repaint_damage_ms=%s repaint_pixels_ms=%s repaint_missed=%d\n",
        fmt(idlePct, "%.2f").c_str(), fmt(median(keyDamage)).c_str(),
        fmt(median(keyPixels)).c_str(), fmt(percentile90(keyPixels)).c_str(), keyMissed,
        fmt(median(repaintDamage)).c_str(), fmt(median(repaintPixels)).c_str(), repaintMissed);
    return 0;
}
