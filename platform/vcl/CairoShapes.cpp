/*
 * Turns colours and box shapes into cairo calls. The colour functions set a source or add a
 * gradient stop, while the path functions only append to the current path, leaving the caller to
 * clear it first and to fill, stroke or clip afterwards.
 */
#include "platform/vcl/CairoShapes.h"

#include <algorithm>
#include <numbers>

namespace vcl::detail {

void SetSourceColor(cairo_t* cr, TColor color) {
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                         GetBValue(color) / 255.0);
}

void AddColorStop(cairo_pattern_t* pattern, double offset, TColor color) {
    cairo_pattern_add_color_stop_rgb(pattern, offset, GetRValue(color) / 255.0,
                                     GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

void RoundRectPath(cairo_t* cr, double x1, double y1, double x2, double y2, double rx, double ry) {
    rx = std::min(rx, (x2 - x1) / 2);
    ry = std::min(ry, (y2 - y1) / 2);
    // Also catches a box of no width or height, whose capped radius is zero and could not be used
    // as a scale.
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
        return;
    }
    cairo_new_sub_path(cr);
    // Only the matrix is undone by the restore; the arc stays in the path.
    auto corner = [&](double cx, double cy, double from, double to) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, from, to);
        cairo_restore(cr);
    };
    corner(x2 - rx, y1 + ry, -std::numbers::pi / 2, 0);
    corner(x2 - rx, y2 - ry, 0, std::numbers::pi / 2);
    corner(x1 + rx, y2 - ry, std::numbers::pi / 2, std::numbers::pi);
    corner(x1 + rx, y1 + ry, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, double x1, double y1, double x2, double y2) {
    // Guards the scale below, which must not be zero.
    if (x2 <= x1 || y2 <= y1) return;
    cairo_save(cr);
    cairo_translate(cr, (x1 + x2) / 2, (y1 + y2) / 2);
    cairo_scale(cr, (x2 - x1) / 2, (y2 - y1) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
}

}  // namespace vcl::detail
