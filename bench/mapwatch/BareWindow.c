/* The floor of bench/compare: the least a program can do to put a window of the capture's size
 * on an X display and paint it (one fill and one line of text in the server's own font), and to
 * show a typed digit: a digit key appends to the line, BackSpace takes the last one off, and the
 * line is drawn again. Stays until it is killed, or until Enter or Esc is pressed in it. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <stdio.h>
#include <string.h>

static void drawValue(Display* dpy, Window w, GC gc, int screen, const char* value) {
    XSetForeground(dpy, gc, WhitePixel(dpy, screen));
    XFillRectangle(dpy, w, gc, 0, 80, 514, 30);
    XSetForeground(dpy, gc, BlackPixel(dpy, screen));
    XDrawString(dpy, w, gc, 20, 100, value, (int)strlen(value));
}

int main(void) {
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "barewindow: cannot open the display\n");
        return 2;
    }
    int screen = DefaultScreen(dpy);
    Window w = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, 514, 339, 0,
                                   BlackPixel(dpy, screen), WhitePixel(dpy, screen));
    XSelectInput(dpy, w, ExposureMask | KeyPressMask);
    XMapWindow(dpy, w);
    GC gc = XCreateGC(dpy, w, 0, NULL);
    char value[64] = "0,000";
    for (;;) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type == Expose && ev.xexpose.count == 0) {
            XSetForeground(dpy, gc, 0x2C5BCC);
            XFillRectangle(dpy, w, gc, 0, 0, 514, 60);
            drawValue(dpy, w, gc, screen, value);
            XFlush(dpy);
        } else if (ev.type == KeyPress) {
            char typed[8];
            KeySym key = NoSymbol;
            int n = XLookupString(&ev.xkey, typed, sizeof typed, &key, NULL);
            if (key == XK_Return || key == XK_KP_Enter || key == XK_Escape) break;
            size_t length = strlen(value);
            if (key == XK_BackSpace && length > 0) {
                value[length - 1] = '\0';
            } else if (n == 1 && typed[0] >= '0' && typed[0] <= '9' && length + 1 < sizeof value) {
                value[length] = typed[0];
                value[length + 1] = '\0';
            } else {
                continue;
            }
            drawValue(dpy, w, gc, screen, value);
            XFlush(dpy);
        }
    }
    XFreeGC(dpy, gc);
    XCloseDisplay(dpy);
    return 0;
}
