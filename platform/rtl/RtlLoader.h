#pragma once
// What the module list, the package loader and the resources share about the dynamic loader.
#include <string>

#include "platform/rtl/Module.h"

namespace rtl::detail {
// The load address of a library that dlopen returned.
HMODULE BaseOfHandle(void* dlHandle);
// The module's file as the file system spells it (UTF-8), absolute; "" for an unknown handle.
std::string NativeFileName(HMODULE module);
// Whether the address lies in that module itself rather than in one it depends on.
bool DefinedIn(const void* address, HMODULE module);
// For messages: the module's file, or its address when it has none.
AnsiString ModuleDisplayName(HMODULE module);
#ifdef _WIN32
// Frees the localised resource module that a lookup loaded for the module, before the module
// itself is freed (never from inside DllMain).
void ReleaseResourceModule(HMODULE instance);
#endif
}  // namespace rtl::detail
