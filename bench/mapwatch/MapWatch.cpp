// mapwatch: starts a program on an X display and reports, from the moment just before it was
// started, the time until its first top-level window was mapped and until that window was first
// painted, and the program's peak resident memory. The same watcher measures every program, so
// the figures of different programs compare fairly whatever each of them could report itself.
//
//   mapwatch [--timeout S] [--kill] [--after-paint CMD] -- PROGRAM ARGS...
//
//   --kill          end the program (SIGTERM, then SIGKILL) once its window is painted
//   --after-paint   run CMD through /bin/sh once the window is painted (MAPWATCH_WINDOW holds the
//                   window id), e.g. xdotool typing a value; the program is then waited for
//   --timeout       give up after S seconds (default 20): the program is killed, exit status 3
//
// Prints one line: map_ms=... paint_ms=... status=... maxrss_kb=...  (NA for what was not seen).
//
// How "painted" is told: the DAMAGE extension reports every drawing into the watched window. The
// server itself fills the background when the window is mapped, before it sends Expose; the
// program paints only after Expose. So when the watch was set up before the map (the Expose
// reaches us) the first damage after Expose counts; when the map won the race with our request,
// neither the background fill nor the Expose reaches us and the first damage is the program's.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#ifdef MAPWATCH_HAVE_XDAMAGE
#include <X11/extensions/Xdamage.h>
#endif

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
#include <string>
#include <vector>

namespace {

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

struct Options {
    double timeoutS = 20;
    bool kill = false;
    std::string afterPaint;
    std::vector<char*> command;
};

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: mapwatch [--timeout S] [--kill] [--after-paint CMD] -- PROGRAM ARGS...\n");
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
        } else if (a == "--after-paint" && i + 1 < argc) {
            o.afterPaint = argv[++i];
        } else {
            usage();
        }
    }
    for (; i < argc; ++i) o.command.push_back(argv[i]);
    if (o.command.empty() || o.timeoutS <= 0) usage();
    o.command.push_back(nullptr);
    return o;
}

// Windows that a toolkit creates and maps for its own ends are 1 by 1 or smaller (leaders, input
// catchers); the window the user sees is larger.
struct Watched {
    int width = 0;
    int height = 0;
    bool exposed = false;
#ifdef MAPWATCH_HAVE_XDAMAGE
    Damage damage = 0;
#endif
};

int ignoreErrors(Display*, XErrorEvent*) { return 0; }  // a watched window may vanish at any time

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
        std::fprintf(stderr, "mapwatch: cannot open the display %s\n", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(unset)");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);

    int damageEvent = -1;
#ifdef MAPWATCH_HAVE_XDAMAGE
    int damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) damageEvent = -1;
#endif
    XSync(dpy, False);

    double t0 = nowMs();
    pid_t child = fork();
    if (child < 0) {
        std::perror("mapwatch: fork");
        return 2;
    }
    if (child == 0) {
        execvp(opt.command[0], opt.command.data());
        std::fprintf(stderr, "mapwatch: cannot start %s: %s\n", opt.command[0], std::strerror(errno));
        _exit(127);
    }

    std::map<Window, Watched> windows;
    Window target = 0;
    double mapMs = -1, paintMs = -1;
    bool sentTerm = false, timedOut = false;
    pid_t helper = -1;
    int status = 0;
    rusage usage{};
    bool exited = false;
    double termAt = 0;
    int fd = ConnectionNumber(dpy);

    while (!exited) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            double t = nowMs() - t0;
            if (ev.type == CreateNotify && ev.xcreatewindow.parent == root) {
                Window w = ev.xcreatewindow.window;
                windows[w] = Watched{ev.xcreatewindow.width, ev.xcreatewindow.height};
                XSelectInput(dpy, w, ExposureMask);
#ifdef MAPWATCH_HAVE_XDAMAGE
                if (damageEvent >= 0) windows[w].damage = XDamageCreate(dpy, w, XDamageReportRawRectangles);
#endif
                XFlush(dpy);
            } else if (ev.type == ConfigureNotify && windows.count(ev.xconfigure.window)) {
                windows[ev.xconfigure.window].width = ev.xconfigure.width;
                windows[ev.xconfigure.window].height = ev.xconfigure.height;
            } else if (ev.type == MapNotify && ev.xmap.event == root && !target) {
                auto it = windows.find(ev.xmap.window);
                if (it != windows.end() && it->second.width > 1 && it->second.height > 1) {
                    target = ev.xmap.window;
                    mapMs = t;
                }
            } else if (ev.type == Expose && windows.count(ev.xexpose.window)) {
                windows[ev.xexpose.window].exposed = true;
            }
#ifdef MAPWATCH_HAVE_XDAMAGE
            else if (damageEvent >= 0 && ev.type == damageEvent + XDamageNotify) {
                auto* de = reinterpret_cast<XDamageNotifyEvent*>(&ev);
                if (de->drawable == target && paintMs < 0) {
                    if (windows[target].exposed) {
                        paintMs = t;
                    } else {
                        // Either the server's background fill (our watch beat the map, and its
                        // Expose is on the way) or the program's first drawing (the map beat our
                        // watch, no Expose will come). The Expose is generated by the same request
                        // as the fill, so after one round trip it is in our queue if it exists.
                        XSync(dpy, False);
                        XEvent e;
                        if (XCheckTypedWindowEvent(dpy, target, Expose, &e)) {
                            windows[target].exposed = true;
                        } else {
                            paintMs = t;
                        }
                    }
                }
            }
#endif
        }

        bool painted = paintMs >= 0 || (damageEvent < 0 && mapMs >= 0);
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
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 1);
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
    std::printf("map_ms=%s paint_ms=%s status=%d maxrss_kb=%ld\n", fmt(mapMs).c_str(), fmt(paintMs).c_str(), code,
                usage.ru_maxrss);
    XCloseDisplay(dpy);
    return timedOut ? 3 : 0;
}
