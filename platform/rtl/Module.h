#pragma once
// Modules of the process and the runtime's list of them. A module handle is the module's load
// address, so it can be derived from any address inside the module (ModuleOfAddress) without
// asking the loader.
#include <vector>

#include "platform/rtl/AnsiString.h"

#ifdef _WIN32
// The system's own handle type (what <windows.h> declares), so that a handle passes to and from
// the Win32 calls as it is.
struct HINSTANCE__;
using HMODULE = HINSTANCE__*;
#else
using HMODULE = void*;
#endif

struct TLibModule {
    HMODULE Instance = nullptr;     // the module itself
    HMODULE ResInstance = nullptr;  // its localised resource module, or the module itself
    AnsiString FileName;            // full path of the module's file ('?' for what 1252 lacks)
};

// The module that holds the address; the executable for an address in the program.
// Beware exported variables: when the program refers to a library's variable, the linker moves
// the variable into the program (a copy relocation), and its address then names the program.
// On Windows the hazard is the other way round: the address of a function that a module imports
// from a library is the module's own import stub. Take the address of an object with internal
// linkage, as TModuleRegistration and the generated resource tables do.
HMODULE ModuleOfAddress(const void* address);
// The executable's own handle.
HMODULE MainInstance();
// Full path of a module's file; ExeFileName() for nullptr. Throws EOSError for an unknown handle,
// EConvertError for a path that 1252 cannot hold.
AnsiString ModuleFileName(HMODULE module);

// A module adds itself when the system loads it and removes itself when it is unloaded. Adding
// looks for a localised resource module beside the module's file (see Resources.h for the
// naming) and loads it when present; removing releases it.
void RegisterModule(HMODULE instance);
void UnregisterModule(HMODULE instance);
std::vector<TLibModule> Modules();
// The resource module of a registered module; the module itself when it has none or when it is
// not registered.
HMODULE FindResourceHInstance(HMODULE instance);

// A static object of this class in a module registers it for the module's lifetime. Give it
// internal linkage (an unnamed namespace), so that it stays in the module (see above).
class TModuleRegistration {
public:
    TModuleRegistration();
    ~TModuleRegistration();
    TModuleRegistration(const TModuleRegistration&) = delete;
    TModuleRegistration& operator=(const TModuleRegistration&) = delete;

private:
    HMODULE m_instance;
};
