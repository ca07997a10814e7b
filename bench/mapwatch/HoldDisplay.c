/* Keeps an X server up: a client that holds its connection until it is ended, as a running
 * desktop does on a real terminal. An X server whose last client leaves resets itself and drops
 * what its clients left on it (root window properties such as a toolkit's cache of the visuals
 * it probed), so that the next program starts on a fresh server. Prints "held" once connected. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <unistd.h>

int main(void) {
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "holddisplay: cannot open the display\n");
        return 2;
    }
    XSync(dpy, False);
    printf("held\n");
    fflush(stdout);
    for (;;) pause();
}
