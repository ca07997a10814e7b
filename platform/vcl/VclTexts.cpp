#include "platform/vcl/VclTexts.h"

#include <vector>

namespace vcl::detail {

AnsiString VclText(const char* utf8, std::initializer_list<AnsiString> args) {
    const AnsiString pattern = Utf8ToAnsi(utf8);
    const std::vector<AnsiString> values(args);
    AnsiString out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < values.size()) out += values[n];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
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
