// The runtime's list of modules and their localised resource modules, the same on every system;
// the calls that ask the system are declared in RtlLoader.h.
#include "platform/rtl/Module.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>

#include "platform/rtl/EOSError.h"
#include "platform/rtl/Paths.h"
#include "platform/rtl/RtlLoader.h"
#include "platform/rtl/RtlTexts.h"
#include "platform/rtl/SysUtils.h"

namespace {

struct Registered {
    TLibModule module;
    bool resourcesLooked = false;    // whether the resource module has been looked for yet
    void* resourceHandle = nullptr;  // the system's handle of the resource module, freed once
    AnsiString resourceFile;         // its file: the system cannot name a module mapped as data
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

std::vector<Registered>::iterator Find(Registry& registry, HMODULE instance) {
    return std::find_if(registry.modules.begin(), registry.modules.end(),
                        [&](const Registered& r) { return r.module.Instance == instance; });
}

struct LoadedResourceModule {
    void* handle = nullptr;
    std::string file;  // UTF-8
};

// Looks for "<file>.<ll_TT>" and then "<file>.<ll>" and loads the first that exists. One that
// exists but does not load is passed over like a missing one: the module's own resources serve.
LoadedResourceModule LoadResourceModule(const std::string& moduleFile) {
    const std::string lang = rtl::detail::ResourceLanguage();
    if (lang.empty() || moduleFile.empty()) return {};
    // Built with append: g++ 12 sees a false overlap (-Wrestrict) in a chain of operator+.
    const auto candidate = [&](std::string_view suffix) {
        std::string path = moduleFile;
        path.append(1, '.').append(suffix);
        return path;
    };
    std::vector<std::string> candidates{candidate(lang)};
    const std::size_t underscore = lang.find('_');
    if (underscore != std::string::npos)
        candidates.push_back(candidate(std::string_view(lang).substr(0, underscore)));
    for (const std::string& path : candidates)
        if (void* handle = rtl::detail::OpenResourceModule(path)) return {handle, path};
    return {};
}

// Looks for the resource module of a registered module once, outside the registry's lock: the
// resource module's own constructors call back into the runtime.
void ResolveResources(HMODULE instance) {
    Registry& registry = TheRegistry();
    {
        std::lock_guard lock(registry.mutex);
        const auto it = Find(registry, instance);
        if (it == registry.modules.end() || it->resourcesLooked) return;
    }
    const LoadedResourceModule loaded = LoadResourceModule(rtl::detail::NativeFileName(instance));
    std::lock_guard lock(registry.mutex);
    const auto it = Find(registry, instance);
    if (it == registry.modules.end() || it->resourcesLooked) {
        // Another thread was first, or the module went away.
        if (loaded.handle != nullptr) rtl::detail::CloseResourceModule(loaded.handle);
        return;
    }
    it->resourcesLooked = true;
    it->resourceHandle = loaded.handle;
    if (loaded.handle != nullptr) {
        it->resourceFile = Utf8ToAnsi(loaded.file, TextPolicy::Replace);
        if (HMODULE res = rtl::detail::BaseOfHandle(loaded.handle)) it->module.ResInstance = res;
    }
}

// The file of a resource module that a lookup loaded, by its handle.
std::optional<AnsiString> ResourceModuleFile(HMODULE res) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (const Registered& r : registry.modules)
        if (r.resourceHandle != nullptr && r.module.ResInstance == res && res != r.module.Instance)
            return r.resourceFile;
    return std::nullopt;
}

}  // namespace

namespace rtl::detail {

bool DefinedIn(const void* address, HMODULE module) {
    return module != nullptr && ModuleOfAddress(address) == module;
}

bool IsLoadedResourceModule(HMODULE res) {
    return ResourceModuleFile(res).has_value();
}

AnsiString ModuleDisplayName(HMODULE module) {
    if (auto name = ModuleFileText(module, TextPolicy::Replace)) return *name;
    return ResourceModuleFile(module).value_or(PointerText(module));
}

void ReleaseResourceModule(HMODULE instance) {
    Registry& registry = TheRegistry();
    void* handle = nullptr;
    {
        std::lock_guard lock(registry.mutex);
        const auto it = Find(registry, instance);
        if (it == registry.modules.end()) return;
        handle = it->resourceHandle;
        it->resourceHandle = nullptr;
        it->resourceFile.clear();
        it->module.ResInstance = instance;
        it->resourcesLooked = false;
    }
    if (handle != nullptr) CloseResourceModule(handle);
}

}  // namespace rtl::detail

AnsiString ModuleFileName(HMODULE module) {
    if (module == nullptr) return ExeFileName();
    if (auto name = rtl::detail::ModuleFileText(module, TextPolicy::Refuse)) return *name;
    if (auto name = ResourceModuleFile(module)) return *name;
    throw EOSError(FormatText(rtl::texts::UnknownModule, {rtl::detail::PointerText(module)}));
}

void RegisterModule(HMODULE instance) {
    if (instance == nullptr) return;
    Registry& registry = TheRegistry();
    // Runs inside the static constructors of a module that is being loaded: it must not throw.
    Registered entry;
    entry.module.Instance = instance;
    entry.module.ResInstance = instance;
    entry.module.FileName =
        rtl::detail::ModuleFileText(instance, TextPolicy::Replace).value_or(AnsiString());
    {
        std::lock_guard lock(registry.mutex);
        if (Find(registry, instance) != registry.modules.end()) return;
        registry.modules.push_back(std::move(entry));
    }
    if (rtl::detail::LoadsInsideModuleInit) ResolveResources(instance);
}

void UnregisterModule(HMODULE instance) {
    Registry& registry = TheRegistry();
    void* resourceHandle = nullptr;
    {
        std::lock_guard lock(registry.mutex);
        const auto it = Find(registry, instance);
        if (it == registry.modules.end()) return;
        resourceHandle = it->resourceHandle;
        registry.modules.erase(it);
    }
    // Where the module's destructors may not free a library, a resource module still held stays
    // mapped until the process ends.
    if (resourceHandle != nullptr && rtl::detail::LoadsInsideModuleInit)
        rtl::detail::CloseResourceModule(resourceHandle);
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
    const auto it = Find(registry, instance);
    return it != registry.modules.end() ? it->module.ResInstance : instance;
}

TModuleRegistration::TModuleRegistration() : m_instance(ModuleOfAddress(this)) {
    RegisterModule(m_instance);
}

TModuleRegistration::~TModuleRegistration() {
    UnregisterModule(m_instance);
}
