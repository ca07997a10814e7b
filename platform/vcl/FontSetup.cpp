// The fonts the layouts name (Tahoma, Fixedsys, Arial) come from our fontconfig file, loaded into
// the process's configuration before the first text is laid out, that is before pango makes its
// font map. The
// file lies beside the library (the build copies it there, the install puts it there); the copy
// in the source tree serves a library that runs from elsewhere during development.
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
    FcConfig* config = FcConfigGetCurrent();
    for (const std::string& path : candidates) {
        if (path.empty() || !exists(path)) continue;
        if (FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcTrue)) {
            // The file adds a font folder: the fonts already scanned do not include it.
            FcConfigBuildFonts(config);
            return;
        }
    }
}

}  // namespace

namespace vcl::detail {

void EnsureFonts() {
    static std::once_flag once;
    std::call_once(once, loadFontConfig);
}

}  // namespace vcl::detail
