#include "apps/pos-host/PosHostTexts.h"

#include <vector>

namespace poshost {

std::string PosHostText(const char* templ, std::initializer_list<std::string> args) {
    const std::vector<std::string> values(args);
    std::string out;
    for (const char* p = templ; *p; ++p) {
        if (*p == '%' && p[1] >= '1' && p[1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(p[1] - '1');
            if (n < values.size()) {
                out += values[n];
                ++p;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

}  // namespace poshost
