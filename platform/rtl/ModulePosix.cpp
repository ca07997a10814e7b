// The module list's calls to the system on POSIX: the dynamic loader (dladdr, dl_iterate_phdr,
// dlopen) and the environment's language.
#include <dlfcn.h>
#include <link.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/rtl/Module.h"
#include "platform/rtl/RtlLoader.h"

namespace {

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

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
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

std::optional<AnsiString> ModuleFileText(HMODULE module, TextPolicy policy) {
    const std::string native = NativeFileName(module);
    if (native.empty()) return std::nullopt;
    return Utf8ToAnsi(native, policy);
}

// The language part of the user's message locale: "pt_BR.UTF-8@euro" gives "pt_BR"; "" for the
// C locale.
std::string ResourceLanguage() {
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

void* OpenResourceModule(const std::string& path) {
    if (!IsRegularFile(path)) return nullptr;
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void CloseResourceModule(void* handle) {
    dlclose(handle);
}

std::optional<std::span<const std::uint8_t>> ImageResource(HMODULE, const AnsiString&,
                                                           const AnsiString&) {
    return std::nullopt;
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
