#pragma once
// What a watched window shows, as a fingerprint of its pixels, so that a bench tool can tell a
// drawing that changed the window from one that did not. The DAMAGE extension says that
// something was drawn, not what: the server's own fill when a window is mapped or exposed, a
// repaint of the same picture and a frame that is still half done all report damage alike. A
// frame counts only when the pixels differ from the last ones seen.
//
// A grab reads the whole window back from the server through shared memory (MIT-SHM; a plain
// XGetImage where the server has none), into a segment of the screen's size attached when the
// object is made, so that no grab waits for the set-up. Damage that arrives during a grab is
// queued behind it, so a figure built on grabs can be late by one grab: GrabMs() says how long
// they take.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <optional>

class WindowPixels {
public:
    explicit WindowPixels(Display* display);
    ~WindowPixels();
    WindowPixels(const WindowPixels&) = delete;
    WindowPixels& operator=(const WindowPixels&) = delete;

    // The window to watch; forgets the pixels seen of the one before.
    void Watch(Window window);

    // The fingerprint of what the window shows now, or nothing when it cannot be read (not
    // mapped, or gone).
    std::optional<std::uint64_t> Grab();

    // Grabs and reports whether the pixels differ from those of the previous call that could
    // read them (the first successful call reports a change).
    bool Changed();

    std::optional<std::uint64_t> Last() const { return m_last; }
    // The longest grab so far, in milliseconds.
    double GrabMs() const { return m_longestGrabMs; }

private:
    Display* m_display;
    Window m_window = 0;
    std::optional<std::uint64_t> m_last;
    double m_longestGrabMs = 0;
    XShmSegmentInfo m_segment{};  // attached for the object's life when shmaddr is set
};
