/*
 * Copies the text byte by byte in one pass and replaces control characters with visible escapes.
 * Bytes of other multi-byte UTF-8 characters are 0x80 or above and pass unchanged.
 */
#include "platform/rtl/TerminalText.h"

#include <cstdio>

namespace {

void Escape(std::string& out, const char* format, unsigned code) {
    char text[8];
    std::snprintf(text, sizeof text, format, code);
    out += text;
}

}  // namespace

std::string TerminalText(std::string_view utf8, std::string_view keep) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // `keep` exempts C0 characters and DEL; the C1 branch below does not consult it.
        if ((c < 0x20 || c == 0x7F) && keep.find(static_cast<char>(c)) == std::string_view::npos) {
            Escape(out, "\\x%02X", c);
        } else if (c == 0xC2 && i + 1 < utf8.size() &&
                   static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            // U+0080..U+009F: two bytes in UTF-8, read by some terminals as CSI, OSC and the like.
            Escape(out, "\\u%04X", static_cast<unsigned char>(utf8[++i]));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}
