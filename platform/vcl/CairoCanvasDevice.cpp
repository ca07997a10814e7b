// The canvas device over cairo and pango. Sections: figures as cairo paths; text (the pango
// layout and the reach of the 1252 ink above and below a line); the device's calls.
#include "platform/vcl/CairoCanvasDevice.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <string>

#include "platform/vcl/FontSetup.h"
#include "platform/vcl/TFont.h"

namespace {

// Figures as cairo paths.

void setSourceColor(cairo_t* cr, TColor color) {
    // Cairo takes each channel from 0 to 1, so 255 becomes 1.0 and 51 becomes 0.2.
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                         GetBValue(color) / 255.0);
}

void addColorStop(cairo_pattern_t* pattern, double offset, TColor color) {
    cairo_pattern_add_color_stop_rgb(pattern, offset, GetRValue(color) / 255.0,
                                     GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

void roundRectPath(cairo_t* cr, double x1, double y1, double x2, double y2, double rx, double ry) {
    // A corner never takes more than half a side: a box 10 wide with rx 8 gets rx 5, and the two
    // top arcs meet in the middle.
    rx = std::min(rx, (x2 - x1) / 2);
    ry = std::min(ry, (y2 - y1) / 2);
    // This also catches an empty box, whose clamped radii are zero or less. Scaling by zero below
    // would put the context into an error state, after which it draws nothing more.
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
        return;
    }
    // Without a new sub-path the first arc would be joined by a line to whatever current point was
    // left.
    cairo_new_sub_path(cr);
    // Each corner is a quarter of a unit circle, drawn while the axes are scaled to rx and ry. The
    // scaling is undone straight away, so a later stroke keeps an even pen; the points already
    // added stay where they are, since the path is not part of what cairo_restore brings back.
    auto corner = [&](double cx, double cy, double from, double to) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, from, to);
        cairo_restore(cr);
    };
    // Angles grow clockwise on screen because y points down, so this runs from the top of the
    // corner to its right. The corners follow clockwise, and cairo_arc draws the straight sides
    // itself by joining each arc to the end of the one before.
    corner(x2 - rx, y1 + ry, -std::numbers::pi / 2, 0);
    corner(x2 - rx, y2 - ry, 0, std::numbers::pi / 2);
    corner(x1 + rx, y2 - ry, std::numbers::pi / 2, std::numbers::pi);
    corner(x1 + rx, y1 + ry, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double x1, double y1, double x2, double y2) {
    // A flat box would mean a scale of zero and a context in error. Called through figurePath the
    // path is then empty: a fill or stroke draws nothing, and a clip shuts out everything.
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
    // Cairo's path outlives cairo_save and cairo_restore, so a leftover would otherwise be drawn
    // together with this figure.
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

// Sets only what the style asks for and resets nothing: a solid style relies on no dash being set
// already. Callers therefore hold a Saved around it, so that dash, cap and join do not leak into
// the next stroke.
void setStroke(cairo_t* cr, const TStrokeStyle& stroke) {
    setSourceColor(cr, stroke.color);
    cairo_set_line_width(cr, stroke.width);
    // Dash lengths follow the pen: at width 2, psDash is 6 on and 2 off, psDot 2 on and 2 off.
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
    Saved(const Saved&) = delete;
    Saved& operator=(const Saved&) = delete;

private:
    cairo_t* m_cr;
};

// Text.

// The characters of code page 1252 whose ink reaches furthest above and below the line in a
// Latin face: the capitals with marks, the tall and deep punctuation, the descenders. Measuring
// these rather than all 218 printable characters costs a tenth (no glyph of a fallback face is
// loaded for it, and a fifth of the glyphs): a few milliseconds less per face at start-up.
const std::string& tallAndDeep1252() {
    // Converted on the first call and kept; the language makes the initialisation of a local
    // static happen once even when threads race for it.
    static const std::string text = AnsiToUtf8(
        "\xC0\xC1\xC2\xC3\xC4\xC5\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD1\xD2\xD3\xD4\xD5"
        "\xD6\xD9\xDA\xDB\xDC\xDD\x8A\x8E\x9F"      // capitals with marks
        "|\xA6()[]{}\xA7\xB6$\x83\x82\x84,;_"       // tall and deep punctuation
        "gjpqyQ\xE7\xC7\xB8\xB5\xFE\xFD\xFF\xBF");  // descenders
    return text;
}

// How far the ink of the 1252 characters reaches beyond a line's ascent and descent, in pango
// units. A face's own ascent may stop short of the marks over its capitals (the stand-in for
// Tahoma puts them 3 pixels above its line at 16 pixels): a line laid out from that ascent has its
// accents cut by any clip at its top. Measured once per face, size and rendering options.
struct InkReach {
    int ascent = 0;                       // from the baseline up to the highest ink
    int descent = 0;                      // from the baseline down to the lowest ink
    int lineAscent = 0, lineDescent = 0;  // the face's own line, for comparison
};

// Lays out two probes with the same font: a plain "x" for the face's own line, then the
// far-reaching characters for their ink. No width is set, so the second text stays on one line and
// one baseline serves for all of it.
InkReach measureReach(PangoContext* context, const PangoFontDescription* description) {
    PangoLayout* probe = pango_layout_new(context);
    pango_layout_set_font_description(probe, description);
    InkReach reach;
    pango_layout_set_text(probe, "x", 1);
    reach.lineAscent = pango_layout_get_baseline(probe);
    PangoRectangle logical;
    pango_layout_get_extents(probe, nullptr, &logical);
    reach.lineDescent = logical.height - reach.lineAscent;
    const std::string& all = tallAndDeep1252();
    pango_layout_set_text(probe, all.c_str(), static_cast<int>(all.size()));
    PangoRectangle ink;
    pango_layout_get_extents(probe, &ink, nullptr);
    // Asked again, because the baseline belongs to the text now in the probe and need not be that
    // of the "x".
    const int baseline = pango_layout_get_baseline(probe);
    // Ink is measured from the layout's top with y downwards, so marks above the line give a
    // negative ink.y: baseline 15 and ink.y -3 make an ascent of 18. The maximum keeps the reach
    // from falling below the face's own line, so the spacing that Layout derives from it is never
    // negative.
    reach.ascent = std::max(reach.lineAscent, baseline - ink.y);
    reach.descent = std::max(reach.lineDescent, ink.y + ink.height - baseline);
    g_object_unref(probe);
    return reach;
}

// The key joins the description, which holds family, size, weight and slant, with the hash of the
// font options, since hinting and antialiasing also move the ink. Entries are never dropped.
InkReach reachOf(PangoContext* context, const PangoFontDescription* description) {
    char* name = pango_font_description_to_string(description);
    std::string key = name;
    g_free(name);
    if (const cairo_font_options_t* options = pango_cairo_context_get_font_options(context))
        key += '/' + std::to_string(cairo_font_options_hash(options));
    static std::mutex mutex;
    static std::map<std::string, InkReach> cache;
    // Held during the measuring too, so two threads asking for a new face do not both measure it.
    // The result is returned by copy and needs no lock afterwards.
    std::lock_guard<std::mutex> lock(mutex);
    auto found = cache.find(key);
    if (found == cache.end()) found = cache.emplace(key, measureReach(context, description)).first;
    return found->second;
}

// Rounds up, so that part of a pixel of ink still gets a whole row: with PANGO_SCALE 1024, 1 gives
// 1, 1024 gives 1 and 1025 gives 2. Zero or less means the line has room enough.
int pixelsUp(int pangoUnits) {
    return pangoUnits <= 0 ? 0 : (pangoUnits + PANGO_SCALE - 1) / PANGO_SCALE;
}

// One text in one font, ready to measure and draw. Set the wrapping before calling size or show,
// since it decides the lines both work from.
class Layout {
public:
    // The comma operator runs EnsureFonts before pango creates the layout, and with it the font
    // map, which must already see the added faces.
    Layout(cairo_t* cr, const TFont& font, const AnsiString& text)
        : m_layout((vcl::detail::EnsureFonts(), pango_cairo_create_layout(cr))) {
        PangoFontDescription* description = pango_font_description_new();
        pango_font_description_set_family(description,
                                          AnsiToUtf8(font.Name(), TextPolicy::Replace).c_str());
        // An absolute size is in device units, not points: a Height of 16 is 16 pixels whatever
        // the resolution. Anything below 1 counts as 1.
        pango_font_description_set_absolute_size(description,
                                                 std::max(1, font.Height()) * PANGO_SCALE);
        pango_font_description_set_weight(
            description, font.Style().Contains(fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(
            description, font.Style().Contains(fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        // The layout keeps its own copy, which is why the description can be freed once the reach
        // has been looked up.
        pango_layout_set_font_description(m_layout, description);
        m_reach = reachOf(pango_layout_get_context(m_layout), description);
        pango_font_description_free(description);
        // Wrapped lines stand apart by what the ink needs beyond the face's own line.
        pango_layout_set_spacing(
            m_layout, m_reach.ascent - m_reach.lineAscent + m_reach.descent - m_reach.lineDescent);
        if (font.Style().Contains(fsUnderline) || font.Style().Contains(fsStrikeOut)) {
            // The attributes cover the whole text, which is their range unless one is set. The
            // list takes over each attribute, and the layout holds its own reference to the list,
            // so only ours is released here.
            PangoAttrList* attributes = pango_attr_list_new();
            if (font.Style().Contains(fsUnderline))
                pango_attr_list_insert(attributes,
                                       pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
            if (font.Style().Contains(fsStrikeOut))
                pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
            pango_layout_set_attributes(m_layout, attributes);
            pango_attr_list_unref(attributes);
        }
        const std::string utf8 = AnsiToUtf8(text, TextPolicy::Replace);
        pango_layout_set_text(m_layout, utf8.c_str(), static_cast<int>(utf8.size()));
    }
    ~Layout() { g_object_unref(m_layout); }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    PangoLayout* get() const { return m_layout; }
    void wrapAt(int width) {
        // Pango takes a negative width as "do not wrap"; the lower bound of 1 keeps wrapping on
        // for a rectangle with no width.
        pango_layout_set_width(m_layout, std::max(1, width) * PANGO_SCALE);
        // Breaks between words, and inside a word only when it is wider than the line.
        pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
    }
    // Aligns lines within the wrap width or, without one, within the longest line. A single
    // unwrapped line is not moved by it, so DrawTextInRect shifts such text itself.
    void align(TAlignment alignment) {
        pango_layout_set_alignment(m_layout, alignment == taCenter         ? PANGO_ALIGN_CENTER
                                             : alignment == taRightJustify ? PANGO_ALIGN_RIGHT
                                                                           : PANGO_ALIGN_LEFT);
    }
    // The text's box: its lines, and above and below them whatever the font's 1252 ink needs.
    void size(int& width, int& height) const {
        pango_layout_get_pixel_size(m_layout, &width, &height);
        height += top() + bottom();
    }
    // How far the lines are drawn below the top of the box.
    int top() const { return pixelsUp(m_reach.ascent - pango_layout_get_baseline(m_layout)); }
    // Draws with the box's top-left corner at the current point.
    void show(cairo_t* cr) const {
        // A relative move, so the caller must have set a current point with cairo_move_to.
        cairo_rel_move_to(cr, 0, top());
        pango_cairo_show_layout(cr, m_layout);
    }

private:
    int bottom() const {
        PangoLayoutIter* line = pango_layout_get_iter(m_layout);
        // Stops on the last line: the iterator stays there when there is no next one.
        while (pango_layout_iter_next_line(line)) {
        }
        int lastBaseline = pango_layout_iter_get_baseline(line);
        pango_layout_iter_free(line);
        PangoRectangle logical;
        pango_layout_get_extents(m_layout, nullptr, &logical);
        // The room already below the last baseline is taken off the reach: 5 pixels of reach over
        // 4 of room leave 1 to add.
        return pixelsUp(m_reach.descent - (logical.y + logical.height - lastBaseline));
    }

    PangoLayout* m_layout;
    InkReach m_reach;
};

}  // namespace

// The context is created from the surface, and members are initialised in the order of their
// declaration, so m_surface has to be declared before m_cr.
CairoCanvasDevice::CairoCanvasDevice(PixelBuffer& target)
    : m_surface(WrapPixels(target)), m_cr(cairo_create(m_surface.get())) {}

std::unique_ptr<TCanvasDevice> TCanvasDevice::Create(PixelBuffer& target) {
    return std::make_unique<CairoCanvasDevice>(target);
}

void CairoCanvasDevice::Save() {
    cairo_save(m_cr.get());
}

void CairoCanvasDevice::Restore() {
    cairo_restore(m_cr.get());
}

void CairoCanvasDevice::Translate(double dx, double dy) {
    cairo_translate(m_cr.get(), dx, dy);
}

// A clip only narrows the one in force; going back to a wider one takes a Save before and a
// Restore after.
void CairoCanvasDevice::Clip(const TFigure& figure) {
    figurePath(m_cr.get(), figure);
    cairo_clip(m_cr.get());
}

TRectF CairoCanvasDevice::ClipBounds() const {
    TRectF r;
    // The bounds are in the current coordinates: on an unclipped buffer, after Translate(10, 0),
    // left is -10.
    cairo_clip_extents(m_cr.get(), &r.left, &r.top, &r.right, &r.bottom);
    return r;
}

void CairoCanvasDevice::Fill(const TFigure& figure, TColor color) {
    cairo_t* cr = m_cr.get();
    Saved saved(cr);
    setSourceColor(cr, color);
    figurePath(cr, figure);
    // Filling also clears the path, which restoring the state would not do.
    cairo_fill(cr);
}

void CairoCanvasDevice::FillGradient(const TFigure& figure, const TLinearGradient& gradient) {
    cairo_t* cr = m_cr.get();
    Saved saved(cr);
    figurePath(cr, figure);
    // The end points share the figure's coordinates. Past either end cairo continues the end
    // colour, so a figure larger than the gradient is still filled throughout.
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
    // Paints everything inside the current clip, with no figure needed.
    cairo_paint(cr);
}

void CairoCanvasDevice::Stroke(const TFigure& figure, const TStrokeStyle& stroke) {
    cairo_t* cr = m_cr.get();
    Saved saved(cr);
    setStroke(cr, stroke);
    figurePath(cr, figure);
    // The pen is centred on the path: an edge at x 10 with width 1 covers 9.5 to 10.5.
    cairo_stroke(cr);
}

void CairoCanvasDevice::StrokeLines(std::span<const TPolyline> lines, const TStrokeStyle& stroke) {
    cairo_t* cr = m_cr.get();
    Saved saved(cr);
    setStroke(cr, stroke);
    cairo_new_path(cr);
    for (const TPolyline& line : lines) {
        // One point makes no line, and an empty list has no points[0] to read.
        if (line.points.size() < 2) continue;
        cairo_move_to(cr, line.points[0].x, line.points[0].y);
        for (std::size_t i = 1; i < line.points.size(); ++i)
            cairo_line_to(cr, line.points[i].x, line.points[i].y);
        // Closing joins the last point to the first with a proper corner, where an open line ends
        // in two caps.
        if (line.closed) cairo_close_path(cr);
    }
    cairo_stroke(cr);
}

TTextSize CairoCanvasDevice::MeasureText(const TFont& font, const AnsiString& text,
                                         std::optional<int> wrapWidth) {
    // The same Layout serves measuring and drawing, so the height returned includes the rows that
    // DrawText adds for accents.
    Layout layout(m_cr.get(), font, text);
    if (wrapWidth) layout.wrapAt(*wrapWidth);
    TTextSize size;
    layout.size(size.width, size.height);
    return size;
}

void CairoCanvasDevice::DrawText(const TFont& font, int x, int y, const AnsiString& text) {
    cairo_t* cr = m_cr.get();
    Layout layout(cr, font, text);
    Saved saved(cr);
    setSourceColor(cr, font.Color());
    // The point is the top-left corner of the box, not the baseline; show moves down from it.
    cairo_move_to(cr, x, y);
    layout.show(cr);
}

void CairoCanvasDevice::DrawTextInRect(const TFont& font, const TRect& rect, const AnsiString& text,
                                       TAlignment alignment, bool wordWrap,
                                       TTextLayout verticalLayout) {
    cairo_t* cr = m_cr.get();
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    Layout layout(cr, font, text);
    layout.align(alignment);
    int tw = 0, th = 0;
    double x = rect.left;
    if (wordWrap) {
        // The layout is now as wide as the rectangle and pango aligns each line inside it, so x
        // stays at the left edge.
        layout.wrapAt(width);
        layout.size(tw, th);
    } else {
        // Unwrapped text is placed by its own width: 40 wide in a rectangle from 0 to 100, it
        // starts at 30 centred or 60 to the right. Text 140 wide and centred starts at -20, and
        // the clip cuts both ends.
        layout.size(tw, th);
        if (alignment == taCenter)
            x = rect.left + (width - tw) / 2.0;
        else if (alignment == taRightJustify)
            x = rect.right - tw;
    }
    double y = rect.top;
    if (verticalLayout == tlCenter)
        y = rect.top + (height - th) / 2.0;
    else if (verticalLayout == tlBottom)
        y = rect.bottom - th;
    Saved saved(cr);
    cairo_rectangle(cr, rect.left, rect.top, width, height);
    cairo_clip(cr);
    setSourceColor(cr, font.Color());
    // Centring can give half pixels; rounding puts the box on whole ones, so 30.5 becomes 31.
    cairo_move_to(cr, std::round(x), std::round(y));
    layout.show(cr);
}

void CairoCanvasDevice::DrawImage(const PixelBuffer& image, const TRect& dest) {
    // Also keeps the divisions below from dividing by zero.
    if (image.Empty()) return;
    cairo_t* cr = m_cr.get();
    const CairoSurfacePtr source = WrapPixels(image);
    Saved saved(cr);
    const int w = dest.right - dest.left, h = dest.bottom - dest.top;
    if (w == image.Width() && h == image.Height()) {
        cairo_set_source_surface(cr, source.get(), dest.left, dest.top);
    } else {
        // Translate before scaling, or the offset would be scaled too: a 16-wide image drawn 32
        // wide at left 10 would land at 20.
        cairo_translate(cr, dest.left, dest.top);
        cairo_scale(cr, double(w) / image.Width(), double(h) / image.Height());
        cairo_set_source_surface(cr, source.get(), 0, 0);
    }
    // Outside the image the source is transparent, so nothing beyond dest is painted over.
    cairo_paint(cr);
}

void CairoCanvasDevice::Flush() {
    // Cairo may hold drawing back, so this has to run before the pixels are read or changed other
    // than through cairo.
    cairo_surface_flush(m_surface.get());
}
