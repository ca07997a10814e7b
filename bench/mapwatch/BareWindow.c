/* The floor of bench/compare: the least a program can do to put a window of the capture's size
 * on an X display and paint it (one fill and one line of text in the server's own font). Stays
 * until it is killed, or until a key is pressed in it. */
#include <X11/Xlib.h>
#include <stdio.h>

int main(void) {
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "barewindow: cannot open the display\n");
        return 2;
    }
    int screen = DefaultScreen(dpy);
    Window w = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, 514, 339, 0, BlackPixel(dpy, screen),
                                   WhitePixel(dpy, screen));
    XSelectInput(dpy, w, ExposureMask | KeyPressMask);
    XMapWindow(dpy, w);
    GC gc = XCreateGC(dpy, w, 0, NULL);
    for (;;) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type == Expose && ev.xexpose.count == 0) {
            XSetForeground(dpy, gc, 0x2C5BCC);
            XFillRectangle(dpy, w, gc, 0, 0, 514, 60);
            XSetForeground(dpy, gc, BlackPixel(dpy, screen));
            XDrawString(dpy, w, gc, 20, 100, "0,000", 5);
            XFlush(dpy);
        } else if (ev.type == KeyPress) {
            break;
        }
    }
    XFreeGC(dpy, gc);
    XCloseDisplay(dpy);
    return 0;
}
