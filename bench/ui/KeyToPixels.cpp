// keytopixels: the time from a key press on a real X server to the first pixels of the window's
// repaint, seen from outside the program: XTest presses and releases the key, the DAMAGE
// extension reports the first drawing into the window afterwards. Keys alternate between a digit
// and Backspace, so a capture's value label changes every time.
//
//   keytopixels [--count N] [--size WxH]     (on $DISPLAY)
//
// Waits up to 20 s for a top-level window of that size (default 514x339, the capture window), then
// prints one line: key_to_pixels_ms median=... p10=... p90=... n=...
//
// Each press waits for the repaint to settle (no damage for 30 ms) before the next, so presses
// never queue behind one another: this is the latency of one key, not a typing rate.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double nowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

Window findWindow(Display* display, unsigned width, unsigned height) {
    Window root = DefaultRootWindow(display), parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable &&
            static_cast<unsigned>(a.width) == width && static_cast<unsigned>(a.height) == height)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

// The next damage event within the timeout; false when none came.
bool waitDamage(Display* display, int damageEvent, int timeoutMs) {
    const double deadline = nowMs() + timeoutMs;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == damageEvent + XDamageNotify) return true;
        }
        const int left = static_cast<int>(deadline - nowMs());
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, left);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int count = 200;
    unsigned width = 514, height = 339;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--count") && i + 1 < argc) {
            count = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%ux%u", &width, &height) != 2) return 2;
        } else {
            std::fprintf(stderr, "usage: keytopixels [--count N] [--size WxH]\n");
            return 2;
        }
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "keytopixels: cannot open the display\n");
        return 2;
    }
    int damageEvent = 0, damageError = 0, major = 0, minor = 0, xtestEvent = 0, xtestError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError) ||
        !XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor)) {
        std::fprintf(stderr, "keytopixels: the server lacks DAMAGE or XTEST\n");
        return 2;
    }
    Window window = 0;
    for (int tries = 0; tries < 400 && !window; ++tries) {
        window = findWindow(display, width, height);
        if (!window) {
            timespec pause{0, 50 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
    }
    if (!window) {
        std::fprintf(stderr, "keytopixels: no %ux%u window appeared\n", width, height);
        return 3;
    }
    const Damage damage = XDamageCreate(display, window, XDamageReportRawRectangles);
    const KeyCode digit = XKeysymToKeycode(display, XK_1);
    const KeyCode backspace = XKeysymToKeycode(display, XK_BackSpace);
    // Let the program reach its prompt and settle.
    while (waitDamage(display, damageEvent, 300)) {
    }

    std::vector<double> samples;
    for (int i = 0; i < count; ++i) {
        const KeyCode key = i % 2 == 0 ? digit : backspace;
        const double start = nowMs();
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        XFlush(display);
        if (!waitDamage(display, damageEvent, 2000)) {
            std::fprintf(stderr, "keytopixels: no repaint after key %d\n", i);
            return 4;
        }
        samples.push_back(nowMs() - start);
        while (waitDamage(display, damageEvent, 30)) {
        }
        XDamageSubtract(display, damage, None, None);
    }
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) { return samples[static_cast<std::size_t>(q * (samples.size() - 1))]; };
    std::printf("key_to_pixels_ms median=%.3f p10=%.3f p90=%.3f n=%zu\n", at(0.5), at(0.1), at(0.9),
                samples.size());
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    return 0;
}
