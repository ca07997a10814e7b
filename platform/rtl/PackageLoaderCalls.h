#pragma once
// The system calls of the package loader (PackageLoader.cpp), one file per system:
// PackageLoaderPosix.cpp over dlopen, PackageLoaderWin32.cpp over LoadLibraryExW. Everything
// else the loader does (the reference counts, Initialize and Finalize, the reasons of its errors)
// is written once, in PackageLoader.cpp.
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Module.h"

namespace rtl::detail {

// A library as the loader opened it: its module handle, and the handle the system gave for this
// load (dlopen's on POSIX; the module handle itself on Windows).
struct OpenedLibrary {
    HMODULE module = nullptr;
    void* handle = nullptr;
};

// Loads the file as LoadPackage says (a name with a folder anchored to the current one, a bare
// name searched for as the system searches). When it does not load, the module is nullptr and
// reason holds the system's message. Throws EConvertError for a name the system cannot be given.
OpenedLibrary OpenLibrary(const AnsiString& fileName, AnsiString& reason);
// The library's export of that name, defined in the library itself (a forwarded one or one that
// a dependency provides does not count); nullptr when it has none.
void* LibraryExport(const OpenedLibrary& library, const char* name);
// Gives back one load. With releaseResources, the package goes: on Windows its localised
// resource module is freed first, outside DllMain. False, with the system's reason, when the
// system refused; the load is given back all the same.
bool CloseLibrary(const OpenedLibrary& library, bool releaseResources, AnsiString& reason);
// The export of a module of the process that the loader did not open, defined in that module
// itself; nullptr when it has none or the handle is no module. Loads nothing.
void* ModuleExport(HMODULE module, const char* name);

}  // namespace rtl::detail
