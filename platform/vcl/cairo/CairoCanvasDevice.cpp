// The canvas device over cairo: figures as cairo paths, text laid out by TextLayout in the faces
// of FaceSet; then the device's calls.
#include "platform/vcl/cairo/CairoCanvasDevice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/vcl/TFont.h"
#include "platform/vcl/cairo/FaceSet.h"
#include "platform/vcl/cairo/TextLayout.h"

namespace {

// Figures as cairo paths.

void setSourceColor(cairo_t* cr, TColor color) {
    // Channels run from 0 to 255 and cairo wants 0 to 1, so 51 becomes 0.2; the divisor is a
    // double because an integer division would leave only 0 and 1.
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                         GetBValue(color) / 255.0);
}

void addColorStop(cairo_pattern_t* pattern, double offset, TColor color) {
    cairo_pattern_add_color_stop_rgb(pattern, offset, GetRValue(color) / 255.0,
                                     GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

// Each radius is cut to half its side, so that opposite corners at most meet: a box 10 wide with
// rx 8 gets rx 5.
void roundRectPath(cairo_t* cr, double x1, double y1, double x2, double y2, double rx, double ry) {
    rx = std::min(rx, (x2 - x1) / 2);
    ry = std::min(ry, (y2 - y1) / 2);
    // A scale by zero would put the context into its error state, after which it draws nothing
    // more; a box without extent or a zero radius therefore becomes a plain rectangle.
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
        return;
    }
    cairo_new_sub_path(cr);
    // A quarter of the unit circle, scaled to the radii. The path is not part of what
    // cairo_restore brings back, so the arc stays while the scale goes, and a later stroke keeps
    // an even pen width.
    auto corner = [&](double cx, double cy, double from, double to) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, from, to);
        cairo_restore(cr);
    };
    // With y down the angles run clockwise from the right, so -pi/2 is the top. The corners must
    // follow one another in this order, because cairo_arc draws the straight sides itself by
    // joining each arc to the point before it.
    corner(x2 - rx, y1 + ry, -std::numbers::pi / 2, 0);
    corner(x2 - rx, y2 - ry, 0, std::numbers::pi / 2);
    corner(x1 + rx, y2 - ry, std::numbers::pi / 2, std::numbers::pi);
    corner(x1 + rx, y1 + ry, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double x1, double y1, double x2, double y2) {
    // An empty box adds nothing to the path and avoids a scale by zero. Used as a clip, such an
    // ellipse shuts out all drawing.
    if (x2 <= x1 || y2 <= y1) return;
    cairo_save(cr);
    cairo_translate(cr, (x1 + x2) / 2, (y1 + y2) / 2);
    cairo_scale(cr, (x2 - x1) / 2, (y2 - y1) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
}

// The figure as the current path, replacing whatever path there was.
void figurePath(cairo_t* cr, const TFigure& figure) {
    const TRectF& b = figure.box;
    cairo_new_path(cr);
    switch (figure.kind) {
        case TFigure::Kind::Rectangle:
            cairo_rectangle(cr, b.left, b.top, b.right - b.left, b.bottom - b.top);
            return;
        case TFigure::Kind::RoundRect:
            roundRectPath(cr, b.left, b.top, b.right, b.bottom, figure.rx, figure.ry);
            return;
        case TFigure::Kind::Ellipse:
            ellipsePath(cr, b.left, b.top, b.right, b.bottom);
            return;
    }
}

// Dash, cap and join stay set on the context, so callers hold a Saved around this. Dash lengths
// follow the pen: at width 2, psDash draws 6 and skips 2, psDot draws 2 and skips 2. Any other
// style leaves the dash as it is.
void setStroke(cairo_t* cr, const TStrokeStyle& stroke) {
    setSourceColor(cr, stroke.color);
    cairo_set_line_width(cr, stroke.width);
    if (stroke.style == psDash) {
        const double dash[] = {3 * stroke.width, stroke.width};
        cairo_set_dash(cr, dash, 2, 0);
    } else if (stroke.style == psDot) {
        const double dash[] = {stroke.width, stroke.width};
        cairo_set_dash(cr, dash, 2, 0);
    }
    if (stroke.round) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    }
}

// cairo_save/cairo_restore around one call, also when it throws.
class Saved {
public:
    explicit Saved(cairo_t* cr) : m_cr(cr) { cairo_save(cr); }
    ~Saved() { cairo_restore(m_cr); }
    // A copy would restore twice for one save and so undo a state that the caller had set by Save.
    Saved(const Saved&) = delete;
    Saved& operator=(const Saved&) = delete;

private:
    cairo_t* m_cr;
};

TextLayout::Decoration decorationOf(const TFont& font) {
    return {font.Style().Contains(fsUnderline), font.Style().Contains(fsStrikeOut)};
}

}  // namespace

// The surface lies over the target's own pixels, so the target must outlive the device. The
// context is made from the surface, which the class therefore declares first.
CairoCanvasDevice::CairoCanvasDevice(PixelBuffer& target)
    : m_surface(WrapPixels(target)), m_cr(cairo_create(m_surface.get())) {}

std::unique_ptr<TCanvasDevice> TCanvasDevice::Create(PixelBuffer& target) {
    return std::make_unique<CairoCanvasDevice>(target);
}

// Keeps the translation and the clip on cairo's stack. Each call needs its Restore; a Restore
// without a Save puts the context into its error state.
void CairoCanvasDevice::Save() {
    cairo_save(m_cr.get());
}

void CairoCanvasDevice::Restore() {
    cairo_restore(m_cr.get());
}

void CairoCanvasDevice::Translate(double dx, double dy) {
    cairo_translate(m_cr.get(), dx, dy);
}

void CairoCanvasDevice::Clip(const TFigure& figure) {
    // No Saved here, since the clip has to last. It is intersected with the clip already set, so
    // only Restore can widen it again.
    figurePath(m_cr.get(), figure);
    cairo_clip(m_cr.get());
}

TRectF CairoCanvasDevice::ClipBounds() const {
    TRectF r;
    // The extents come back in the translated coordinates: after Translate(10, 0), a clip over
    // surface columns 10 to 50 reads as 0 to 40.
    cairo_clip_extents(m_cr.get(), &r.left, &r.top, &r.right, &r.bottom);
    return r;
}

void CairoCanvasDevice::Fill(const TFigure& figure, TColor color) {
    cairo_t* cr = m_cr.get();
    Saved saved(cr);
    setSourceColor(cr, color);
    figurePath(cr, figure);
    cairo_fill(cr);
}

void CairoCanvasDevice::FillGradient(const TFigure& figure, const TLinearGradient& gradient) {
    cairo_t* cr = m_cr.get();
    Saved saved(cr);
    figurePath(cr, figure);
    // The gradient's ends are in the same coordinates as the figure, not relative to its box;
    // beyond them the end colours carry on. The context takes its own reference to the pattern.
    CairoPatternPtr pattern(cairo_pattern_create_linear(gradient.from.x, gradient.from.y,
                                                        gradient.to.x, gradient.to.y));
    addColorStop(pattern.get(), 0, gradient.fromColor);
    addColorStop(pattern.get(), 1, gradient.toColor);
    cairo_set_source(cr, pattern.get());
    cairo_fill(cr);
}

void CairoCanvasDevice::FillClip(TColor color) {
    cairo_t* cr = m_cr.get();
    Saved saved(cr);
    setSourceColor(cr, color);
    // Paints all that the clip lets through, or the whole surface when no clip is set.
    cairo_paint(cr);
}

// The pen is centred on the outline: a width of 2 on an edge at 10 covers 9 to 11, half of it
// outside the box.
void CairoCanvasDevice::Stroke(const TFigure& figure, const TStrokeStyle& stroke) {
    cairo_t* cr = m_cr.get();
    Saved saved(cr);
    setStroke(cr, stroke);
    figurePath(cr, figure);
    cairo_stroke(cr);
}

void CairoCanvasDevice::StrokeLines(std::span<const TPolyline> lines, const TStrokeStyle& stroke) {
    cairo_t* cr = m_cr.get();
    Saved saved(cr);
    setStroke(cr, stroke);
    cairo_new_path(cr);
    for (const TPolyline& line : lines) {
        // Skips single points, and empty lines too, whose points[0] does not exist.
        if (line.points.size() < 2) continue;
        cairo_move_to(cr, line.points[0].x, line.points[0].y);
        for (std::size_t i = 1; i < line.points.size(); ++i)
            cairo_line_to(cr, line.points[i].x, line.points[i].y);
        // Closing gives the first and last points a join; an open line gets a cap at each end.
        if (line.closed) cairo_close_path(cr);
    }
    cairo_stroke(cr);
}

TTextSize CairoCanvasDevice::MeasureText(const TFont& font, const AnsiString& text,
                                         std::optional<int> wrapWidth) {
    // Laid out just as the drawing calls do it, so without a wrap width the size is that of the
    // text DrawText draws.
    const TextLayout layout(FaceSet::Of(font), text, wrapWidth, decorationOf(font));
    return TTextSize{layout.Width(), layout.Height()};
}

void CairoCanvasDevice::DrawText(const TFont& font, int x, int y, const AnsiString& text) {
    cairo_t* cr = m_cr.get();
    const TextLayout layout(FaceSet::Of(font), text, std::nullopt, decorationOf(font));
    Saved saved(cr);
    setSourceColor(cr, font.Color());
    layout.Draw(cr, x, y, layout.Width(), taLeftJustify);
}

void CairoCanvasDevice::DrawTextInRect(const TFont& font, const TRect& rect, const AnsiString& text,
                                       TAlignment alignment, bool wordWrap,
                                       TTextLayout verticalLayout) {
    cairo_t* cr = m_cr.get();
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const TextLayout layout(FaceSet::Of(font), text,
                            wordWrap ? std::optional<int>(width) : std::nullopt,
                            decorationOf(font));
    // Wrapped lines are aligned within the rectangle's width; a text that is not wrapped is a
    // box of its own width, placed in the rectangle by the alignment.
    double x = rect.left;
    double lineWidth = width;
    // In a rectangle from 10 to 110, a text 40 wide starts at 40 when centred and at 70 when
    // right-aligned. One that is 140 wide starts at -10 when centred, and the clip below cuts both
    // ends.
    if (!wordWrap) {
        lineWidth = layout.Width();
        if (alignment == taCenter)
            x = rect.left + (width - layout.Width()) / 2.0;
        else if (alignment == taRightJustify)
            x = rect.right - layout.Width();
    }
    double y = rect.top;
    if (verticalLayout == tlCenter)
        y = rect.top + (height - layout.Height()) / 2.0;
    else if (verticalLayout == tlBottom)
        y = rect.bottom - layout.Height();
    Saved saved(cr);
    cairo_rectangle(cr, rect.left, rect.top, width, height);
    cairo_clip(cr);
    setSourceColor(cr, font.Color());
    // Halves left by centring are rounded away from zero, so 2.5 becomes 3 and the text starts on
    // a whole coordinate.
    layout.Draw(cr, std::round(x), std::round(y), lineWidth, alignment);
}

void CairoCanvasDevice::DrawImage(const PixelBuffer& image, const TRect& dest) {
    // An empty image has no size to divide by in the scaling below.
    if (image.Empty()) return;
    cairo_t* cr = m_cr.get();
    // Declared before Saved, so the context lets go of this surface before the pointer does.
    const CairoSurfacePtr source = WrapPixels(image);
    Saved saved(cr);
    const int w = dest.right - dest.left, h = dest.bottom - dest.top;
    if (w == image.Width() && h == image.Height()) {
        cairo_set_source_surface(cr, source.get(), dest.left, dest.top);
    } else {
        // The move comes before the scale, or dest.left and dest.top would be scaled as well. A 10
        // by 10 image in a 20 by 30 rectangle is scaled by 2 and 3.
        cairo_translate(cr, dest.left, dest.top);
        cairo_scale(cr, double(w) / image.Width(), double(h) / image.Height());
        cairo_set_source_surface(cr, source.get(), 0, 0);
    }
    cairo_paint(cr);
}

void CairoCanvasDevice::Flush() {
    // Completes cairo's pending drawing; needed before the target's pixels are read or written
    // directly.
    cairo_surface_flush(m_surface.get());
}
