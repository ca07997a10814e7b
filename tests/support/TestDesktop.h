#pragma once
// Windows: the test program's windows on a desktop of its own. The test programs run side by
// side, and on one desktop a window shown by one of them takes the foreground, and with it the
// active window and the keyboard, from the others. Call it in main before the first window: a
// thread that has one cannot change its desktop. Elsewhere it does nothing (every test program
// has a window system of its own already).
//
// Ends the program with a line on stderr when the desktop cannot be made.
void UseDesktopOfItsOwn();
