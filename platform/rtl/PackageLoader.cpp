#include "platform/rtl/Package.h"

#include <dlfcn.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <new>

#include "platform/rtl/EPackageError.h"
#include "platform/rtl/RtlLoader.h"
#include "platform/rtl/RtlTexts.h"
#include "platform/rtl/SysUtils.h"

namespace {

struct LoadedPackage {
    void* handle = nullptr;
    int loads = 0;
    void (*finalize)() = nullptr;
    AnsiString fileName;
};

// Recursive: a package's Initialize may load another package. Never destroyed, as packages may
// still be unloaded by static destructors at exit.
struct State {
    std::recursive_mutex mutex;
    std::map<HMODULE, LoadedPackage> packages;
};

State& TheState() {
    static State* state = new State;
    return *state;
}

// The reason of an error from a package's code, taken as text: the exception's type may live in
// the library that is about to be closed.
template <typename F>
bool RunCapturingReason(F&& f, AnsiString& reason) {
    try {
        f();
        return true;
    } catch (const Exception& e) {
        reason = e.Message();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        reason = rtl::detail::SystemText(e.what());
    } catch (...) {
        reason = FormatText(rtl::texts::UnknownError);
    }
    return false;
}

}  // namespace

HMODULE LoadPackage(const AnsiString& fileName) {
    std::string native;
    AnsiString reason;
    if (!RunCapturingReason([&] { native = AnsiToUtf8(fileName); }, reason))
        throw EPackageError(FormatText(rtl::texts::PackageLoad, {fileName, reason}));
    if (native.find('/') != std::string::npos && native.front() != '/') {
        // The loader keeps a relative name as given; anchored now, the module's file name stays
        // right after the program changes its directory.
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd) != nullptr)
            native = std::string(cwd).append(1, '/').append(native);
    }
    dlerror();
    void* handle = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        throw EPackageError(
            FormatText(rtl::texts::PackageLoad, {fileName, rtl::detail::SystemText(dlerror())}));
    const HMODULE module = rtl::detail::BaseOfHandle(handle);
    State& state = TheState();
    {
        std::lock_guard lock(state.mutex);
        const auto it = state.packages.find(module);
        if (it != state.packages.end()) {
            ++it->second.loads;  // dlopen counted it too; UnloadPackage closes once per load
            return module;
        }
    }
    void* exports[3] = {};
    const char* names[3] = {"Initialize", "Finalize", "GetPackageInfoTable"};
    for (int i = 0; i < 3; ++i) {
        exports[i] = dlsym(handle, names[i]);
        if (exports[i] == nullptr || !rtl::detail::DefinedIn(exports[i], module)) {
            dlclose(handle);
            throw EPackageError(FormatText(rtl::texts::PackageNoExport, {fileName, names[i]}));
        }
    }
    const auto initialize = reinterpret_cast<void (*)()>(exports[0]);
    const auto finalize = reinterpret_cast<void (*)()>(exports[1]);
    bool ok = false;
    try {
        ok = RunCapturingReason(initialize, reason);
    } catch (...) {  // std::bad_alloc: its type lives in the C++ library, safe to pass on
        dlclose(handle);
        throw;
    }
    if (!ok) {
        dlclose(handle);
        throw EPackageError(FormatText(rtl::texts::PackageInit, {fileName, reason}));
    }
    std::lock_guard lock(state.mutex);
    state.packages[module] = LoadedPackage{handle, 1, finalize, fileName};
    return module;
}

void UnloadPackage(HMODULE module) {
    State& state = TheState();
    LoadedPackage package;
    {
        std::lock_guard lock(state.mutex);
        const auto it = state.packages.find(module);
        if (it == state.packages.end())
            throw EPackageError(
                FormatText(rtl::texts::PackageUnknown, {rtl::detail::PointerText(module)}));
        if (--it->second.loads > 0) {
            void* handle = it->second.handle;
            dlclose(handle);
            return;
        }
        package = it->second;
        state.packages.erase(it);
    }
    AnsiString reason;
    bool finalized = false;
    try {
        finalized = RunCapturingReason(package.finalize, reason);
    } catch (...) {
        dlclose(package.handle);
        throw;
    }
    dlerror();
    const bool closed = dlclose(package.handle) == 0;
    if (!finalized)
        throw EPackageError(FormatText(rtl::texts::PackageFinal, {package.fileName, reason}));
    if (!closed)
        throw EPackageError(FormatText(rtl::texts::PackageUnload,
                                       {package.fileName, rtl::detail::SystemText(dlerror())}));
}

void* GetPackageProc(HMODULE module, const char* name) {
    if (module == nullptr || name == nullptr) return nullptr;
    void* handle = nullptr;
    bool temporary = false;
    {
        State& state = TheState();
        std::lock_guard lock(state.mutex);
        const auto it = state.packages.find(module);
        if (it != state.packages.end()) handle = it->second.handle;
    }
    if (handle == nullptr) {
        // A module that the package loader did not load: borrow a handle without loading anything.
        if (module == MainInstance()) {
            handle = dlopen(nullptr, RTLD_NOW);
        } else {
            const std::string native = rtl::detail::NativeFileName(module);
            if (native.empty()) return nullptr;
            handle = dlopen(native.c_str(), RTLD_NOW | RTLD_NOLOAD);
        }
        if (handle == nullptr) return nullptr;
        temporary = true;
    }
    void* symbol = dlsym(handle, name);
    const bool own = symbol != nullptr && rtl::detail::DefinedIn(symbol, module);
    if (temporary) dlclose(handle);
    return own ? symbol : nullptr;
}
