#pragma once
// The exit statuses of pos-host, which scripts and the whole-process tests rely on. Two more end
// the process from below it: 70 when the X connection is lost before the rates are saved (the X11
// window system, which cannot unwind through Xlib), and a signal's 128+N when a person or a
// supervisor kills it.
namespace poshost {

enum ExitStatus : int {
    exSaved = 0,     // CriaOutrasMoedas returned true
    exNotSaved = 1,  // it returned false: declined, cancelled, no currency, an error shown
    exUsage = 2,  // a bad command line or packet file, a failure to start (the module, the folder)
    exScriptRanOut = 3,  // the keys script ended while the capture still awaited input
};

// The X11 window system's status for a lost connection, which pos-host keeps only while nothing
// is saved: once the rates are in place a lost display ends the run as saved.
inline constexpr int X11LostStatus = 70;

}  // namespace poshost
