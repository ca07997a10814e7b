#include "platform/rtl/Resources.h"

#include <mutex>
#include <optional>
#include <vector>

#include "platform/rtl/EResNotFound.h"
#include "platform/rtl/RtlLoader.h"
#include "platform/rtl/RtlTexts.h"
#include "platform/rtl/SysUtils.h"

namespace {

struct Block {
    HMODULE module;
    const TResourceEntry* entries;
    std::size_t count;
};

// Registered from static constructors and released from static destructors of modules, some of
// which may run after this library's statics at exit: never destroyed.
struct Registry {
    std::mutex mutex;
    std::vector<Block> blocks;
};

Registry& TheRegistry() {
    // Built on the first call, so a static constructor of a module can register whatever the order
    // in which statics are initialised.
    static Registry* registry = new Registry;
    return *registry;
}

bool SameText(const char* a, const AnsiString& b) {
    std::size_t i = 0;
    // The length of b is checked at each step, and the final comparison rejects a longer b: "ICON"
    // against "ICONS" stops with i at 4, not 5.
    for (; a[i] != '\0'; ++i) {
        if (i >= b.size()) return false;
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return i == b.size();
}

const TResourceEntry* FindIn(HMODULE module, const AnsiString& type, const AnsiString& name) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (const Block& block : registry.blocks) {
        if (block.module != module) continue;
        for (std::size_t i = 0; i < block.count; ++i)
            if (SameText(block.entries[i].Type, type) && SameText(block.entries[i].Name, name))
                return &block.entries[i];
    }
    return nullptr;
}

// In a module's registered blocks, or among the system's resources of a resource module mapped
// as an image resource (Windows).
std::optional<std::span<const std::uint8_t>> FindOwn(HMODULE module, const AnsiString& type,
                                                     const AnsiString& name) {
    if (const TResourceEntry* e = FindIn(module, type, name))
        return std::span<const std::uint8_t>(e->Data, e->Size);
    if (!rtl::detail::IsLoadedResourceModule(module)) return std::nullopt;
    return rtl::detail::ImageResource(module, type, name);
}

std::optional<std::span<const std::uint8_t>> Find(HMODULE module, const AnsiString& type,
                                                  const AnsiString& name) {
    const HMODULE res = FindResourceHInstance(module);
    if (res != module)
        if (auto bytes = FindOwn(res, type, name)) return bytes;
    return FindOwn(module, type, name);
}

}  // namespace

void RegisterResources(HMODULE module, const TResourceEntry* entries, std::size_t count) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.blocks.push_back(Block{module, entries, count});
}

void UnregisterResources(HMODULE module) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Walks back from the end so that the newest block goes first; a module without blocks leaves
    // the list as it was.
    for (auto it = registry.blocks.end(); it != registry.blocks.begin();) {
        --it;
        if (it->module == module) {
            registry.blocks.erase(it);
            return;
        }
    }
}

bool HasResource(HMODULE module, const AnsiString& type, const AnsiString& name) {
    return Find(module, type, name).has_value();
}

std::span<const std::uint8_t> LoadResource(HMODULE module, const AnsiString& type,
                                           const AnsiString& name) {
    if (auto bytes = Find(module, type, name)) return *bytes;
    throw EResNotFound(FormatText(rtl::texts::ResourceMissing,
                                  {type, name, rtl::detail::ModuleDisplayName(module)}));
}
