/*
 * Opens its own connection to the X server for the object's lifetime and asks the server directly
 * where a window is and how the pointer looks. Both queries need that connection to have opened.
 */
#include "tests/platform/vcl/X11Probe.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

X11Probe::X11Probe(const std::string& display) : m_display(XOpenDisplay(display.c_str())) {}

X11Probe::~X11Probe() {
    if (m_display) XCloseDisplay(static_cast<Display*>(m_display));
}

std::pair<int, int> X11Probe::origin(unsigned long window) const {
    Display* display = static_cast<Display*>(m_display);
    int x = -1, y = -1;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y};
}

std::vector<unsigned long> X11Probe::cursorImage() const {
    Display* display = static_cast<Display*>(m_display);
    XSync(display, False);
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) return {};
    // The last two entries are the size: a 16 by 16 image gives 256 pixels, then 16 and 16.
    std::vector<unsigned long> pixels(image->pixels, image->pixels + image->width * image->height);
    pixels.push_back(image->width);
    pixels.push_back(image->height);
    XFree(image);
    return pixels;
}
