#pragma once
// --trace: every call of Mensagem and of the keyboard-display routines as one JSON line on
// stderr, texts in UTF-8, in the order the calls happened.
//
// The keyboard-display routines are traced by wrapping the function pointers that are current
// when Install runs: select the backend first (a later selection replaces the wrappers).
// Mensagem is traced by its observer: a line when a call returns, so the lines keep the order
// of the calls.
//
// UI thread only, one instance in the process (the wrappers are plain functions).
namespace poshost {

class HostTrace {
public:
    static void Install();
    // Puts back the routines that Install wrapped and removes the observer.
    static void Uninstall();
};

}  // namespace poshost
