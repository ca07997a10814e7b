#include "platform/rtl/Package.h"

#include <map>
#include <mutex>
#include <new>

#include "platform/rtl/EPackageError.h"
#include "platform/rtl/RtlLoader.h"
#include "platform/rtl/RtlTexts.h"
#include "platform/rtl/RtlWin32.h"
#include "platform/rtl/SysUtils.h"

namespace {

struct LoadedPackage {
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
// the program changes its directory and its own dependencies are found beside it; a bare name is
// searched for as the system searches (the program's folder first).
std::wstring LoadName(const std::wstring& name, DWORD& flags) {
    flags = 0;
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
    flags = LOAD_WITH_ALTERED_SEARCH_PATH;
    return full;
}

void* Export(HMODULE module, const char* name) {
    // Through void*: FARPROC's own type says nothing, and a cast between function types warns.
    return reinterpret_cast<void*>(GetProcAddress(module, name));
}

// Whether the handle is a module of the process; GetProcAddress is not asked about anything else.
bool IsModule(HMODULE module) {
    return module != nullptr && ModuleOfAddress(module) == module;
}

}  // namespace

HMODULE LoadPackage(const AnsiString& fileName) {
    std::wstring wide;
    AnsiString reason;
    if (!RunCapturingReason([&] { wide = rtl::win32::Wide(fileName); }, reason))
        throw EPackageError(FormatText(rtl::texts::PackageLoad, {fileName, reason}));
    DWORD flags = 0;
    const std::wstring path = LoadName(wide, flags);
    HMODULE module = nullptr;
    {
        QuietErrors quiet;
        module = LoadLibraryExW(path.c_str(), nullptr, flags);
    }
    if (module == nullptr)
        throw EPackageError(
            FormatText(rtl::texts::PackageLoad, {fileName, rtl::win32::ErrorText(GetLastError())}));
    State& state = TheState();
    {
        std::lock_guard lock(state.mutex);
        const auto it = state.packages.find(module);
        if (it != state.packages.end()) {
            ++it->second.loads;  // the system counted it too; UnloadPackage frees once per load
            return module;
        }
    }
    void* exports[3] = {};
    const char* names[3] = {"Initialize", "Finalize", "GetPackageInfoTable"};
    for (int i = 0; i < 3; ++i) {
        exports[i] = Export(module, names[i]);
        // A forwarded export resolves into another module: it is not the package's own.
        if (exports[i] == nullptr || !rtl::detail::DefinedIn(exports[i], module)) {
            FreeLibrary(module);
            throw EPackageError(FormatText(rtl::texts::PackageNoExport, {fileName, names[i]}));
        }
    }
    const auto initialize = reinterpret_cast<void (*)()>(exports[0]);
    const auto finalize = reinterpret_cast<void (*)()>(exports[1]);
    bool ok = false;
    try {
        ok = RunCapturingReason(initialize, reason);
    } catch (...) {  // std::bad_alloc: its type lives in the C++ library, safe to pass on
        rtl::detail::ReleaseResourceModule(module);
        FreeLibrary(module);
        throw;
    }
    if (!ok) {
        rtl::detail::ReleaseResourceModule(module);
        FreeLibrary(module);
        throw EPackageError(FormatText(rtl::texts::PackageInit, {fileName, reason}));
    }
    std::lock_guard lock(state.mutex);
    state.packages[module] = LoadedPackage{1, finalize, fileName};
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
            FreeLibrary(module);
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
        rtl::detail::ReleaseResourceModule(module);
        FreeLibrary(module);
        throw;
    }
    // Freed here, outside DllMain: the module's own destructors must not free a library.
    rtl::detail::ReleaseResourceModule(module);
    const bool freed = FreeLibrary(module) != 0;
    const DWORD error = freed ? 0 : GetLastError();
    if (!finalized)
        throw EPackageError(FormatText(rtl::texts::PackageFinal, {package.fileName, reason}));
    if (!freed)
        throw EPackageError(FormatText(rtl::texts::PackageUnload,
                                       {package.fileName, rtl::win32::ErrorText(error)}));
}

void* GetPackageProc(HMODULE module, const char* name) {
    if (!IsModule(module) || name == nullptr) return nullptr;
    void* symbol = Export(module, name);
    return symbol != nullptr && rtl::detail::DefinedIn(symbol, module) ? symbol : nullptr;
}
