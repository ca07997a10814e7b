// The package loader's system calls on Windows: LoadLibraryExW, GetProcAddress, FreeLibrary.
#include <string>

#include "platform/rtl/PackageLoaderCalls.h"
#include "platform/rtl/RtlLoader.h"
#include "platform/rtl/RtlWin32.h"

namespace {

// Failing loads answer with an error, never with a dialog box waiting for someone to click it.
class QuietErrors {
public:
    QuietErrors() { SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &m_saved); }
    ~QuietErrors() { SetThreadErrorMode(m_saved, nullptr); }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    DWORD m_saved = 0;
};

// A name with a folder in it is made absolute, so that the module's file name stays right after
// the program changes its directory; a bare name is looked for in the program's folder and the
// system's. Either way the module's own dependencies are looked for in its folder, the program's
// and the system's, and never in the current folder, where anyone may have left a DLL of the
// same name: the host need not have restricted the search itself.
std::wstring LoadName(const std::wstring& name, DWORD& flags) {
    flags = LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;
    if (name.find_first_of(L"\\/:") == std::wstring::npos) return name;
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0) return name;
        if (n < full.size()) {
            full.resize(n);
            break;
        }
        full.resize(n);
    }
    flags = LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;
    return full;
}

// A forwarded export resolves into another module: it is not the module's own.
void* OwnExport(HMODULE module, const char* name) {
    // Through void*: FARPROC's own type says nothing, and a cast between function types warns.
    void* symbol = reinterpret_cast<void*>(GetProcAddress(module, name));
    return symbol != nullptr && rtl::detail::DefinedIn(symbol, module) ? symbol : nullptr;
}

}  // namespace

namespace rtl::detail {

OpenedLibrary OpenLibrary(const AnsiString& fileName, AnsiString& reason) {
    DWORD flags = 0;
    const std::wstring path = LoadName(rtl::win32::Wide(fileName), flags);
    HMODULE module = nullptr;
    {
        QuietErrors quiet;
        module = rtl::win32::LoadLibraryRestricted(path, flags);
    }
    if (module == nullptr) {
        reason = rtl::win32::ErrorText(GetLastError());
        return {};
    }
    return {module, module};
}

void* LibraryExport(const OpenedLibrary& library, const char* name) {
    return OwnExport(library.module, name);
}

bool CloseLibrary(const OpenedLibrary& library, bool releaseResources, AnsiString& reason) {
    // Freed here, outside DllMain: the module's own destructors must not free a library.
    if (releaseResources) ReleaseResourceModule(library.module);
    if (FreeLibrary(library.module) != 0) return true;
    reason = rtl::win32::ErrorText(GetLastError());
    return false;
}

void* ModuleExport(HMODULE module, const char* name) {
    // GetProcAddress is asked only about a module of the process.
    if (ModuleOfAddress(module) != module) return nullptr;
    return OwnExport(module, name);
}

}  // namespace rtl::detail
