// The fonts the layouts name (Tahoma, Fixedsys, Arial) come from our fontconfig file, which is
// the process's whole configuration: made from the file alone and set as the current one before
// the first text is laid out, that is before the first face is looked up. The system's
// configuration is never loaded (it parses dozens of files at every start, and its rules could
// change the windows' look from one machine to the next). The file lies beside the library (the
// build copies it there, the install puts it there); the copy in the source tree serves a
// library that runs from elsewhere during development. With neither, fontconfig's own set-up
// (the system's configuration) is what remains.
#include "platform/vcl/FontSetup.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

#include <sys/stat.h>
#include <string>

#include "platform/rtl/Module.h"

namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

void loadFontConfig() {
    std::string candidates[2];
    try {
        candidates[0] = directoryOf(ModuleFileName(
                            ModuleOfAddress(reinterpret_cast<const void*>(&loadFontConfig)))) +
                        "/fonts.conf";
    } catch (...) {
        // The runtime cannot name the library: only the source copy is left.
    }
#ifdef COT_VCL_SOURCE_FONTS_CONF
    candidates[1] = COT_VCL_SOURCE_FONTS_CONF;
#endif
    for (const std::string& path : candidates) {
        if (path.empty() || !exists(path)) continue;
        FcConfig* config = FcConfigCreate();
        const bool made =
            FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcTrue) &&
            FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
        // The current configuration holds a reference of its own.
        FcConfigDestroy(config);
        if (made) return;
    }
}

}  // namespace

namespace vcl::detail {

void EnsureFonts() {
    static std::once_flag once;
    std::call_once(once, loadFontConfig);
}

}  // namespace vcl::detail
