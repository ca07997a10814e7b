#pragma once
// Internal to the UI library's Windows build: how much of each pixel of a box a set of closed
// polygons covers, with the nonzero rule, as 0..255. The canvas device on Windows draws its
// figures, outlines and clips through it, so that every edge is antialiased by the area it
// covers, the same on Windows as under wine (whose GDI+ leaves shape edges jagged).
//
// Coordinates are pixels of the target; the box says which pixels are wanted. Where two edges
// of opposite direction cross inside one pixel their areas cancel there: a pixel may come out
// lighter than its true cover, never darker.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/vcl/TCanvasDevice.h"

class CoverageRaster {
public:
    CoverageRaster(int left, int top, int width, int height);

    int Left() const noexcept { return m_left; }
    int Top() const noexcept { return m_top; }
    int Width() const noexcept { return m_width; }
    int Height() const noexcept { return m_height; }

    // A closed polygon (the last point joins the first); fewer than three points add nothing,
    // and so does a polygon with a coordinate that is infinite or not a number.
    void AddPolygon(std::span<const TPointF> points);
    // The cover of each pixel of the box, row by row.
    std::vector<std::uint8_t> Resolve() const;

private:
    void addEdge(TPointF from, TPointF to);
    void addSpan(int row, double x0, double x1, double from, double to, double direction);

    int m_left, m_top, m_width, m_height;
    // Per row, width + 2 cells: the signed area each edge leaves, summed along the row.
    std::vector<float> m_cells;
};
