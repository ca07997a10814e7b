#pragma once
// Pixels in memory, as the window's backing store, icons, snapshots and pictures hold them and as
// every drawing back end and window system takes them: 32-bit words 0xAARRGGBB in native byte
// order (B, G, R, A in memory on a little-endian machine), the colour premultiplied by alpha, the
// top row first, rows Stride() bytes apart. A new buffer is transparent (all zero).
//
// A drawing back end wraps the buffer's memory without copying it (an image surface, a bitmap
// over the bits): the buffer must outlive the wrapper, and must not be resized while one exists.
// Header only, so that the build's own tools use it without the library.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/winapi/StraightArgb.h"

class PixelBuffer {
public:
    PixelBuffer() = default;
    // Negative sizes are taken as 0. std::bad_alloc when the memory is not there.
    PixelBuffer(int width, int height)
        : m_width(width > 0 && height > 0 ? width : 0),
          m_height(width > 0 && height > 0 ? height : 0),
          m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height)) {}

    int Width() const noexcept { return m_width; }
    int Height() const noexcept { return m_height; }
    // Bytes from one row to the next. No padding today; readers use it all the same, so that a
    // back end needing aligned rows can be given them.
    int Stride() const noexcept { return m_width * 4; }
    bool Empty() const noexcept { return m_pixels.empty(); }

    unsigned char* Bytes() noexcept { return reinterpret_cast<unsigned char*>(m_pixels.data()); }
    const unsigned char* Bytes() const noexcept {
        return reinterpret_cast<const unsigned char*>(m_pixels.data());
    }
    std::uint32_t* Row(int y) noexcept {
        return m_pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width);
    }
    const std::uint32_t* Row(int y) const noexcept {
        return m_pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width);
    }

    bool Contains(int x, int y) const noexcept {
        return x >= 0 && y >= 0 && x < m_width && y < m_height;
    }
    // The premultiplied pixel; 0 outside.
    std::uint32_t At(int x, int y) const noexcept { return Contains(x, y) ? Row(y)[x] : 0; }
    // The pixel with its alpha undone (0xAARRGGBB); 0 outside or transparent.
    std::uint32_t StraightAt(int x, int y) const noexcept { return StraightArgb(At(x, y)); }

    // The part of `source` that fits, at the top-left corner; the rest stays as it is.
    void CopyFrom(const PixelBuffer& source) noexcept {
        const int w = source.m_width < m_width ? source.m_width : m_width;
        const int h = source.m_height < m_height ? source.m_height : m_height;
        for (int y = 0; y < h; ++y) {
            const std::uint32_t* from = source.Row(y);
            std::uint32_t* to = Row(y);
            for (int x = 0; x < w; ++x) to[x] = from[x];
        }
    }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};
