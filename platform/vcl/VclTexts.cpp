#include "platform/vcl/VclTexts.h"

#include "platform/rtl/SysUtils.h"

namespace vcl::detail {

AnsiString VclText(const char* utf8, std::initializer_list<AnsiString> args) {
    return FormatText(utf8, args);
}

std::string DisplayUtf8(const AnsiString& text) {
    bool plain = true;
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            plain = false;
            break;
        }
    }
    if (plain) return text;
    std::string out;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D) {
            out += "\xEF\xBF\xBD";
        } else {
            out += AnsiToUtf8(std::string_view(&c, 1));
        }
    }
    return out;
}

}  // namespace vcl::detail
