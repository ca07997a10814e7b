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
// LoadLibraryExW with `flags` of the LOAD_LIBRARY_SEARCH_ family. A Windows 7 without its 2011
// loader update refuses those flags (ERROR_INVALID_PARAMETER): there the load is made again as
// that system allows, the dependencies beside an absolute path first (the program's start-up
// has taken the current folder out of that system's search).
HMODULE LoadLibraryRestricted(const std::wstring& path, DWORD flags);
}  // namespace rtl::win32
