#include <algorithm>
#include <mutex>

#include "platform/rtl/EOSError.h"
#include "platform/rtl/Module.h"
#include "platform/rtl/Paths.h"
#include "platform/rtl/RtlLoader.h"
#include "platform/rtl/RtlTexts.h"
#include "platform/rtl/RtlWin32.h"
#include "platform/rtl/SysUtils.h"

// Hazard: modules register from their static constructors, which Windows runs inside DllMain with
// the loader lock held. Loading a library there can deadlock, so the localised resource module is
// looked for on the first question about it (FindResourceHInstance, Modules), never in
// RegisterModule; and it is released by the package loader before the package itself is freed,
// never from UnregisterModule, which runs inside DllMain again.

namespace {

struct Registered {
    TLibModule module;
    bool resourcesLooked = false;      // whether the resource module has been looked for yet
    HMODULE resourceModule = nullptr;  // loaded by us, to be freed once
};

// Modules register from their static constructors and unregister from their destructors, which
// may run after this library's own statics are gone at exit: the list is never destroyed.
struct Registry {
    std::mutex mutex;
    std::vector<Registered> modules;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

// The user's language as resource modules are named: "pt-BR" gives "pt_BR"; "sr-Latn-RS" gives
// "sr_RS"; "" for the invariant locale.
std::wstring UserLanguage() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) == 0) return {};
    const std::wstring full(name);
    const std::size_t first = full.find(L'-');
    if (first == std::wstring::npos) return full;
    const std::wstring territory = full.substr(full.rfind(L'-') + 1);
    if (territory.size() != 2) return full.substr(0, first);
    return full.substr(0, first) + L'_' + territory;
}

bool IsRegularFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Looks for "<file>.<ll_TT>" and then "<file>.<ll>" and loads the first that exists. One that
// exists but does not load is passed over like a missing one: the module's own resources serve.
HMODULE LoadResourceModule(const std::wstring& moduleFile) {
    const std::wstring lang = UserLanguage();
    if (lang.empty() || moduleFile.empty()) return nullptr;
    std::vector<std::wstring> candidates{moduleFile + L'.' + lang};
    const std::size_t underscore = lang.find(L'_');
    if (underscore != std::wstring::npos)
        candidates.push_back(moduleFile + L'.' + lang.substr(0, underscore));
    for (const std::wstring& path : candidates) {
        if (!IsRegularFile(path)) continue;
        // Its own dependencies (the runtime) are found beside it, not on the program's path.
        if (HMODULE m = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH))
            return m;
    }
    return nullptr;
}

// Looks for the resource module of a registered module once, outside the registry's lock: the
// resource module's own constructors call back into the runtime.
void ResolveResources(HMODULE instance) {
    Registry& registry = TheRegistry();
    std::wstring file;
    {
        std::lock_guard lock(registry.mutex);
        const auto it =
            std::find_if(registry.modules.begin(), registry.modules.end(),
                         [&](const Registered& r) { return r.module.Instance == instance; });
        if (it == registry.modules.end() || it->resourcesLooked) return;
    }
    file = rtl::win32::ModulePath(instance);
    const HMODULE res = LoadResourceModule(file);
    std::lock_guard lock(registry.mutex);
    const auto it =
        std::find_if(registry.modules.begin(), registry.modules.end(),
                     [&](const Registered& r) { return r.module.Instance == instance; });
    if (it == registry.modules.end() || it->resourcesLooked) {
        if (res != nullptr) FreeLibrary(res);  // another thread was first, or it went away
        return;
    }
    it->resourcesLooked = true;
    it->resourceModule = res;
    if (res != nullptr) it->module.ResInstance = res;
}

}  // namespace

namespace rtl::detail {

HMODULE BaseOfHandle(void* dlHandle) {
    return static_cast<HMODULE>(dlHandle);
}

std::string NativeFileName(HMODULE module) {
    if (module == nullptr) return {};
    const std::wstring path = rtl::win32::ModulePath(module);
    std::string utf8(
        static_cast<std::size_t>(WideCharToMultiByte(
            CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), utf8.data(),
                        static_cast<int>(utf8.size()), nullptr, nullptr);
    return utf8;
}

bool DefinedIn(const void* address, HMODULE module) {
    return module != nullptr && ModuleOfAddress(address) == module;
}

AnsiString ModuleDisplayName(HMODULE module) {
    const std::wstring path = module != nullptr ? rtl::win32::ModulePath(module) : std::wstring();
    return path.empty() ? PointerText(module) : rtl::win32::Ansi(path, TextPolicy::Replace);
}

void ReleaseResourceModule(HMODULE instance) {
    Registry& registry = TheRegistry();
    HMODULE res = nullptr;
    {
        std::lock_guard lock(registry.mutex);
        for (Registered& r : registry.modules) {
            if (r.module.Instance != instance) continue;
            res = r.resourceModule;
            r.resourceModule = nullptr;
            r.module.ResInstance = instance;
            r.resourcesLooked = false;
        }
    }
    if (res != nullptr) FreeLibrary(res);
}

}  // namespace rtl::detail

HMODULE ModuleOfAddress(const void* address) {
    if (address == nullptr) return nullptr;
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCWSTR>(address), &module))
        return nullptr;
    return module;
}

HMODULE MainInstance() {
    return GetModuleHandleW(nullptr);
}

AnsiString ModuleFileName(HMODULE module) {
    if (module == nullptr) return ExeFileName();
    const std::wstring path = rtl::win32::ModulePath(module);
    if (path.empty())
        throw EOSError(FormatText(rtl::texts::UnknownModule, {rtl::detail::PointerText(module)}));
    return rtl::win32::Ansi(path);
}

void RegisterModule(HMODULE instance) {
    if (instance == nullptr) return;
    Registry& registry = TheRegistry();
    // Runs inside DllMain: it must not throw, and must not load anything (see the top).
    Registered entry;
    entry.module.Instance = instance;
    entry.module.ResInstance = instance;
    entry.module.FileName = rtl::win32::Ansi(rtl::win32::ModulePath(instance), TextPolicy::Replace);
    std::lock_guard lock(registry.mutex);
    for (const Registered& r : registry.modules)
        if (r.module.Instance == instance) return;
    registry.modules.push_back(std::move(entry));
}

void UnregisterModule(HMODULE instance) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // A resource module still held here stays mapped until the process ends: freeing a library
    // inside DllMain is what the loader lock forbids.
    std::erase_if(registry.modules,
                  [&](const Registered& r) { return r.module.Instance == instance; });
}

std::vector<TLibModule> Modules() {
    Registry& registry = TheRegistry();
    std::vector<HMODULE> instances;
    {
        std::lock_guard lock(registry.mutex);
        for (const Registered& r : registry.modules) instances.push_back(r.module.Instance);
    }
    for (HMODULE m : instances) ResolveResources(m);
    std::lock_guard lock(registry.mutex);
    std::vector<TLibModule> out;
    out.reserve(registry.modules.size());
    for (const Registered& r : registry.modules) out.push_back(r.module);
    return out;
}

HMODULE FindResourceHInstance(HMODULE instance) {
    ResolveResources(instance);
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (const Registered& r : registry.modules)
        if (r.module.Instance == instance) return r.module.ResInstance;
    return instance;
}

TModuleRegistration::TModuleRegistration() : m_instance(ModuleOfAddress(this)) {
    RegisterModule(m_instance);
}

TModuleRegistration::~TModuleRegistration() {
    UnregisterModule(m_instance);
}
