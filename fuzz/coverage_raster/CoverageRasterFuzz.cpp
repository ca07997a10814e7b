// Any polygons over any box, as the Windows canvas device hands them to its rasteriser (figures,
// clips, outlines that GDI+ widened): it must write only its own cells, never cover a pixel
// beyond the polygons' bounds, and add nothing for a polygon with a point that is not a number.
//
// Input: the box (left and top as signed bytes, width and height as bytes modulo 65), then
// records, each opened by a tag byte:
//   0x00-0x3F  a point: x and y as little-endian 16-bit integers in sixteenths of a pixel
//   0x40-0x7F  a point: x and y as little-endian doubles, any bits (huge, infinite, NaN)
//   0x80-0xFF  the polygon so far is added; the next point starts another
// The input's end adds the last polygon. A record cut short by the end is dropped.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/vcl/gdiplus/CoverageRaster.h"

namespace {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Has(std::size_t n) const { return m_size - m_at >= n; }
    std::uint8_t Byte() { return m_data[m_at++]; }
    template <class T>
    T Read() {
        T value;
        std::memcpy(&value, m_data + m_at, sizeof(T));
        m_at += sizeof(T);
        return value;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size, m_at = 0;
};

// The pixels that any finite polygon may cover: the box around all their points.
struct Bounds {
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    void Add(const std::vector<TPointF>& polygon) {
        if (polygon.size() < 3) return;
        for (const TPointF& p : polygon)
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        for (const TPointF& p : polygon) {
            left = std::fmin(left, p.x);
            top = std::fmin(top, p.y);
            right = std::fmax(right, p.x);
            bottom = std::fmax(bottom, p.y);
        }
    }
    bool Holds(double x, double y) const {
        return x + 1 > left && x < right && y + 1 > top && y < bottom;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    if (!in.Has(4)) return 0;
    const int left = static_cast<std::int8_t>(in.Byte());
    const int top = static_cast<std::int8_t>(in.Byte());
    const int width = in.Byte() % 65, height = in.Byte() % 65;
    CoverageRaster raster(left, top, width, height);
    Bounds bounds;
    std::vector<TPointF> polygon;
    const auto add = [&] {
        raster.AddPolygon(polygon);
        bounds.Add(polygon);
        polygon.clear();
    };
    while (in.Has(1)) {
        const std::uint8_t tag = in.Byte();
        if (tag >= 0x80) {
            add();
        } else if (tag >= 0x40) {
            if (!in.Has(16)) break;
            const double x = in.Read<double>();
            polygon.push_back(TPointF{x, in.Read<double>()});
        } else {
            if (!in.Has(4)) break;
            const double x = in.Read<std::int16_t>() / 16.0;
            polygon.push_back(TPointF{x, in.Read<std::int16_t>() / 16.0});
        }
    }
    add();

    const std::vector<std::uint8_t> cover = raster.Resolve();
    if (cover.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        std::abort();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (cover[static_cast<std::size_t>(y) * width + x] && !bounds.Holds(left + x, top + y))
                std::abort();  // cover beyond every polygon, or from one that is not a number
    return 0;
}
