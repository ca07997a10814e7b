#pragma once
// Windows: the test program's windows on a desktop of its own. The test programs run side by
// side, and on one desktop a window shown by one of them takes the foreground, and with it the
// active window and the keyboard, from the others. Call it in main before the first window: a
// thread that has one cannot change its desktop. Elsewhere it does nothing (every test program
// has a window system of its own already).
//
// Ends the program with a line on stderr when the desktop cannot be made.
void UseDesktopOfItsOwn();

// Windows: a crash ends the program with a line on stderr and a failing status. Under wine it
// would start the debugger instead, which reports it and lets the program end with status 0: a
// suite that crashed halfway would pass. Call it first thing in main. Elsewhere it does nothing
// (a crash is a signal, which fails the program).
void FailOnCrash();
