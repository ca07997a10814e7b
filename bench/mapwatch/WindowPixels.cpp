#include "WindowPixels.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

#include <cstddef>
#include <cstring>

namespace {

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// FNV-1a over the rows eight bytes at a time, without the padding at the rows' ends (it is not
// the window's). Not a cryptographic hash: it only has to tell one frame from the next.
std::uint64_t fingerprint(const XImage& image) {
    std::uint64_t hash = 14695981039346656037ull;
    const int rowBytes = (image.width * image.bits_per_pixel + 7) / 8;
    for (int y = 0; y < image.height; ++y) {
        const char* row = image.data + static_cast<std::ptrdiff_t>(y) * image.bytes_per_line;
        int x = 0;
        for (; x + 8 <= rowBytes; x += 8) {
            std::uint64_t word;
            std::memcpy(&word, row + x, sizeof word);
            hash = (hash ^ word) * 1099511628211ull;
        }
        for (; x < rowBytes; ++x)
            hash = (hash ^ static_cast<unsigned char>(row[x])) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

WindowPixels::WindowPixels(Display* display) : m_display(display) {
    if (!XShmQueryExtension(display)) return;
    const int screen = DefaultScreen(display);
    const size_t size = static_cast<size_t>(DisplayWidth(display, screen)) *
                        static_cast<size_t>(DisplayHeight(display, screen)) * 4;
    m_segment.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (m_segment.shmid < 0) return;
    void* address = shmat(m_segment.shmid, nullptr, 0);
    shmctl(m_segment.shmid, IPC_RMID,
           nullptr);  // gone with the last detach, whatever happens to us
    if (address == reinterpret_cast<void*>(-1)) return;
    m_segment.shmaddr = static_cast<char*>(address);
    m_segment.readOnly = False;
    XShmAttach(display, &m_segment);
    // One grab of the whole screen touches every page of the segment, on both sides: the first
    // grab of a window would otherwise pay for it (a few milliseconds, and at the worst moment).
    XImage* screenImage = XShmCreateImage(display, DefaultVisual(display, screen),
                                          static_cast<unsigned>(DefaultDepth(display, screen)),
                                          ZPixmap, m_segment.shmaddr, &m_segment,
                                          static_cast<unsigned>(DisplayWidth(display, screen)),
                                          static_cast<unsigned>(DisplayHeight(display, screen)));
    if (screenImage) {
        XShmGetImage(display, RootWindow(display, screen), screenImage, 0, 0, AllPlanes);
        screenImage->data = nullptr;  // the segment's, not the image's
        XDestroyImage(screenImage);
    }
    XSync(display, False);
}

WindowPixels::~WindowPixels() {
    if (!m_segment.shmaddr) return;
    XShmDetach(m_display, &m_segment);
    XSync(m_display, False);
    shmdt(m_segment.shmaddr);
}

void WindowPixels::Watch(Window window) {
    m_window = window;
    m_last.reset();
}

std::optional<std::uint64_t> WindowPixels::Grab() {
    const double start = nowMs();
    XWindowAttributes attributes{};
    if (!m_window || !XGetWindowAttributes(m_display, m_window, &attributes) ||
        attributes.map_state != IsViewable)
        return std::nullopt;
    std::optional<std::uint64_t> hash;
    const int screen = DefaultScreen(m_display);
    const bool fits = attributes.width <= DisplayWidth(m_display, screen) &&
                      attributes.height <= DisplayHeight(m_display, screen);
    if (m_segment.shmaddr && fits) {
        XImage* shared = XShmCreateImage(
            m_display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
            m_segment.shmaddr, &m_segment, static_cast<unsigned>(attributes.width),
            static_cast<unsigned>(attributes.height));
        if (shared && XShmGetImage(m_display, m_window, shared, 0, 0, AllPlanes))
            hash = fingerprint(*shared);
        if (shared) {
            shared->data = nullptr;  // the segment's, not the image's
            XDestroyImage(shared);
        }
    } else if (XImage* image =
                   XGetImage(m_display, m_window, 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap)) {
        hash = fingerprint(*image);
        XDestroyImage(image);
    }
    if (hash && nowMs() - start > m_longestGrabMs) m_longestGrabMs = nowMs() - start;
    return hash;
}

bool WindowPixels::Changed() {
    const std::optional<std::uint64_t> now = Grab();
    if (!now) return false;
    const bool changed = !m_last || *m_last != *now;
    m_last = now;
    return changed;
}
