// Module calls over dlopen. A module handle is the module's load address (see Module.h), so the
// dlopen handle behind each LoadLibraryA is kept in a table, counted like the loader counts.
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <map>
#include <mutex>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Module.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/WinapiTexts.h"
#include "platform/winapi/Windows.h"

namespace {

struct Loaded {
    void* handle = nullptr;
    int count = 0;
};

// Module calls may come from any thread.
std::mutex g_mutex;
std::map<HMODULE, Loaded>& LoadedModules() {
    static std::map<HMODULE, Loaded> modules;
    return modules;
}

thread_local AnsiString t_lastError;

void SetLastError(AnsiString text) {
    t_lastError = std::move(text);
}

AnsiString HandleText(HMODULE module) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", module);
    return text;
}

AnsiString DlError() {
    const char* error = dlerror();
    return error ? AnsiString(error) : AnsiString();
}

}  // namespace

UINT GetModuleFileNameA(HMODULE module, char* buffer, UINT size) {
    AnsiString name;
    try {
        name = ModuleFileName(module);
    } catch (const Exception& e) {
        SetLastError(e.Message());
        return 0;
    }
    if (!buffer || size == 0) return 0;
    // A name that does not fit is cut, still terminated, and the result is the buffer's size: a
    // caller tells a cut name by that.
    const std::size_t copied = std::min<std::size_t>(name.size(), size - 1);
    std::memcpy(buffer, name.data(), copied);
    buffer[copied] = '\0';
    return copied < name.size() ? size : static_cast<UINT>(copied);
}

HMODULE LoadLibraryA(const char* fileName) {
    if (!fileName || !*fileName) {
        SetLastError(FormatText(winapi::texts::NoFileName));
        return nullptr;
    }
    std::lock_guard lock(g_mutex);
    dlerror();
    void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        SetLastError(FormatText(winapi::texts::LoadFailed, {fileName, DlError()}));
        return nullptr;
    }
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) {
        SetLastError(FormatText(winapi::texts::LoadFailed, {fileName, DlError()}));
        dlclose(handle);
        return nullptr;
    }
    // The runtime names a module by the address it finds for any of its addresses: ask it with
    // the module's dynamic section, so that both always agree.
    const HMODULE module = ModuleOfAddress(map->l_ld);
    Loaded& entry = LoadedModules()[module];
    if (entry.count > 0)
        dlclose(handle);  // the same library again: one handle is enough, the count says how often
    else
        entry.handle = handle;
    ++entry.count;
    return module;
}

void* GetProcAddress(HMODULE module, const char* name) {
    if (!name) return nullptr;
    void* handle = nullptr;
    bool temporary = false;
    {
        std::lock_guard lock(g_mutex);
        const auto it = LoadedModules().find(module);
        if (it != LoadedModules().end()) handle = it->second.handle;
    }
    if (!handle) {
        // A module the process holds by other means (the executable, a package): reach it by its
        // file, without loading anything new.
        AnsiString file;
        try {
            file = module == nullptr || module == MainInstance() ? AnsiString()
                                                                 : ModuleFileName(module);
        } catch (const Exception& e) {
            SetLastError(e.Message());
            return nullptr;
        }
        handle =
            file.empty() ? dlopen(nullptr, RTLD_NOW) : dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!handle) {
            SetLastError(FormatText(winapi::texts::UnknownModule, {HandleText(module)}));
            return nullptr;
        }
        temporary = true;
    }
    dlerror();
    void* symbol = dlsym(handle, name);
    if (!symbol) SetLastError(FormatText(winapi::texts::MissingSymbol, {name, HandleText(module)}));
    if (temporary) dlclose(handle);
    return symbol;
}

BOOL FreeLibrary(HMODULE module) {
    std::lock_guard lock(g_mutex);
    const auto it = LoadedModules().find(module);
    if (it == LoadedModules().end()) {
        SetLastError(FormatText(winapi::texts::UnknownModule, {HandleText(module)}));
        return FALSE;
    }
    if (--it->second.count > 0) return TRUE;
    void* handle = it->second.handle;
    LoadedModules().erase(it);
    dlerror();
    if (dlclose(handle) != 0) {
        SetLastError(DlError());
        return FALSE;
    }
    return TRUE;
}

AnsiString GetLastErrorText() {
    return t_lastError;
}
