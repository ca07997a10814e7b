#pragma once
// Pixels as PixelBuffer, the drawing back ends and the window systems keep them are 32-bit
// native-endian ARGB with the colour premultiplied by alpha; PNG files, _NET_WM_ICON and any
// comparison with a plain colour want the colour straight. Header only, so that the build's own
// tools use it without the library.
#include <cstdint>

// The pixel with its colour divided back out of its alpha, as 0xAARRGGBB; 0 for a transparent
// one. Rounded to nearest.
constexpr std::uint32_t StraightArgb(std::uint32_t premultiplied) {
    const std::uint32_t a = premultiplied >> 24;
    if (a == 0) return 0;
    const auto straight = [a](std::uint32_t c) {
        const std::uint32_t v = (c * 255 + a / 2) / a;
        return v > 255 ? 255 : v;
    };
    return a << 24 | straight((premultiplied >> 16) & 0xFF) << 16 |
           straight((premultiplied >> 8) & 0xFF) << 8 | straight(premultiplied & 0xFF);
}
