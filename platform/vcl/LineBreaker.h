#pragma once
// The lines of a 1252 text as the original platform's word-wrapping text output breaks them, the
// same on every system: each canvas device calls it with its own measuring function, so that the
// same faces give the same lines.
//
// The rules are those of GDI's DrawText with DT_WORDBREAK (and without DT_EDITCONTROL), from its
// documentation ("lines are automatically broken between words if a word would extend past the
// edge of the rectangle; a carriage return-line feed sequence also breaks the line"), and where
// that says nothing, from what DrawTextW does under wine (observed, as noted):
// - CR LF ends a line. So do a lone CR, a lone LF and LF CR (observed). A break that ends the
//   text opens no line of its own (observed): "um\r\n" is one line, "um\r\n\r\n" two.
// - With a width, lines break between words when the next word would pass the width; a word is
//   what lies between spaces. A hyphen between letters also ends a word ("dólar-peso" breaks
//   after the hyphen); one before a digit does not ("ab-5,00") (observed).
// - The spaces where a line breaks, and those that end a wrapped text, hang past its end: they
//   count in no line's width and never start a line. Without a width a line keeps its spaces.
//   (Under wine DrawTextW opens a line of its own for spaces at the end of a text that do not fit;
//   we keep them hanging, as the documented rule reads.)
// - A word wider than the line is not broken: it stands whole on a line of its own, and whatever
//   passes the width is clipped. Only DT_EDITCONTROL breaks inside words.
// - The spaces that open a line after a line break are kept: they are not at a wrap.
// - An empty text is one empty line.
//
// A tab breaks and measures as a space; every other control character is the caller's to
// measure (both devices give it no width).
//
// Example: with a measure of one per character and a width of 10, "cotação do dia" gives
// "cotação do" and "dia"; "cotaçãododia" stays one line 12 wide.
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class LineBreaker {
public:
    // One line: the bytes drawn (the spaces that hang at its end left out) and their width.
    struct Line {
        std::size_t begin = 0, end = 0;
        int width = 0;
    };
    // The width of the bytes [begin, end) of the text, drawn as one run: the sum of the
    // characters' advances (no kerning, no ligatures).
    using Measure = std::function<int(std::size_t begin, std::size_t end)>;

    // Without a width, lines end only at line breaks. A width below 1 counts as 1.
    static std::vector<Line> Break(std::string_view text, std::optional<int> width,
                                   const Measure& measure);
};
