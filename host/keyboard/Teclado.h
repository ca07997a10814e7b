#pragma once
// The keyboard-display library: the point-of-sale keyboard's two-line display of 40 columns.
//
// The three routines are variables holding function pointers: a caller calls through the
// variable's current value every time and keeps no copy, so a change of backend takes effect
// at once.
//   Teclado_OK()            true while the display is present and usable.
//   ProcTeclGoToXY(row, col) the position of the next ProcTeclDispStr: the FIRST argument is
//                           the row (1 or 2), the second the column (1..40).
//   ProcTeclDispStr(text)   writes the zero-terminated 1252 text from that position, over what
//                           stood there, and moves the position past it. Nothing wraps onto the
//                           other row: characters that would fall outside columns 1..40 are
//                           dropped, and so is everything written while the row is not 1 or 2.
//                           Control characters (below 32) are written as blanks so that a text
//                           can never send a command to the device. A nullptr writes nothing.
//
// Backends, chosen by the setting POS_TECLADO (read from the environment when the library's
// unit initialises) or at run time by SelecionaTeclado:
//   "none" or ""             no display (the default): Teclado_OK is false, writes do nothing.
//   "sim"                    a simulated display: a small window of its own, shown beside the
//                            window that is active at the first write.
//   "serial:PATH[,SPEED]"    a customer display on a tty (raw 8N1, SPEED baud, 9600 when left
//                            out), driven with the common customer-display commands: ESC @ to
//                            initialise, 0x0C to clear, ESC 'l' x y to place the cursor (x the
//                            column 1..40, y the row 1..2), then the text's bytes as they are
//                            (code page 1252). Present while the port is open and its writes
//                            succeed; a write that fails or stalls for half a second closes the
//                            port and Teclado_OK turns false for good (until the next selection),
//                            with one line on standard error that says so.
//
// UI thread only.
#include <array>

#include "platform/rtl/AnsiString.h"

extern bool (*Teclado_OK)();
extern void (*ProcTeclGoToXY)(int, int);
extern void (*ProcTeclDispStr)(const char*);

inline constexpr int TecladoLinhas = 2;
inline constexpr int TecladoColunas = 40;

// Replaces the backend by the one the setting names (syntax above), closing the previous one.
// Throws ETecladoError for a malformed setting, an unsupported speed or a port that cannot be
// opened; the backend is then "none".
void SelecionaTeclado(const AnsiString& setting);
// The setting in use, normalised ("none", "sim", "serial:/dev/ttyS0,9600").
AnsiString TecladoSelecionado();
// What the display shows as this library has written it: two texts of 40 characters (blanks
// where nothing was written). For "none" two blank lines; for "serial" what was sent while the
// port was open.
std::array<AnsiString, TecladoLinhas> TecladoConteudo();
