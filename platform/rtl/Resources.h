#pragma once
// Named, typed blobs built into a module at build time with the CMake function
// cot_embed_resources(target TYPE NAME FILE ...). Type and name are matched without regard to
// case: "layout" finds "LAYOUT".
//
// Localised resource modules: beside a module file "libX.so" the runtime looks for
// "libX.so.<language>_<TERRITORY>" and then "libX.so.<language>" (taken from LC_ALL, LC_MESSAGES
// or LANG, e.g. pt_BR); the first one that exists serves the module's resources. On Windows a
// resource module holds the system's own resources and no code, and is mapped as an image
// resource (RtlLoader.h, ImageResource).
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Module.h"

struct TResourceEntry {
    const char* Type;
    const char* Name;
    const std::uint8_t* Data;
    std::size_t Size;
};

// Called by the generated code of cot_embed_resources when its module is loaded. The entries
// must outlive the registration (they are the module's constant data). A module may register
// several blocks; UnregisterResources removes its most recent one, as the generated static
// objects are destroyed in the reverse order of their construction.
void RegisterResources(HMODULE module, const TResourceEntry* entries, std::size_t count);
void UnregisterResources(HMODULE module);

// Lookups go first to the module's localised resource module (FindResourceHInstance), then to
// the module itself, so a resource module need only carry what it translates. A handle of a
// resource module itself is searched alone.
bool HasResource(HMODULE module, const AnsiString& type, const AnsiString& name);
// Throws EResNotFound naming the type, the name and the module's file. The bytes live in the
// module and stay valid while it is loaded.
std::span<const std::uint8_t> LoadResource(HMODULE module, const AnsiString& type,
                                           const AnsiString& name);
