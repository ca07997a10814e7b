#pragma once
// The DPI context of the layer's windows, for the calling thread while a scope lives.
//
// Every window of the layer is DPI-unaware (with GDI scaling where the system has it): the UI
// library lays out and draws in pixels at 96 per inch, and the system shows such a window at its
// designed size on any screen, stretching its pixels at 125 to 200 % (a little blurred), whether
// the program that loads the library declares itself DPI-aware or not. GDI scaling sharpens only
// what GDI draws on the window's own device context; the library draws into a memory bitmap that
// it copies to the window, which the system stretches either way. A window made by an aware thread
// would be shown as it is drawn: at 150 %, two thirds of its size, its keypad with it.
//
// Hazard: the system runs a window's procedure in the window's context, so what the procedure
// does (painting, the mouse's coordinates, hit-testing against the region) is in the window's
// pixels. A call made outside the procedure (creating the window, moving it, centring it on the
// screen's metrics) takes and gives coordinates in the calling thread's context instead: from an
// aware host's thread, a move to 514 by 339 would make the window two thirds of that. Such calls
// are made inside a scope. The region is the window's own coordinates either way.
//
// Where the system has no thread context (Windows before 10 version 1607) the windows take the
// process's, unaware unless the program declares otherwise. On Linux there is no scaling and a
// scope does nothing.
class WindowDpiScope {
public:
#ifdef _WIN32
    WindowDpiScope();
    ~WindowDpiScope();
#else
    // Not defaulted: a scope is made for what it does on Windows, and an unused variable of a
    // trivial class would be a warning here.
    WindowDpiScope() {}
    ~WindowDpiScope() {}
#endif
    WindowDpiScope(const WindowDpiScope&) = delete;
    WindowDpiScope& operator=(const WindowDpiScope&) = delete;

#ifdef _WIN32
private:
    void* m_previous = nullptr;  // the thread's context before, given back at the end
#endif
};
