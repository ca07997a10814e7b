/*
 * Passes a UTF-8 template and its arguments straight on to FormatText.
 */
#include "platform/winapi/WinapiTexts.h"

#include "platform/rtl/SysUtils.h"

namespace winapi::detail {

AnsiString WinapiText(const char* utf8, std::initializer_list<AnsiString> args) {
    return FormatText(utf8, args);
}

}  // namespace winapi::detail
