#pragma once
// --trace: every call of Mensagem and of the keyboard-display routines as one JSON line on
// stderr, texts in UTF-8, in the order the calls happened.
//
// The keyboard-display routines are traced by wrapping the function pointers that are current
// when Install runs: select the backend first (a later selection replaces the wrappers).
// Mensagem is traced from its journal, which gets an entry when a call returns; pending entries
// are written before each keyboard-display line and at each Flush, so the order holds as long
// as the program flushes whenever it regains control (idle, and after the capture).
//
// UI thread only, one instance in the process (the wrappers are plain functions).
namespace poshost {

class HostTrace {
public:
    static void Install();
    // Puts back the routines that Install wrapped; also flushes.
    static void Uninstall();
    // Writes the journal entries of Mensagem not written yet.
    static void Flush();
};

}  // namespace poshost
