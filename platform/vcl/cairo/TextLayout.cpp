#include "platform/vcl/cairo/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

bool isLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// Letters of 1252, for the break after a hyphen: "cotação-dia" breaks after the hyphen, "-5,00"
// and "a -b" keep theirs.
bool isLetter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
           (u >= 0xC0 && u != 0xD7 && u != 0xF7);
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
    // Each glyph's step is its advance and its kerning with the next, rounded to whole pixels
    // on its own, so that the glyphs sit on pixels as the hinted face draws them.
    m_pen.assign(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        double step = m_glyphs[i].advance;
        if (i + 1 < n) step += faces.Kerning(m_glyphs[i], m_glyphs[i + 1]);
        m_pen[i + 1] = m_pen[i] + static_cast<int>(std::lround(step));
    }

    std::size_t begin = 0;
    for (std::size_t i = 0; i <= n; ++i) {
        if (i < n && !isLineBreak(m_text[i])) continue;
        LayParagraph(begin, i, wrapWidth);
        if (i + 1 < n && m_text[i] == '\r' && m_text[i + 1] == '\n') ++i;
        begin = i + 1;
    }
    for (const Line& line : m_lines) m_width = std::max(m_width, line.width);
}

std::vector<AnsiString> TextLayout::LineTexts() const {
    std::vector<AnsiString> texts;
    for (const Line& line : m_lines)
        texts.push_back(
            m_text.substr(line.begin, WithoutSpaces(line.begin, line.end) - line.begin));
    return texts;
}

int TextLayout::Height() const {
    return static_cast<int>(m_lines.size()) * (m_faces.Ascent() + m_faces.Descent());
}

int TextLayout::WidthOf(std::size_t begin, std::size_t end) const {
    if (end <= begin) return 0;
    // The last glyph's kerning with the byte after the range is not the range's.
    return m_pen[end - 1] - m_pen[begin] + static_cast<int>(std::lround(m_glyphs[end - 1].advance));
}

std::size_t TextLayout::WithoutSpaces(std::size_t begin, std::size_t end) const {
    while (end > begin && isSpace(m_text[end - 1])) --end;
    return end;
}

bool TextLayout::BreaksBefore(std::size_t at) const {
    const char before = m_text[at - 1], after = m_text[at];
    if (isSpace(after)) return false;
    if (isSpace(before)) return true;
    return before == '-' && at >= 2 && isLetter(m_text[at - 2]) && isLetter(after);
}

void TextLayout::LayParagraph(std::size_t begin, std::size_t end, std::optional<int> wrapWidth) {
    if (!wrapWidth) {
        m_lines.push_back(Line{begin, end, WidthOf(begin, end)});
        return;
    }
    const int width = std::max(1, *wrapWidth);
    std::size_t start = begin;
    while (true) {
        const std::size_t inked = WithoutSpaces(start, end);
        if (WidthOf(start, inked) <= width) {
            m_lines.push_back(Line{start, end, WidthOf(start, inked)});
            return;
        }
        // The furthest break whose line fits; none when the first word alone is too wide.
        std::size_t cut = start;
        for (std::size_t at = start + 1; at < end; ++at) {
            if (!BreaksBefore(at)) continue;
            const std::size_t lineEnd = WithoutSpaces(start, at);
            if (lineEnd == start) continue;  // only the spaces that open the paragraph
            if (WidthOf(start, lineEnd) > width) break;
            cut = at;
        }
        if (cut == start) {
            // As many characters of the word as fit, one at the least.
            cut = start + 1;
            while (cut < inked && WidthOf(start, cut + 1) <= width) ++cut;
        }
        m_lines.push_back(Line{start, cut, WidthOf(start, WithoutSpaces(start, cut))});
        start = cut;
    }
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
            flush();
            runFace = glyph.face;
        }
        run.push_back(cairo_glyph_t{glyph.index, x + (m_pen[i] - m_pen[line.begin]), baseline});
    }
    flush();
    const auto bar = [&](FaceSet::Bar b) {
        cairo_rectangle(cr, x, baseline + b.top, line.width, b.height);
        cairo_fill(cr);
    };
    if (m_decoration.underline) bar(m_faces.Underline());
    if (m_decoration.strikeOut) bar(m_faces.StrikeOut());
}
