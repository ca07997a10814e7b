#include "platform/vcl/TCanvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "platform/vcl/CairoShapes.h"
#include "platform/vcl/FontSetup.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/VclTexts.h"

using vcl::detail::EllipsePath;
using vcl::detail::RoundRectPath;
using vcl::detail::SetSourceColor;

namespace {

// A context for measuring text while no paint is under way; one per thread, never freed (it is
// tiny, and fonts may be measured during static destruction).
cairo_t* measuringContext() {
    thread_local cairo_t* cr = [] {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* c = cairo_create(surface);
        cairo_surface_destroy(surface);
        return c;
    }();
    return cr;
}

// The characters of code page 1252 whose ink reaches furthest above and below the line in a
// Latin face: the capitals with marks, the tall and deep punctuation, the descenders. Measuring
// these rather than all 218 printable characters costs a tenth (no glyph of a fallback face is
// loaded for it, and a fifth of the glyphs): a few milliseconds less per face at start-up.
const std::string& tallAndDeep1252() {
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
    const int baseline = pango_layout_get_baseline(probe);
    reach.ascent = std::max(reach.lineAscent, baseline - ink.y);
    reach.descent = std::max(reach.lineDescent, ink.y + ink.height - baseline);
    g_object_unref(probe);
    return reach;
}

InkReach reachOf(PangoContext* context, const PangoFontDescription* description) {
    char* name = pango_font_description_to_string(description);
    std::string key = name;
    g_free(name);
    if (const cairo_font_options_t* options = pango_cairo_context_get_font_options(context))
        key += '/' + std::to_string(cairo_font_options_hash(options));
    static std::mutex mutex;
    static std::map<std::string, InkReach> cache;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = cache.find(key);
    if (found == cache.end()) found = cache.emplace(key, measureReach(context, description)).first;
    return found->second;
}

int pixelsUp(int pangoUnits) {
    return pangoUnits <= 0 ? 0 : (pangoUnits + PANGO_SCALE - 1) / PANGO_SCALE;
}

class Layout {
public:
    Layout(cairo_t* cr, const TFont& font, const AnsiString& text)
        : m_layout((vcl::detail::EnsureFonts(), pango_cairo_create_layout(cr))) {
        PangoFontDescription* description = pango_font_description_new();
        pango_font_description_set_family(description,
                                          AnsiToUtf8(font.Name(), TextPolicy::Replace).c_str());
        pango_font_description_set_absolute_size(description,
                                                 std::max(1, font.Height()) * PANGO_SCALE);
        pango_font_description_set_weight(
            description, font.Style().Contains(fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(
            description, font.Style().Contains(fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_layout_set_font_description(m_layout, description);
        m_reach = reachOf(pango_layout_get_context(m_layout), description);
        pango_font_description_free(description);
        // Wrapped lines stand apart by what the ink needs beyond the face's own line.
        pango_layout_set_spacing(
            m_layout, m_reach.ascent - m_reach.lineAscent + m_reach.descent - m_reach.lineDescent);
        if (font.Style().Contains(fsUnderline) || font.Style().Contains(fsStrikeOut)) {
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
        pango_layout_set_width(m_layout, std::max(1, width) * PANGO_SCALE);
        pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
    }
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
        cairo_rel_move_to(cr, 0, top());
        pango_cairo_show_layout(cr, m_layout);
    }

private:
    int bottom() const {
        PangoLayoutIter* line = pango_layout_get_iter(m_layout);
        while (pango_layout_iter_next_line(line)) {
        }
        int lastBaseline = pango_layout_iter_get_baseline(line);
        pango_layout_iter_free(line);
        PangoRectangle logical;
        pango_layout_get_extents(m_layout, nullptr, &logical);
        return pixelsUp(m_reach.descent - (logical.y + logical.height - lastBaseline));
    }

    PangoLayout* m_layout;
    InkReach m_reach;
};

}  // namespace

void TCanvas::FillRect(const TRect& rect) {
    if (!m_cr || m_brush.Style() == bsClear) return;
    cairo_save(m_cr);
    SetSourceColor(m_cr, m_brush.Color());
    cairo_rectangle(m_cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void TCanvas::FrameRect(const TRect& rect) {
    if (!m_cr || rect.right <= rect.left || rect.bottom <= rect.top) return;
    cairo_save(m_cr);
    SetSourceColor(m_cr, m_brush.Color());
    cairo_set_line_width(m_cr, 1);
    cairo_rectangle(m_cr, rect.left + 0.5, rect.top + 0.5, rect.right - rect.left - 1,
                    rect.bottom - rect.top - 1);
    cairo_stroke(m_cr);
    cairo_restore(m_cr);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    RoundRect(x1, y1, x2, y2, 0, 0);
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int w, int h) {
    if (!m_cr || x2 <= x1 || y2 <= y1) return;
    cairo_save(m_cr);
    const bool pen = m_pen.Style() != psClear;
    const double pw = pen ? m_pen.Width() : 0;
    if (m_brush.Style() != bsClear) {
        SetSourceColor(m_cr, m_brush.Color());
        RoundRectPath(m_cr, x1, y1, x2, y2, w / 2.0, h / 2.0);
        cairo_fill(m_cr);
    }
    if (pen) {
        // The pen lies inside the figure: its outer edge is the figure's edge.
        SetSourceColor(m_cr, m_pen.Color());
        cairo_set_line_width(m_cr, pw);
        if (m_pen.Style() == psDash) {
            const double dash[] = {3 * pw, pw};
            cairo_set_dash(m_cr, dash, 2, 0);
        } else if (m_pen.Style() == psDot) {
            const double dash[] = {pw, pw};
            cairo_set_dash(m_cr, dash, 2, 0);
        }
        RoundRectPath(m_cr, x1 + pw / 2, y1 + pw / 2, x2 - pw / 2, y2 - pw / 2,
                      std::max(0.0, (w - pw) / 2.0), std::max(0.0, (h - pw) / 2.0));
        cairo_stroke(m_cr);
    }
    cairo_restore(m_cr);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (!m_cr || x2 <= x1 || y2 <= y1) return;
    cairo_save(m_cr);
    if (m_brush.Style() != bsClear) {
        SetSourceColor(m_cr, m_brush.Color());
        EllipsePath(m_cr, x1, y1, x2, y2);
        cairo_fill(m_cr);
    }
    if (m_pen.Style() != psClear) {
        const double pw = m_pen.Width();
        SetSourceColor(m_cr, m_pen.Color());
        cairo_set_line_width(m_cr, pw);
        EllipsePath(m_cr, x1 + pw / 2, y1 + pw / 2, x2 - pw / 2, y2 - pw / 2);
        cairo_stroke(m_cr);
    }
    cairo_restore(m_cr);
}

void TCanvas::MoveTo(int x, int y) {
    m_penPos = TRect{x, y, x, y};
}

void TCanvas::LineTo(int x, int y) {
    if (m_cr && m_pen.Style() != psClear) {
        cairo_save(m_cr);
        SetSourceColor(m_cr, m_pen.Color());
        const double pw = m_pen.Width();
        cairo_set_line_width(m_cr, pw);
        // Centre the line on the pixels it names, so one-pixel lines stay sharp.
        const double off = std::fmod(pw, 2.0) == 1.0 ? 0.5 : 0.0;
        cairo_move_to(m_cr, m_penPos.left + off, m_penPos.top + off);
        cairo_line_to(m_cr, x + off, y + off);
        cairo_stroke(m_cr);
        cairo_restore(m_cr);
    }
    m_penPos = TRect{x, y, x, y};
}

void TCanvas::TextOut(int x, int y, const AnsiString& text) {
    if (!m_cr || text.empty()) return;
    Layout layout(m_cr, m_font, text);
    cairo_save(m_cr);
    SetSourceColor(m_cr, m_font.Color());
    cairo_move_to(m_cr, x, y);
    layout.show(m_cr);
    cairo_restore(m_cr);
}

void TCanvas::TextRect(const TRect& rect, const AnsiString& text, TAlignment alignment,
                       bool wordWrap, TTextLayout verticalLayout) {
    if (!m_cr || text.empty() || rect.right <= rect.left || rect.bottom <= rect.top) return;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    Layout layout(m_cr, m_font, text);
    layout.align(alignment);
    int tw = 0, th = 0;
    double x = rect.left;
    if (wordWrap) {
        layout.wrapAt(width);
        layout.size(tw, th);
    } else {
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
    cairo_save(m_cr);
    cairo_rectangle(m_cr, rect.left, rect.top, width, height);
    cairo_clip(m_cr);
    SetSourceColor(m_cr, m_font.Color());
    cairo_move_to(m_cr, std::round(x), std::round(y));
    layout.show(m_cr);
    cairo_restore(m_cr);
}

int TCanvas::TextWidth(const AnsiString& text) {
    Layout layout(m_cr ? m_cr : measuringContext(), m_font, text);
    int w = 0, h = 0;
    layout.size(w, h);
    return text.empty() ? 0 : w;
}

int TCanvas::TextHeight(const AnsiString& text) {
    Layout layout(m_cr ? m_cr : measuringContext(), m_font, text.empty() ? AnsiString("Ag") : text);
    int w = 0, h = 0;
    layout.size(w, h);
    return h;
}

int TCanvas::TextHeightWrapped(const AnsiString& text, int width) {
    Layout layout(m_cr ? m_cr : measuringContext(), m_font, text.empty() ? AnsiString("Ag") : text);
    layout.wrapAt(width);
    int w = 0, h = 0;
    layout.size(w, h);
    return h;
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
    if (!m_cr || bitmap.Empty()) return;
    cairo_save(m_cr);
    cairo_set_source_surface(m_cr, bitmap.Surface(), x, y);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
}

void TCanvas::StretchDraw(const TRect& rect, const TBitmap& bitmap) {
    if (!m_cr || bitmap.Empty() || rect.right <= rect.left || rect.bottom <= rect.top) return;
    cairo_save(m_cr);
    cairo_translate(m_cr, rect.left, rect.top);
    cairo_scale(m_cr, double(rect.right - rect.left) / bitmap.Width(),
                double(rect.bottom - rect.top) / bitmap.Height());
    cairo_set_source_surface(m_cr, bitmap.Surface(), 0, 0);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
}

void TCanvas::SaveClip(const TRect& rect) {
    if (!m_cr) return;
    cairo_save(m_cr);
    cairo_rectangle(m_cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    cairo_clip(m_cr);
}

void TCanvas::RestoreClip() {
    if (m_cr) cairo_restore(m_cr);
}
