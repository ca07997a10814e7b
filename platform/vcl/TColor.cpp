#include "platform/vcl/TColor.h"

#include <cstdio>
#include <iterator>

namespace {

// Our fixed system palette, as #RRGGBB, by system colour index.
constexpr std::uint32_t kSystemRgb[] = {
    0xC8C8C8,  // 0 scroll bar
    0x000000,  // 1 background
    0x99B4D1,  // 2 active caption
    0xBFCDDB,  // 3 inactive caption
    0xF0F0F0,  // 4 menu
    0xFFFFFF,  // 5 window
    0x646464,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0x000000,  // 9 caption text
    0xB4B4B4,  // 10 active border
    0xF4F7FC,  // 11 inactive border
    0xABABAB,  // 12 application work space
    0x0078D7,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xF0F0F0,  // 15 button face
    0xA0A0A0,  // 16 button shadow
    0x6D6D6D,  // 17 grey text
    0x000000,  // 18 button text
    0x000000,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x696969,  // 21 3D dark shadow
    0xE3E3E3,  // 22 3D light
    0x000000,  // 23 info text
    0xFFFFE1,  // 24 info background
};

}  // namespace

TColor ColorToRGB(TColor color) {
    const std::uint32_t value = static_cast<std::uint32_t>(color);
    if ((value & 0x80000000u) == 0) return static_cast<TColor>(value & 0x00FFFFFFu);
    const std::uint32_t index = value & 0x00FFFFFFu;
    if (index >= std::size(kSystemRgb)) return clBlack;
    const std::uint32_t rgb = kSystemRgb[index];
    return RGBColor(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
                    static_cast<int>(rgb & 0xFF));
}

int GetRValue(TColor color) {
    return static_cast<int>(static_cast<std::uint32_t>(ColorToRGB(color)) & 0xFF);
}
int GetGValue(TColor color) {
    return static_cast<int>((static_cast<std::uint32_t>(ColorToRGB(color)) >> 8) & 0xFF);
}
int GetBValue(TColor color) {
    return static_cast<int>((static_cast<std::uint32_t>(ColorToRGB(color)) >> 16) & 0xFF);
}

const char* ColorToHtml(TColor color, char (&buffer)[8]) {
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", GetRValue(color), GetGValue(color),
                  GetBValue(color));
    return buffer;
}
