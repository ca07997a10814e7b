#pragma once
// A PNG file read back by a test with a decoder of the test's own (stb's), not with the UI
// library's or the window system's: what the product wrote is judged by something it does not
// share. The same decoder on Linux and on Windows.
//
//   const std::optional<TestPng> png = ReadTestPng(path);
//   if (png && png->At(3, 4) == 0xFF000080) ...  // opaque navy
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct TestPng {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, straight (not premultiplied), rows top first

    // The pixel; 0 (transparent) outside the picture.
    std::uint32_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Nothing when the file cannot be read or is not a whole PNG.
std::optional<TestPng> ReadTestPng(const std::string& path);
std::optional<TestPng> ReadTestPng(std::span<const std::uint8_t> data);
