// mapwatch: starts a program on an X display and reports, from the moment just before it was
// started, the time until its first top-level window was mapped and until that window was
// painted, and the program's peak resident memory. The same watcher measures every program, so
// the figures of different programs compare fairly whatever each of them could report itself.
//
//   mapwatch [--timeout S] [--settle MS] [--kill] [--after-paint CMD] -- PROGRAM ARGS...
//
//   --kill          end the program (SIGTERM, then SIGKILL) once its window is painted
//   --after-paint   run CMD through /bin/sh once the window is painted (MAPWATCH_WINDOW holds the
//                   window id), e.g. xdotool typing a value; the program is then waited for
//   --settle        how long the window's pixels must stay as they are to count as painted
//                   (default 300 ms)
//   --timeout       give up after S seconds (default 20): the program is killed, exit status 3
//
// Prints one line: map_ms=... first_ms=... paint_ms=... frames=... grab_ms=... status=...
// maxrss_kb=...  (NA for what was not seen; first_ms is the first frame, the first change of what
// the window showed when mapped; frames is how many times its pixels changed after it was mapped;
// grab_ms the longest grab, the most by which a frame can be timed late).
//
// How "painted" is told: the moment of the first frame after which the window's pixels no longer
// change. Every drawing into the window that the DAMAGE extension reports is followed by a grab
// of the window's pixels (WindowPixels); a grab that differs from the one before is a frame, timed
// by the last damage report taken before it. Once the pixels have stayed the same for the settle
// time, the last frame is the paint. A report at map time (the server filling the background, or
// nothing at all when there is none) cannot pass for the paint: whatever it left is replaced by
// the program's drawing, which is a later frame. A window already finished when it is mapped has
// no later frame: it is painted when mapped.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "WindowPixels.h"

namespace {

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The pause after a drawing that ends a frame: a program draws a frame's pieces closer together.
constexpr double kGapMs = 0.25;

struct Options {
    double timeoutS = 20;
    double settleMs = 300;
    bool kill = false;
    std::string afterPaint;
    std::vector<char*> command;
};

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: mapwatch [--timeout S] [--settle MS] [--kill] [--after-paint CMD] -- "
                 "PROGRAM ARGS...\n");
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    int i = 1;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--kill") {
            o.kill = true;
        } else if (a == "--timeout" && i + 1 < argc) {
            o.timeoutS = std::atof(argv[++i]);
        } else if (a == "--settle" && i + 1 < argc) {
            o.settleMs = std::atof(argv[++i]);
        } else if (a == "--after-paint" && i + 1 < argc) {
            o.afterPaint = argv[++i];
        } else {
            usage();
        }
    }
    for (; i < argc; ++i) o.command.push_back(argv[i]);
    if (o.command.empty() || o.timeoutS <= 0 || o.settleMs <= 0) usage();
    o.command.push_back(nullptr);
    return o;
}

// Windows that a toolkit creates and maps for its own ends are 1 by 1 or smaller (leaders, input
// catchers); the window the user sees is larger.
struct Watched {
    int width = 0;
    int height = 0;
    Damage damage = 0;
};

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}  // a watched window may vanish at any time

// Whether the server sends something within `ms` (below poll's millisecond).
bool moreWithin(Display* dpy, double ms) {
    if (XEventsQueued(dpy, QueuedAfterReading)) return true;
    pollfd p{ConnectionNumber(dpy), POLLIN, 0};
    const timespec wait{0, static_cast<long>(ms * 1e6)};
    return ppoll(&p, 1, &wait, nullptr) > 0;
}

pid_t spawnShell(const std::string& cmd, Window w) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("MAPWATCH_WINDOW", std::to_string(w).c_str(), 1);
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt = parse(argc, argv);

    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "mapwatch: cannot open the display %s\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(unset)");
        return 2;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        std::fprintf(stderr,
                     "mapwatch: the display has no DAMAGE extension: nothing can tell when a "
                     "window is painted\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    WindowPixels pixels(dpy);  // its shared memory set up before the clock starts
    XSync(dpy, False);

    double t0 = nowMs();
    pid_t child = fork();
    if (child < 0) {
        std::perror("mapwatch: fork");
        return 2;
    }
    if (child == 0) {
        execvp(opt.command[0], opt.command.data());
        std::fprintf(stderr, "mapwatch: cannot start %s: %s\n", opt.command[0],
                     std::strerror(errno));
        _exit(127);
    }

    std::map<Window, Watched> windows;
    Window target = 0;
    double mapMs = -1, firstMs = -1, paintMs = -1;
    double frameMs = -1;       // the last frame seen so far: the paint once the window settles
    double lastDamageMs = -1;  // the target's last damage report taken from the queue
    int frames = 0;
    bool grabDue = false;  // damage seen since the last grab
    bool sentTerm = false, timedOut = false;
    pid_t helper = -1;
    int status = 0;
    rusage usage{};
    bool exited = false;
    double termAt = 0;
    int fd = ConnectionNumber(dpy);

    // One event; reports whether it was a damage report of the target.
    auto handle = [&](XEvent& ev, double t) {
        if (ev.type == CreateNotify && ev.xcreatewindow.parent == root) {
            Window w = ev.xcreatewindow.window;
            windows[w] = Watched{ev.xcreatewindow.width, ev.xcreatewindow.height,
                                 XDamageCreate(dpy, w, XDamageReportRawRectangles)};
            XFlush(dpy);
        } else if (ev.type == ConfigureNotify && windows.count(ev.xconfigure.window)) {
            windows[ev.xconfigure.window].width = ev.xconfigure.width;
            windows[ev.xconfigure.window].height = ev.xconfigure.height;
        } else if (ev.type == MapNotify && ev.xmap.event == root && !target) {
            auto it = windows.find(ev.xmap.window);
            if (it != windows.end() && it->second.width > 1 && it->second.height > 1) {
                target = ev.xmap.window;
                mapMs = t;
                pixels.Watch(target);
            }
        } else if (ev.type == damageEvent + XDamageNotify) {
            if (target && reinterpret_cast<XDamageNotifyEvent*>(&ev)->drawable == target) {
                lastDamageMs = t;
                return true;
            }
        }
        return false;
    };
    // Grabs the target's pixels. A change is a frame, drawn by the last damage report before the
    // grab; but the reports that came in while the grab was on its way are queued behind it, and
    // the grab shows their drawing: then the frame is timed by the grab's end (late by at most
    // one grab, never early). Returns whether the pixels changed.
    auto grab = [&](double drawnAt) {
        const bool changed = pixels.Changed();
        const double end = nowMs() - t0;
        bool during = false;
        while (XEventsQueued(dpy, QueuedAlready)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            during = handle(ev, end) || during;
        }
        if (changed) frameMs = during ? end : drawnAt;
        return changed;
    };

    while (!exited) {
        bool damaged = false;
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            const bool wasMapped = target != 0;
            damaged = handle(ev, nowMs() - t0) || damaged;
            // What the window shows when mapped is its paint only if nothing replaces it.
            if (!wasMapped && target) {
                lastDamageMs = mapMs;
                damaged = true;
            }
        }
        // A frame is often several drawings in a row (a fill, then text): grab once they pause,
        // or every drawing would be followed by a grab that the next one makes late.
        grabDue = grabDue || damaged;
        const bool more = grabDue && moreWithin(dpy, kGapMs);
        if (grabDue && !more) {
            grabDue = false;
            const bool first = !pixels.Last();
            if (paintMs < 0 && grab(lastDamageMs) && !first && ++frames == 1) firstMs = frameMs;
        }
        if (target && paintMs < 0 && nowMs() - t0 - lastDamageMs >= opt.settleMs) {
            // A change that no damage report announced would make the last frame a wrong paint.
            if (grab(nowMs() - t0)) {
                if (++frames == 1) firstMs = frameMs;
                lastDamageMs = frameMs;
            } else {
                paintMs = frameMs;
                if (frames == 0) firstMs = paintMs;
            }
        }

        bool painted = paintMs >= 0;
        if (painted && !sentTerm && helper < 0) {
            if (opt.kill) {
                kill(child, SIGTERM);
                sentTerm = true;
                termAt = nowMs();
            } else if (!opt.afterPaint.empty()) {
                helper = spawnShell(opt.afterPaint, target);
            }
        }
        if (sentTerm && nowMs() - termAt > 2000) kill(child, SIGKILL);
        if (!timedOut && nowMs() - t0 > opt.timeoutS * 1000) {
            timedOut = true;
            kill(child, SIGKILL);
        }

        pid_t r = wait4(child, &status, WNOHANG, &usage);
        if (r == child) {
            exited = true;
            break;
        }
        if (!more) {
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 1);
        }
    }
    if (helper > 0) {
        kill(helper, SIGKILL);
        waitpid(helper, nullptr, 0);
    }

    auto fmt = [](double v) {
        char b[32];
        if (v < 0) return std::string("NA");
        std::snprintf(b, sizeof b, "%.3f", v);
        return std::string(b);
    };
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf(
        "map_ms=%s first_ms=%s paint_ms=%s frames=%d grab_ms=%.3f status=%d maxrss_kb=%ld\n",
        fmt(mapMs).c_str(), fmt(firstMs).c_str(), fmt(paintMs).c_str(), frames, pixels.GrabMs(),
        code, usage.ru_maxrss);
    return timedOut ? 3 : 0;
}
