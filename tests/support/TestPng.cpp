/*
 * Decodes a PNG, from a path or from bytes in memory, into one 0xAARRGGBB number per pixel. The
 * path overload only loads the bytes and hands them to the span overload, where stb does the
 * decoding.
 */
#include "tests/support/TestPng.h"

#include <climits>
#include <fstream>
#include <iterator>

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

std::optional<TestPng> ReadTestPng(std::span<const std::uint8_t> data) {
    // stb takes the length as an int, so a larger size would be narrowed.
    if (data.empty() || data.size() > INT_MAX) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &width,
                                          &height, &channels, 4);
    if (!rgba) return std::nullopt;
    TestPng png;
    png.width = width;
    png.height = height;
    png.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < png.pixels.size(); ++i) {
        const stbi_uc* p = rgba + 4 * i;
        // A transparent pixel is 0 whatever colour the file gave it: nothing of it shows.
        if (p[3] == 0) continue;
        // Bytes 00 00 80 FF give 0xFF000080. Alpha is widened first because 255 << 24 does not fit
        // an int.
        png.pixels[i] = static_cast<std::uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
    }
    stbi_image_free(rgba);
    return png;
}

std::optional<TestPng> ReadTestPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return ReadTestPng(std::span<const std::uint8_t>(bytes));
}
