/*
 * Keeps text as a list of lines and paints those that fit below a top line, with a slim bar when
 * some are out of view. Edits go to m_lines, whose OnChange only invalidates. The scroll position
 * is settled later, when PaintWindow has view() turn m_topLine and m_showEnd into a range of lines
 * and stores the result. After a line is added at the end, TopLine() therefore keeps its old value
 * until the next paint.
 */
#include "platform/vcl/TMemo.h"

#include "platform/vcl/TCanvas.h"

#include <algorithm>

namespace {

constexpr int kBarWidth = 5;  // the bar, with one pixel apart from the text and the edge
constexpr int kBarRoom = kBarWidth + 2;

}  // namespace

// The end test must come before the insertion, which raises Count(): with 3 lines, index 3 is the
// end, but afterwards Count() is 4.
void TMemo::MemoLines::Insert(int index, const AnsiString& text) {
    const bool atEnd = index == Count();
    TStringList::Insert(index, text);
    if (atEnd) m_memo.m_showEnd = true;
}

// The scroll state is reset after the lines are set, so that a request for the end made by Insert
// meanwhile does not survive.
void TMemo::SetText(const AnsiString& text) {
    m_lines.SetText(text);
    m_showEnd = false;
    m_topLine = 0;
}

TMemo::TMemo(TComponent* owner) : TWinControl(owner) {
    SetColor(clWindow);
    SetTabStop(true);
    SetBounds(0, 0, 185, 89);
    m_lines.OnChange = [this](TObject*) { Invalidate(); };
}

void TMemo::SetBorderStyle(TFormBorderStyle style) {
    if (style == m_borderStyle) return;
    m_borderStyle = style;
    Invalidate();
}

void TMemo::SetWordWrap(bool wordWrap) {
    if (wordWrap == m_wordWrap) return;
    m_wordWrap = wordWrap;
    Invalidate();
}

void TMemo::SetAlignment(TAlignment alignment) {
    if (alignment == m_alignment) return;
    m_alignment = alignment;
    Invalidate();
}

// The base call runs OnKeyPress first. The handler gets the key by reference and may replace it,
// or set it to 0 to swallow it; it also runs when the memo is read-only.
void TMemo::KeyPress(char& key) {
    TWinControl::KeyPress(key);
    if (key == 0 || m_readOnly) return;
    const unsigned char c = static_cast<unsigned char>(key);
    // Backspace takes the last character, or the whole line once it is empty: from "ab" and "" it
    // leaves "ab", then "a".
    if (c == 8) {
        if (m_lines.Count() == 0) return;
        const int last = m_lines.Count() - 1;
        AnsiString line = m_lines[last];
        if (line.empty())
            m_lines.Delete(last);
        else
            m_lines.SetStrings(last, line.substr(0, line.size() - 1));
    } else if (c == 13) {
        m_lines.Add("");
    } else if (c >= 32) {
        // Gives the character a line to join; otherwise the last index would be -1.
        if (m_lines.Count() == 0) m_lines.Add("");
        const int last = m_lines.Count() - 1;
        m_lines.SetStrings(last, m_lines[last] + key);
    }
}

// An empty line is measured by a sample text, so that it still takes up a row.
int TMemo::lineHeight(TCanvas& canvas, int index, int textWidth) {
    const AnsiString line = m_lines[index];
    return m_wordWrap && !line.empty() ? canvas.TextHeightWrapped(line, textWidth)
                                       : canvas.TextHeight("Ag");
}

// Which lines the view holds: from the top line down, or, when the end was asked for, up from
// the last line. Lines are measured only as far as the view reaches, so a long memo costs what
// it shows. The top line stays where it is until a line is added at the end, and never leaves
// room below the last line unused.
TMemo::View TMemo::view(TCanvas& canvas, int textWidth, int height) {
    const int count = m_lines.Count();
    View v;
    v.textWidth = textWidth;
    int lastTop = count;  // the top line that shows the end
    for (int used = 0; lastTop > 0;) {
        used += lineHeight(canvas, lastTop - 1, textWidth);
        if (used > height && lastTop < count) break;
        --lastTop;
    }
    v.first = m_showEnd ? lastTop : std::clamp(m_topLine, 0, std::max(0, lastTop));
    // Starts as an empty range, which stays empty when there are no lines.
    v.last = v.first - 1;
    // Goes on until the height is used up, so the last line may be cut: at 13 pixels a line and a
    // height of 30 it takes three.
    for (int used = 0; v.last + 1 < count && used < height;)
        used += lineHeight(canvas, ++v.last, textWidth);
    // A last line that is cut off does not count as shown, so it brings up the bar even when no
    // further line follows.
    int shownWhole = v.last;
    if (v.last >= v.first) {
        int used = 0;
        for (int i = v.first; i <= v.last; ++i) used += lineHeight(canvas, i, textWidth);
        if (used > height) --shownWhole;
    }
    v.bar = v.first > 0 || shownWhole < count - 1;
    return v;
}

// Called only when v.bar is set, which needs at least one line, so the divisions by count never
// meet zero.
void TMemo::paintBar(TCanvas& canvas, const View& v, const TRect& area) {
    const int count = m_lines.Count();
    const int track = area.bottom - area.top;
    const int shown = std::max(1, v.last - v.first + 1);
    // The thumb covers the same share of the track as the lines in view: on a track of 100 with 10
    // lines, first 8 and two shown, it runs from 80 to 100. It is at least 4 pixels long, and the
    // fill stops at the area's end.
    const int top = area.top + track * v.first / count;
    const int bottom =
        std::max<int>(top + 4, area.top + track * std::min(count, v.first + shown) / count);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(area);
    canvas.Brush().SetColor(clBtnShadow);
    canvas.FillRect(Rect(area.left, top, area.right, std::min<int>(bottom, area.bottom)));
}

void TMemo::PaintWindow(TCanvas& target) {
    TCanvas canvas;
    canvas.SetDevice(target.Device());
    canvas.Font().Assign(Font());
    const int w = Width(), h = Height();
    int inset = 1;
    if (m_borderStyle != bsNone) {
        canvas.Brush().SetColor(clBtnShadow);
        canvas.FrameRect(Rect(0, 0, w, h));
        inset = 2;
    }
    const int height = h - 2 * inset;
    const int fullWidth = w - 2 * inset - 2;
    View v = view(canvas, fullWidth, height);
    // The bar narrows the text, which may then wrap into more lines, so the range is measured
    // again: a framed memo 185 wide goes from 179 to 172.
    if (v.bar) v = view(canvas, fullWidth - kBarRoom, height);
    // Keeps the corrected top line for the next paint and drops the request for the end, which
    // holds for one paint only.
    m_topLine = v.first;
    m_showEnd = false;
    int y = inset;
    TCanvas::SavedState saved(canvas);
    canvas.IntersectClip(Rect(inset, inset, w - inset, h - inset));
    for (int i = v.first; i <= v.last; ++i) {
        const int lh = lineHeight(canvas, i, v.textWidth);
        canvas.TextRect(Rect(inset + 1, y, inset + 1 + v.textWidth, y + lh), m_lines[i],
                        m_alignment, m_wordWrap);
        y += lh;
    }
    if (v.bar)
        paintBar(canvas, v,
                 Rect(w - inset - 1 - kBarWidth, inset + 1, w - inset - 1, h - inset - 1));
}
