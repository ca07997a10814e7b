#include "platform/rtl/RtlTexts.h"

#include <cstdio>

#include "platform/rtl/EConvertError.h"

namespace rtl::detail {

AnsiString RtlText(const char* utf8Template, std::initializer_list<AnsiString> args) {
    const AnsiString pattern = Utf8ToAnsi(utf8Template);
    AnsiString out;
    out.reserve(pattern.size() + 32);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const std::size_t index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < args.size()) out += *(args.begin() + index);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

AnsiString SystemText(const char* utf8) {
    if (utf8 == nullptr) return {};
    try {
        return Utf8ToAnsi(utf8);
    } catch (const EConvertError&) {
        AnsiString out(utf8);
        for (char& c : out)
            if (static_cast<unsigned char>(c) >= 0x80) c = '?';
        return out;
    }
}

AnsiString Hex(unsigned long value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lX", width, value);
    return buffer;
}

AnsiString PointerText(const void* address) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", address);
    return buffer;
}

}  // namespace rtl::detail
