#pragma once
// The Windows headers, for the OS-call layer on Windows: the real API under its own names, with
// the macros that would rename the project's own names undone.
//
// Hazard: <windows.h> spells much of its API as macros that pick the A or W variant
// (`TextOut` -> `TextOutA`, `RegisterClass` -> `RegisterClassA`) or compute values
// (`GetRValue`). A macro knows no scope: TCanvas::TextOut, TClassRegistry's RegisterClass and
// TColor's GetRValue would silently become other names in every file that sees the macro.
// The project includes <windows.h> through this header only, so that the #undefs below follow
// its definitions (a later #include <windows.h> is a no-op and cannot bring them back); headers
// that define more such macros, like <windowsx.h>, stay out.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/rtl/AnsiString.h"

// Names the project uses for its own functions and members.
#undef CreateWindow
#undef CreateWindowA  // WindowCreateParams's overload below; the API's call is CreateWindowExA
#undef DrawText
#undef FindWindow
#undef GetBValue
#undef GetGValue
#undef GetRValue
#undef LoadCursor
#undef RegisterClass
#undef RGB
#undef TextOut

// From <windowsx.h>, which would bring a few hundred more macros of that kind.
#ifndef GET_X_LPARAM
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
#endif
#ifndef GET_Y_LPARAM
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))
#endif

// The calls the layer above makes with the project's texts.
inline BOOL SetWindowTextA(HWND hwnd, const AnsiString& text) {
    return ::SetWindowTextA(hwnd, text.c_str());
}
