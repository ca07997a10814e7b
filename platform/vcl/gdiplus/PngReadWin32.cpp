/*
 * Decodes PNG data into premultiplied ARGB pixels, alpha in the top byte. A file is first read
 * whole into memory, then takes the same path as bytes already there; failure at any stage gives
 * nullopt.
 */
#include <climits>
#include <cstdio>
#include <vector>

#include "platform/rtl/RtlWin32.h"
#include "platform/vcl/PngRead.h"

// Only the PNG decoder, from memory: no file access of stb's own (the file is read here with
// the wide-character call), no other format a resource could be mistaken for.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

// Computes c * a / 255 rounded to nearest, without a division: c 200, a 128 gives 25728, then
// (25728 + 100) >> 8 = 100.
constexpr std::uint32_t premultiply(std::uint32_t c, std::uint32_t a) {
    const std::uint32_t t = c * a + 0x80;
    return (t + (t >> 8)) >> 8;
}

}  // namespace

std::optional<PixelBuffer> ReadPng(std::span<const std::uint8_t> data) {
    if (data.empty() || data.size() > INT_MAX) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    // The final 4 forces RGBA output whatever the file holds, so the loop can step four bytes a
    // pixel.
    stbi_uc* rgba = stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &width,
                                          &height, &channels, 4);
    if (!rgba) return std::nullopt;
    PixelBuffer pixels(width, height);
    const stbi_uc* p = rgba;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = pixels.Row(y);
        for (int x = 0; x < width; ++x, p += 4) {
            const std::uint32_t a = p[3];
            row[x] = a << 24 | premultiply(p[0], a) << 16 | premultiply(p[1], a) << 8 |
                     premultiply(p[2], a);
        }
    }
    stbi_image_free(rgba);
    return pixels;
}

std::optional<PixelBuffer> ReadPngFile(const AnsiString& fileName) {
    std::FILE* file = _wfopen(rtl::win32::Wide(fileName, TextPolicy::Replace).c_str(), L"rb");
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> data;
    std::uint8_t chunk[65536];
    while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, file))
        data.insert(data.end(), chunk, chunk + n);
    // fread returns 0 at the end and on error alike; only ferror, asked before fclose, tells them
    // apart.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return ReadPng(data);
}
