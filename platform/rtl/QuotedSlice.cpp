#include "platform/rtl/QuotedSlice.h"

#include "platform/rtl/RtlTexts.h"
#include "platform/rtl/SysUtils.h"

namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

AnsiString QuotedSlice(const AnsiString& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    return text.substr(0, limit) + FormatText(rtl::texts::SliceRest, {std::to_string(text.size())});
}

std::string QuotedSliceUtf8(std::string_view utf8, std::size_t limit) {
    // The end of the first `limit` characters, and the count of all of them.
    std::size_t characters = 0, cut = utf8.size();
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (IsContinuation(utf8[i])) continue;
        if (characters == limit) cut = i;
        ++characters;
    }
    if (characters <= limit) return std::string(utf8);
    return std::string(utf8.substr(0, cut)) +
           FormatUtf8(rtl::texts::SliceRest, {std::to_string(characters)});
}
