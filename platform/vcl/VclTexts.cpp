#include "platform/vcl/VclTexts.h"

#include "platform/rtl/SysUtils.h"

namespace vcl::detail {

AnsiString VclText(const char* utf8, std::initializer_list<AnsiString> args) {
    return FormatText(utf8, args);
}

}  // namespace vcl::detail
