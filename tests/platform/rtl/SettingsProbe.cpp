// Prints the settings that the runtime loaded when it started, one per line. Given a package, it
// prints instead what the package's resources come from under the process's language: the file
// of the resource module chosen ("-" for the package itself), the package's greeting, and whether
// that resource module is still mapped once the package is unloaded.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Package.h"
#include "platform/rtl/Resources.h"

namespace {

// Whether the resource module's pages are still in the process. It is mapped as an image
// resource, which the system's list of modules never holds: asked of the memory itself.
bool StillMapped([[maybe_unused]] HMODULE res) {
#ifdef _WIN32
    MEMORY_BASIC_INFORMATION info{};
    const auto base = reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(res) & ~3u);
    return VirtualQuery(base, &info, sizeof info) == sizeof info && info.State != MEM_FREE;
#else
    return false;
#endif
}

int ShowResources(const char* package) {
    const HMODULE m = LoadPackage(package);
    const HMODULE res = FindResourceHInstance(m);
    const AnsiString resourceFile = res == m ? AnsiString("-") : ModuleFileName(res);
    const std::span<const std::uint8_t> greeting = LoadResource(m, "TEXT", "GREETING");
    // The greeting files are UTF-8 already.
    std::printf("%s\n%s", resourceFile.c_str(),
                std::string(greeting.begin(), greeting.end()).c_str());
    UnloadPackage(m);
    std::printf("%s\n", res != m && StillMapped(res) ? "mapped" : "unmapped");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) return ShowResources(argv[1]);
    std::printf("%c\n%c\n%c\n%s\n", DecimalSeparator, ThousandSeparator, DateSeparator,
                ShortDateFormat.c_str());
    return 0;
}
