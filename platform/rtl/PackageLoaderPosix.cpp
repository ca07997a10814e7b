// The package loader's system calls on POSIX: dlopen, dlsym, dlclose.
#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "platform/rtl/PackageLoaderCalls.h"
#include "platform/rtl/RtlLoader.h"
#include "platform/rtl/RtlTexts.h"

namespace rtl::detail {

OpenedLibrary OpenLibrary(const AnsiString& fileName, AnsiString& reason) {
    std::string native = AnsiToUtf8(fileName);
    if (native.find('/') != std::string::npos && native.front() != '/') {
        // The loader keeps a relative name as given; anchored now, the module's file name stays
        // right after the program changes its directory.
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd) != nullptr)
            native = std::string(cwd).append(1, '/').append(native);
    }
    dlerror();
    void* handle = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        reason = SystemText(dlerror());
        return {};
    }
    return {BaseOfHandle(handle), handle};
}

void* LibraryExport(const OpenedLibrary& library, const char* name) {
    void* symbol = dlsym(library.handle, name);
    return symbol != nullptr && DefinedIn(symbol, library.module) ? symbol : nullptr;
}

bool CloseLibrary(const OpenedLibrary& library, bool, AnsiString& reason) {
    dlerror();
    if (dlclose(library.handle) == 0) return true;
    reason = SystemText(dlerror());
    return false;
}

void* ModuleExport(HMODULE module, const char* name) {
    // Borrows a handle without loading anything.
    void* handle = nullptr;
    if (module == MainInstance()) {
        handle = dlopen(nullptr, RTLD_NOW);
    } else {
        const std::string native = NativeFileName(module);
        if (native.empty()) return nullptr;
        handle = dlopen(native.c_str(), RTLD_NOW | RTLD_NOLOAD);
    }
    if (handle == nullptr) return nullptr;
    const OpenedLibrary borrowed{module, handle};
    void* symbol = LibraryExport(borrowed, name);
    dlclose(handle);
    return symbol;
}

}  // namespace rtl::detail
