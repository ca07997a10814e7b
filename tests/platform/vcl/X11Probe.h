#pragma once
// A second connection to the test's X server, to look at what the UI library did there. Xlib
// stays out of this header: its macros collide with the platform's names.
#include <string>
#include <utility>
#include <vector>

class X11Probe {
public:
    explicit X11Probe(const std::string& display);
    ~X11Probe();
    X11Probe(const X11Probe&) = delete;
    X11Probe& operator=(const X11Probe&) = delete;

    bool connected() const { return m_display != nullptr; }
    // Where the window's top-left corner is on the screen.
    std::pair<int, int> origin(unsigned long window) const;
    // The pointer's current image (pixels, then width and height); empty when unknown.
    std::vector<unsigned long> cursorImage() const;

private:
    void* m_display = nullptr;
};
