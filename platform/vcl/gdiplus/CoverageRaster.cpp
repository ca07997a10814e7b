#include "platform/vcl/gdiplus/CoverageRaster.h"

#include <algorithm>
#include <cmath>

CoverageRaster::CoverageRaster(int left, int top, int width, int height)
    : m_left(left),
      m_top(top),
      m_width(std::max(0, width)),
      m_height(std::max(0, height)),
      m_cells(static_cast<std::size_t>(m_width + 2) * static_cast<std::size_t>(m_height), 0.0f) {}

void CoverageRaster::AddPolygon(std::span<const TPointF> points) {
    if (points.size() < 3 || m_width == 0 || m_height == 0) return;
    // A point that is no number has no place: leaving it out would change the figure's shape.
    for (const TPointF& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TPointF a = points[i];
        const TPointF b = points[(i + 1) % points.size()];
        addEdge(TPointF{a.x - m_left, a.y - m_top}, TPointF{b.x - m_left, b.y - m_top});
    }
}

// An edge to the left of the box covers the whole row to its right, one to the right of it
// nothing inside: the parts outside are moved onto the box's sides, split where they cross.
void CoverageRaster::addEdge(TPointF from, TPointF to) {
    if (from.y == to.y) return;
    const double direction = from.y < to.y ? 1.0 : -1.0;
    if (from.y > to.y) std::swap(from, to);
    const double y0 = std::max(0.0, from.y);
    const double y1 = std::min(double(m_height), to.y);
    if (y0 >= y1) return;
    // The edge's x at a height, interpolated between its ends: a step of dx/dy would be infinite
    // for an edge all but level (a rise of 1e-320), and an infinite step times a zero rise is no
    // number. std::lerp stays finite between finite ends.
    const auto xAt = [&](double y) {
        return std::lerp(from.x, to.x, std::clamp((y - from.y) / (to.y - from.y), 0.0, 1.0));
    };
    for (int row = static_cast<int>(std::floor(y0)); row < y1; ++row) {
        const double top = std::max(y0, double(row));
        const double bottom = std::min(y1, double(row + 1));
        if (bottom <= top) continue;
        const double xTop = xAt(top);
        const double xBottom = xAt(bottom);
        // Split the piece of the row where it crosses the box's left or right side.
        double cuts[4] = {top, bottom, bottom, bottom};
        int count = 1;
        for (const double side : {0.0, double(m_width)}) {
            if ((xTop - side) * (xBottom - side) < 0)
                cuts[count++] =
                    std::lerp(top, bottom, std::clamp((side - xTop) / (xBottom - xTop), 0.0, 1.0));
        }
        if (count == 3 && cuts[2] < cuts[1]) std::swap(cuts[1], cuts[2]);
        cuts[count++] = bottom;
        for (int i = 0; i + 1 < count; ++i) {
            const double a = cuts[i], b = cuts[i + 1];
            if (b <= a) continue;
            addSpan(row, std::clamp(xAt(a), 0.0, double(m_width)),
                    std::clamp(xAt(b), 0.0, double(m_width)), a, b, direction);
        }
    }
}

// One piece of an edge inside one row, from (x0, from) to (x1, to), both x inside [0, width]:
// the cells it crosses get the area to its right within them, the next cell the rest of its
// height, so that the running sum along the row is each pixel's cover.
void CoverageRaster::addSpan(int row, double x0, double x1, double from, double to,
                             double direction) {
    float* cells = m_cells.data() + static_cast<std::size_t>(row) * (m_width + 2);
    const double d = (to - from) * direction;
    if (x0 > x1) std::swap(x0, x1);
    const int i0 = static_cast<int>(std::floor(x0));
    const int i1 = static_cast<int>(std::ceil(x1));
    if (i1 <= i0 + 1) {
        // Within one cell: the part of the cell right of the piece's mid-point is covered.
        const double mid = 0.5 * (x0 + x1) - i0;
        cells[i0] += static_cast<float>(d * (1 - mid));
        cells[i0 + 1] += static_cast<float>(d * mid);
        return;
    }
    // Across several cells: the area right of the piece, cell by cell, from x0 to x1.
    const double slope = 1.0 / (x1 - x0);  // height (as a fraction of d) per unit of x
    const double f0 = x0 - i0;
    const double first = 0.5 * slope * (1 - f0) * (1 - f0);
    const double f1 = x1 - (i1 - 1);
    const double last = 0.5 * slope * f1 * f1;
    cells[i0] += static_cast<float>(d * first);
    if (i1 == i0 + 2) {
        cells[i0 + 1] += static_cast<float>(d * (1 - first - last));
    } else {
        const double second = slope * (1.5 - f0);
        cells[i0 + 1] += static_cast<float>(d * (second - first));
        for (int i = i0 + 2; i < i1 - 1; ++i) cells[i] += static_cast<float>(d * slope);
        const double before = second + (i1 - i0 - 3) * slope;
        cells[i1 - 1] += static_cast<float>(d * (1 - before - last));
    }
    cells[i1] += static_cast<float>(d * last);
}

std::vector<std::uint8_t> CoverageRaster::Resolve() const {
    std::vector<std::uint8_t> cover(static_cast<std::size_t>(m_width) *
                                    static_cast<std::size_t>(m_height));
    for (int y = 0; y < m_height; ++y) {
        const float* cells = m_cells.data() + static_cast<std::size_t>(y) * (m_width + 2);
        std::uint8_t* out = cover.data() + static_cast<std::size_t>(y) * m_width;
        float sum = 0;
        for (int x = 0; x < m_width; ++x) {
            sum += cells[x];
            const float c = std::min(1.0f, std::fabs(sum));
            out[x] = static_cast<std::uint8_t>(c * 255.0f + 0.5f);
        }
    }
    return cover;
}
