#include "platform/vcl/LineBreaker.h"

#include <algorithm>

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

bool isLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// Letters of 1252, for the break after a hyphen.
bool isLetter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == 0x8A || u == 0x8C ||
           u == 0x8E || u == 0x9A || u == 0x9C || u == 0x9E || u == 0x9F ||
           (u >= 0xC0 && u != 0xD7 && u != 0xF7);
}

class Paragraph {
public:
    Paragraph(std::string_view text, const LineBreaker::Measure& measure)
        : m_text(text), m_measure(measure) {}

    // The line as it stands, its spaces at the end included: there is no break for them to
    // hang at.
    LineBreaker::Line Whole(std::size_t begin, std::size_t end) const { return line(begin, end); }

    void Wrap(std::size_t begin, std::size_t end, int width,
              std::vector<LineBreaker::Line>& lines) const {
        std::size_t start = begin;
        while (true) {
            const LineBreaker::Line rest = line(start, withoutSpaces(start, end));
            if (rest.width <= width) {
                lines.push_back(rest);
                return;
            }
            // The furthest break whose line fits; else the first, past a word too wide.
            std::size_t cut = start;
            for (std::size_t at = start + 1; at < end; ++at) {
                if (!breaksBefore(at)) continue;
                const std::size_t lineEnd = withoutSpaces(start, at);
                if (lineEnd == start) continue;  // only the spaces that open the paragraph
                if (cut != start && m_measure(start, lineEnd) > width) break;
                cut = at;
                if (m_measure(start, lineEnd) > width) break;
            }
            if (cut == start) {  // one word, too wide, and nothing after it
                lines.push_back(rest);
                return;
            }
            lines.push_back(line(start, withoutSpaces(start, cut)));
            start = cut;
        }
    }

private:
    LineBreaker::Line line(std::size_t begin, std::size_t end) const {
        return LineBreaker::Line{begin, end, end > begin ? m_measure(begin, end) : 0};
    }

    std::size_t withoutSpaces(std::size_t begin, std::size_t end) const {
        while (end > begin && isSpace(m_text[end - 1])) --end;
        return end;
    }

    bool breaksBefore(std::size_t at) const {
        const char before = m_text[at - 1], after = m_text[at];
        if (isSpace(after)) return false;
        if (isSpace(before)) return true;
        return before == '-' && at >= 2 && isLetter(m_text[at - 2]) && isLetter(after);
    }

    std::string_view m_text;
    const LineBreaker::Measure& m_measure;
};

}  // namespace

std::vector<LineBreaker::Line> LineBreaker::Break(std::string_view text, std::optional<int> width,
                                                  const Measure& measure) {
    const Paragraph paragraph(text, measure);
    std::vector<Line> lines;
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text[i])) continue;
        if (i == text.size() && begin == text.size() && begin > 0 && isLineBreak(text[begin - 1]))
            break;  // a break that ends the text opens no line
        if (width)
            paragraph.Wrap(begin, i, std::max(1, *width), lines);
        else
            lines.push_back(paragraph.Whole(begin, i));
        // CR LF and LF CR are one break.
        if (i + 1 < text.size() && isLineBreak(text[i + 1]) && text[i + 1] != text[i]) ++i;
        begin = i + 1;
    }
    return lines;
}
