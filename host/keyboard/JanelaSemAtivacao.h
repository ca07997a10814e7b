#pragma once
// A window that a click never activates: the simulated display stands beside the window the
// operator types in, and a tap on it must leave the keys with that window. On Windows a click
// activates the window it lands on unless the window is marked otherwise (the Win32 source);
// on Linux the windows' activation follows the window system's focus, which this library does not
// set (nothing to do here).
#include "platform/winapi/Windows.h"

namespace hostkeyboard::detail {

#ifdef _WIN32
void JanelaSemAtivacao(HWND janela);
#else
inline void JanelaSemAtivacao(HWND) {}
#endif

}  // namespace hostkeyboard::detail
