#include "platform/classes/ClassesTexts.h"

#include <initializer_list>
#include <vector>

namespace classes::detail {

AnsiString Fill(const char* utf8Text, std::initializer_list<AnsiString> arguments) {
    const AnsiString pattern = Utf8ToAnsi(utf8Text);
    const std::vector<AnsiString> args(arguments);
    AnsiString out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < args.size()) out += args[n];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace classes::detail
