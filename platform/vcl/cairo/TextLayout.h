#pragma once
// Internal to the UI library's Linux build: a 1252 text laid out in lines of one font's faces.
// The texts are Latin only (no shaping, no right-to-left runs): each character is one glyph,
// advanced by its face's advance in whole pixels (FaceSet: the outline's hinted advance), with
// no kerning and no ligatures, as the original platform's text output places them.
//
// Lines break as LineBreaker says, the same rules the Windows device follows. Each line is the
// set's pitch high (its ascent and descent, which hold every 1252 mark), so the box of n lines
// is n pitches high and as wide as its widest line.
#include <cairo.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/vcl/LineBreaker.h"
#include "platform/vcl/VclTypes.h"
#include "platform/vcl/cairo/FaceSet.h"

class TextLayout {
public:
    struct Decoration {
        bool underline = false, strikeOut = false;
    };

    TextLayout(FaceSet& faces, const AnsiString& text, std::optional<int> wrapWidth,
               Decoration decoration);

    int Width() const { return m_width; }
    int Height() const;
    std::size_t LineCount() const { return m_lines.size(); }
    // Each line's text as broken, without the spaces that hang at its end.
    std::vector<AnsiString> LineTexts() const;

    // Draws in the current source with the box's top-left corner at (x, y), each line aligned
    // within `width` (the box's own width, or the wrapping width).
    void Draw(cairo_t* cr, double x, double y, double width, TAlignment alignment) const;

private:
    using Line = LineBreaker::Line;

    int WidthOf(std::size_t begin, std::size_t end) const;
    void DrawLine(cairo_t* cr, const Line& line, double x, double baseline) const;

    FaceSet& m_faces;
    AnsiString m_text;
    Decoration m_decoration;
    std::vector<FaceSet::Glyph> m_glyphs;  // one per byte; a line break's has no face
    std::vector<int> m_pen;                // before each byte, from the text's start
    std::vector<Line> m_lines;
    int m_width = 0;
};
