#pragma once
// The exit statuses of pos-host, which scripts and the whole-process tests rely on.
namespace poshost {

enum ExitStatus : int {
    exSaved = 0,         // CriaOutrasMoedas returned true
    exNotSaved = 1,      // it returned false: declined, cancelled, no currency, an error shown
    exUsage = 2,         // a bad command line or packet file, a module that cannot be loaded
    exScriptRanOut = 3,  // the keys script ended while the capture still awaited input
};

}  // namespace poshost
