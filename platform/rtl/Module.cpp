#include "platform/rtl/Module.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "platform/rtl/EConvertError.h"
#include "platform/rtl/EOSError.h"
#include "platform/rtl/Paths.h"
#include "platform/rtl/RtlLoader.h"
#include "platform/rtl/RtlTexts.h"
#include "platform/rtl/SysUtils.h"

namespace {

struct Registered {
    TLibModule module;
    void* resourceHandle = nullptr;  // dlopen handle of a localised resource module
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

HMODULE BaseOf(const void* address) {
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0) return nullptr;
    return info.dli_fbase;
}

struct FindFile {
    HMODULE module;
    std::string name;
    bool found = false;
};

int FindFileCallback(dl_phdr_info* info, std::size_t, void* data) {
    auto* find = static_cast<FindFile*>(data);
    // The loader's base of an object is the page-aligned start of its lowest loaded segment.
    // Worked out here rather than with dladdr: that takes the loader's lock inside
    // dl_iterate_phdr's, the reverse of the order another thread's dlopen may take them in.
    const ElfW(Addr) pageMask = ~static_cast<ElfW(Addr)>(::getpagesize() - 1);
    bool any = false;
    ElfW(Addr) lowest = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        if (info->dlpi_phdr[i].p_type != PT_LOAD) continue;
        const ElfW(Addr) start = info->dlpi_phdr[i].p_vaddr & pageMask;
        if (!any || start < lowest) lowest = start;
        any = true;
    }
    if (!any || reinterpret_cast<HMODULE>(info->dlpi_addr + lowest) != find->module) return 0;
    find->found = true;
    find->name = info->dlpi_name != nullptr ? info->dlpi_name : "";
    return 1;
}

// The language part of the user's message locale: "pt_BR.UTF-8@euro" gives "pt_BR"; "" for the
// C locale.
std::string UserLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value == nullptr || *value == '\0') continue;
        const std::string_view full(value);
        const std::string lang(full.substr(0, full.find_first_of(".@")));
        if (lang == "C" || lang == "POSIX") return {};
        return lang;
    }
    return {};
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Looks for "<file>.<ll_TT>" and then "<file>.<ll>" and loads the first that exists. A resource
// module that exists but does not load is passed over like a missing one: the module's own
// resources still serve.
void* LoadResourceModule(const std::string& moduleFile) {
    const std::string lang = UserLanguage();
    if (lang.empty() || moduleFile.empty()) return nullptr;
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
    for (const std::string& path : candidates) {
        if (!IsRegularFile(path)) continue;
        if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
    }
    return nullptr;
}

}  // namespace

namespace rtl::detail {

HMODULE BaseOfHandle(void* dlHandle) {
    link_map* map = nullptr;
    if (dlHandle == nullptr || dlinfo(dlHandle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr)
        return nullptr;
    if (map->l_ld != nullptr)
        if (HMODULE base = BaseOf(map->l_ld)) return base;
    return reinterpret_cast<HMODULE>(map->l_addr);
}

std::string NativeFileName(HMODULE module) {
    if (module == nullptr) return {};
    FindFile find{module, {}};
    dl_iterate_phdr(FindFileCallback, &find);
    if (!find.found) return {};
    if (module == MainInstance() || find.name.empty()) {
        std::string exe(4096, '\0');
        const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size());
        if (n <= 0) return {};
        exe.resize(static_cast<std::size_t>(n));
        return exe;
    }
    if (find.name.front() != '/') {
        // dlopen keeps a relative name as it was given; anchor it while the directory is the same.
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd) != nullptr)
            find.name = std::string(cwd).append(1, '/').append(find.name);
    }
    return find.name;
}

bool DefinedIn(const void* address, HMODULE module) {
    return module != nullptr && BaseOf(address) == module;
}

AnsiString ModuleDisplayName(HMODULE module) {
    const std::string native = NativeFileName(module);
    return native.empty() ? PointerText(module) : SystemText(native.c_str());
}

}  // namespace rtl::detail

HMODULE ModuleOfAddress(const void* address) {
    return BaseOf(address);
}

HMODULE MainInstance() {
    // The program headers of the executable lie in its first loaded segment.
    static const HMODULE main = BaseOf(reinterpret_cast<const void*>(getauxval(AT_PHDR)));
    return main;
}

AnsiString ModuleFileName(HMODULE module) {
    if (module == nullptr) return ExeFileName();
    const std::string native = rtl::detail::NativeFileName(module);
    if (native.empty())
        throw EOSError(FormatText(rtl::texts::UnknownModule, {rtl::detail::PointerText(module)}));
    return Utf8ToAnsi(native);
}

void RegisterModule(HMODULE instance) {
    if (instance == nullptr) return;
    Registry& registry = TheRegistry();
    {
        std::lock_guard lock(registry.mutex);
        for (const Registered& r : registry.modules)
            if (r.module.Instance == instance) return;
    }
    // Runs inside the static constructors of a module that is being loaded: it must not throw.
    const std::string native = rtl::detail::NativeFileName(instance);
    Registered entry;
    entry.module.Instance = instance;
    entry.module.ResInstance = instance;
    entry.module.FileName = rtl::detail::SystemText(native.c_str());
    // Loaded without the lock: the resource module's own constructors call back into the runtime.
    entry.resourceHandle = LoadResourceModule(native);
    if (entry.resourceHandle != nullptr) {
        if (HMODULE res = rtl::detail::BaseOfHandle(entry.resourceHandle))
            entry.module.ResInstance = res;
    }
    std::lock_guard lock(registry.mutex);
    registry.modules.push_back(std::move(entry));
}

void UnregisterModule(HMODULE instance) {
    Registry& registry = TheRegistry();
    void* resourceHandle = nullptr;
    {
        std::lock_guard lock(registry.mutex);
        const auto it =
            std::find_if(registry.modules.begin(), registry.modules.end(),
                         [&](const Registered& r) { return r.module.Instance == instance; });
        if (it == registry.modules.end()) return;
        resourceHandle = it->resourceHandle;
        registry.modules.erase(it);
    }
    if (resourceHandle != nullptr) dlclose(resourceHandle);
}

std::vector<TLibModule> Modules() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<TLibModule> out;
    out.reserve(registry.modules.size());
    for (const Registered& r : registry.modules) out.push_back(r.module);
    return out;
}

HMODULE FindResourceHInstance(HMODULE instance) {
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
