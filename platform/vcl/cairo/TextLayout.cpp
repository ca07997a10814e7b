/*
 * Places a text one glyph per byte and draws it line by line. The constructor finds the glyphs,
 * then the pen positions, then the lines; the order matters, since line breaking measures through
 * the pen table. Later calls only read these results, but still ask the face set for its metrics,
 * so it must outlive the layout.
 */
#include "platform/vcl/cairo/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

TextLayout::TextLayout(FaceSet& faces, const AnsiString& text, std::optional<int> wrapWidth,
                       Decoration decoration)
    : m_faces(faces), m_text(text), m_decoration(decoration) {
    const std::size_t n = m_text.size();
    m_glyphs.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(m_text[i]);
        // Controls and the soft hyphen take no room; a tab is a space.
        if (c != '\t' && (c < 0x20 || c == 0x7F || c == 0xAD)) continue;
        m_glyphs[i] = faces.GlyphOf(c == '\t' ? ' ' : c);
    }
    // Each glyph's advance is rounded to whole pixels on its own, so that the glyphs sit on
    // pixels as the hinted face draws them, and a run's width is the sum of its glyphs'.
    m_pen.assign(n + 1, 0);
    // Two advances of 6.4 give pens 0, 6, 12, where rounding their sum would give 13. The extra
    // last entry lets a range end at the text's end.
    for (std::size_t i = 0; i < n; ++i)
        m_pen[i + 1] = m_pen[i] + static_cast<int>(std::lround(m_glyphs[i].advance));

    m_lines = LineBreaker::Break(m_text, wrapWidth, [this](std::size_t begin, std::size_t end) {
        return WidthOf(begin, end);
    });
    for (const Line& line : m_lines) m_width = std::max(m_width, line.width);
}

std::vector<AnsiString> TextLayout::LineTexts() const {
    std::vector<AnsiString> texts;
    for (const Line& line : m_lines)
        texts.push_back(m_text.substr(line.begin, line.end - line.begin));
    return texts;
}

int TextLayout::Height() const {
    return static_cast<int>(m_lines.size()) * (m_faces.Ascent() + m_faces.Descent());
}

int TextLayout::WidthOf(std::size_t begin, std::size_t end) const {
    return end > begin ? m_pen[end] - m_pen[begin] : 0;
}

void TextLayout::Draw(cairo_t* cr, double x, double y, double width, TAlignment alignment) const {
    const int pitch = m_faces.Ascent() + m_faces.Descent();
    double baseline = y + m_faces.Ascent();
    for (const Line& line : m_lines) {
        double left = x;
        if (alignment == taCenter)
            left += (width - line.width) / 2;
        else if (alignment == taRightJustify)
            left += width - line.width;
        DrawLine(cr, line, left, baseline);
        baseline += pitch;
    }
}

void TextLayout::DrawLine(cairo_t* cr, const Line& line, double x, double baseline) const {
    std::vector<cairo_glyph_t> run;
    cairo_scaled_font_t* runFace = nullptr;
    // One cairo_show_glyphs call draws with one font, so glyphs gather here until the face
    // changes.
    const auto flush = [&] {
        if (run.empty()) return;
        cairo_set_scaled_font(cr, runFace);
        cairo_show_glyphs(cr, run.data(), static_cast<int>(run.size()));
        run.clear();
    };
    for (std::size_t i = line.begin; i < line.end; ++i) {
        const FaceSet::Glyph& glyph = m_glyphs[i];
        if (!glyph.face || isSpace(m_text[i])) continue;
        if (glyph.face != runFace) {
            // Must come before runFace changes, or the gathered glyphs would be drawn in the wrong
            // face.
            flush();
            runFace = glyph.face;
        }
        // Placed from the pen table, not from the glyph before, so skipped spaces still keep their
        // room.
        run.push_back(cairo_glyph_t{glyph.index, x + (m_pen[i] - m_pen[line.begin]), baseline});
    }
    flush();
    // One rectangle over the line's width, unbroken across spaces and face changes.
    const auto bar = [&](FaceSet::Bar b) {
        cairo_rectangle(cr, x, baseline + b.top, line.width, b.height);
        cairo_fill(cr);
    };
    if (m_decoration.underline) bar(m_faces.Underline());
    if (m_decoration.strikeOut) bar(m_faces.StrikeOut());
}
