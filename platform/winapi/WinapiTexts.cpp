#include "platform/winapi/WinapiTexts.h"

namespace winapi::detail {

AnsiString WinapiText(const char* utf8, std::initializer_list<AnsiString> args) {
    const AnsiString pattern = Utf8ToAnsi(utf8);
    AnsiString out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            const std::size_t index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < args.size()) out += *(args.begin() + index);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace winapi::detail
