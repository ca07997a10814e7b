#pragma once
// What the module list, the package loader and the resources share about the dynamic loader.
// The list itself (Module.cpp) is written once; the calls below that ask the system are in
// ModulePosix.cpp and ModuleWin32.cpp.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/rtl/Module.h"

namespace rtl::detail {

// Whether a module's static constructors and destructors may load and free libraries. Not on
// Windows: they run inside DllMain, under the loader lock, where that can deadlock. There the
// localised resource module is looked for on the first question about it, and freed by the
// package loader before the package itself (ReleaseResourceModule).
#ifdef _WIN32
inline constexpr bool LoadsInsideModuleInit = false;
#else
inline constexpr bool LoadsInsideModuleInit = true;
#endif

// The load address of a library that the system's loader returned.
HMODULE BaseOfHandle(void* dlHandle);
// The module's file as the file system spells it (UTF-8), absolute; "" for an unknown handle.
std::string NativeFileName(HMODULE module);
// The module's file as 1252 under the policy; nothing for nullptr or an unknown handle. Throws
// EConvertError under Refuse for a character that 1252 lacks.
std::optional<AnsiString> ModuleFileText(HMODULE module, TextPolicy policy);
// Whether the address lies in that module itself rather than in one it depends on.
bool DefinedIn(const void* address, HMODULE module);
// For messages: the module's file, or its address when it has none.
AnsiString ModuleDisplayName(HMODULE module);

// The user's language as resource modules are named ("pt_BR", "pt"); "" when there is none (the
// C locale, the invariant one).
std::string ResourceLanguage();
// Loads the resource module at the path (UTF-8) when it is a regular file; nullptr when it is
// none or does not load, so that the module's own resources serve.
void* OpenResourceModule(const std::string& path);
void CloseResourceModule(void* handle);
// A resource that the system itself keeps in a module mapped as an image resource: a resource
// module on Windows, whose code never runs (none of its DllMain, static constructors or imports)
// and whose resources are the system's own (cot_resource_module). Nothing for any other handle,
// and always nothing on Linux, where a resource module registers its resources as a module does.
std::optional<std::span<const std::uint8_t>> ImageResource(HMODULE module, const AnsiString& type,
                                                           const AnsiString& name);
// Whether the handle is that of a resource module that a lookup loaded and still holds: the only
// handles worth asking the system about.
bool IsLoadedResourceModule(HMODULE res);
// Frees the localised resource module that a lookup loaded for the module, before the module
// itself is freed (never from inside DllMain). The next lookup looks for it again.
void ReleaseResourceModule(HMODULE instance);

}  // namespace rtl::detail
