// Outside text as the runtime meets it: UTF-8 from files and the terminal, 1252 from data packets,
// numbers typed by an operator, version texts. Every input either converts or is an
// EConvertError; what converts must convert back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/rtl/EConvertError.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/VersionInfo.h"

namespace {
char g_fakeModule;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    try {
        const AnsiString ansi = Utf8ToAnsi(input);
        if (AnsiToUtf8(ansi) != input) std::abort();
    } catch (const EConvertError&) {
    }
    try {
        const std::string utf8 = AnsiToUtf8(input);
        if (Utf8ToAnsi(utf8) != input) std::abort();
    } catch (const EConvertError&) {
    }
    for (const char separator : {',', '.'}) {
        DecimalSeparator = separator;
        double value = 0;
        if (TryStrToFloat(input, value)) {
            // Not read back: the largest doubles print, rounded to 15 digits, above the range.
            for (const TFloatFormat format : {ffGeneral, ffExponent, ffFixed, ffNumber})
                if (FloatToStrF(value, format, 15, 3).empty()) std::abort();
        }
        std::int64_t integer = 0;
        if (TryStrToInt(input, integer) && StrToInt(IntToStr(integer)) != integer) std::abort();
    }
    const TResourceEntry entry[] = {{"VERSION", "1", data, size}};
    RegisterResources(&g_fakeModule, entry, 1);
    try {
        (void)ReadVersionInfo(&g_fakeModule);
    } catch (const EConvertError&) {
    }
    UnregisterResources(&g_fakeModule);
    return 0;
}
