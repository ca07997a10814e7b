// The package loader's own logic, the same on every system; the system calls it makes are in
// PackageLoaderCalls.h.
#include <map>
#include <mutex>
#include <new>

#include "platform/rtl/EPackageError.h"
#include "platform/rtl/Package.h"
#include "platform/rtl/PackageLoaderCalls.h"
#include "platform/rtl/RtlTexts.h"
#include "platform/rtl/SysUtils.h"

namespace {

using rtl::detail::OpenedLibrary;

struct LoadedPackage {
    OpenedLibrary library;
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

// Gives back a load whose failure is already being reported: the first error is the one told.
void Abandon(const OpenedLibrary& library, bool releaseResources) {
    AnsiString ignored;
    rtl::detail::CloseLibrary(library, releaseResources, ignored);
}

}  // namespace

HMODULE LoadPackage(const AnsiString& fileName) {
    OpenedLibrary library;
    AnsiString reason;
    if (!RunCapturingReason([&] { library = rtl::detail::OpenLibrary(fileName, reason); },
                            reason) ||
        library.module == nullptr)
        throw EPackageError(FormatText(rtl::texts::PackageLoad, {fileName, reason}));
    State& state = TheState();
    {
        std::lock_guard lock(state.mutex);
        const auto it = state.packages.find(library.module);
        if (it != state.packages.end()) {
            // The system counted this load too: UnloadPackage gives back one load per call.
            ++it->second.loads;
            return library.module;
        }
    }
    void* exports[3] = {};
    const char* names[3] = {"Initialize", "Finalize", "GetPackageInfoTable"};
    for (int i = 0; i < 3; ++i) {
        exports[i] = rtl::detail::LibraryExport(library, names[i]);
        if (exports[i] == nullptr) {
            Abandon(library, false);
            throw EPackageError(FormatText(rtl::texts::PackageNoExport, {fileName, names[i]}));
        }
    }
    const auto initialize = reinterpret_cast<void (*)()>(exports[0]);
    const auto finalize = reinterpret_cast<void (*)()>(exports[1]);
    bool ok = false;
    try {
        ok = RunCapturingReason(initialize, reason);
    } catch (...) {  // std::bad_alloc: its type lives in the C++ library, safe to pass on
        Abandon(library, true);
        throw;
    }
    if (!ok) {
        Abandon(library, true);
        throw EPackageError(FormatText(rtl::texts::PackageInit, {fileName, reason}));
    }
    std::lock_guard lock(state.mutex);
    state.packages[library.module] = LoadedPackage{library, 1, finalize, fileName};
    return library.module;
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
            const OpenedLibrary library = it->second.library;
            Abandon(library, false);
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
        Abandon(package.library, true);
        throw;
    }
    AnsiString closeReason;
    const bool closed = rtl::detail::CloseLibrary(package.library, true, closeReason);
    if (!finalized)
        throw EPackageError(FormatText(rtl::texts::PackageFinal, {package.fileName, reason}));
    if (!closed)
        throw EPackageError(FormatText(rtl::texts::PackageUnload, {package.fileName, closeReason}));
}

void* GetPackageProc(HMODULE module, const char* name) {
    if (module == nullptr || name == nullptr) return nullptr;
    OpenedLibrary library;
    {
        State& state = TheState();
        std::lock_guard lock(state.mutex);
        const auto it = state.packages.find(module);
        if (it != state.packages.end()) library = it->second.library;
    }
    if (library.module == nullptr) return rtl::detail::ModuleExport(module, name);
    return rtl::detail::LibraryExport(library, name);
}
