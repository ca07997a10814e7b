#pragma once
// What the Win32 variants of the runtime share: <windows.h>, texts for the wide-character calls,
// and the system's error texts. Included only by the *Win32.cpp files.
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Module.h"

namespace rtl::win32 {
// A 1252 text as the wide-character calls take it; under Refuse, EConvertError for the five
// undefined bytes.
std::wstring Wide(std::string_view ansi, TextPolicy policy = TextPolicy::Refuse);
// What a wide-character call gave back, as 1252; under Refuse, EConvertError for a character
// that 1252 lacks.
AnsiString Ansi(std::wstring_view wide, TextPolicy policy = TextPolicy::Refuse);
// The system's text for an error code, with the code: "Acesso negado. (erro 5 do sistema)".
AnsiString ErrorText(DWORD code);
// The full path of a module's file as the system spells it; empty for an unknown handle.
std::wstring ModulePath(HMODULE module);
}  // namespace rtl::win32
