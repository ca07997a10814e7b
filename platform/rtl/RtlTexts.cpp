/*
 * Makes 1252 text for messages from system strings and addresses; a null string gives an empty
 * text.
 */
#include "platform/rtl/RtlTexts.h"

#include <cstdio>

#include "platform/rtl/SysUtils.h"

namespace rtl::detail {

AnsiString SystemText(const char* utf8) {
    if (utf8 == nullptr) return {};
    return Utf8ToAnsi(utf8, TextPolicy::Replace);
}

AnsiString PointerText(const void* address) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", address);
    return buffer;
}

}  // namespace rtl::detail
