/*
 * Draws an outer and an inner bevel, then a vertically centred caption in the space they leave.
 * The setters store a changed value and invalidate; the geometry is worked out afresh at each
 * Paint.
 */
#include "platform/vcl/TPanel.h"

TPanel::TPanel(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 185, 41);
}

void TPanel::SetBevelOuter(TBevelCut bevel) {
    if (bevel == m_bevelOuter) return;
    m_bevelOuter = bevel;
    Invalidate();
}

void TPanel::SetBevelInner(TBevelCut bevel) {
    if (bevel == m_bevelInner) return;
    m_bevelInner = bevel;
    Invalidate();
}

void TPanel::SetBevelWidth(int width) {
    // Raised to 1 before the comparison, so setting 0 on a panel of width 1 causes no repaint.
    if (width < 1) width = 1;
    if (width == m_bevelWidth) return;
    m_bevelWidth = width;
    Invalidate();
}

void TPanel::SetAlignment(TAlignment alignment) {
    if (alignment == m_alignment) return;
    m_alignment = alignment;
    Invalidate();
}

void TPanel::Paint() {
    TCanvas& canvas = Canvas();
    TRect r = ClientRect();
    // Draws one bevel and shrinks r, captured by reference, for whatever comes next. bvNone takes
    // no room, bvSpace takes room but draws nothing, and any other value but bvRaised gets the
    // shadow at the top left.
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone) return;
        if (cut != bvSpace) {
            const TColor topLeft = cut == bvRaised ? clBtnHighlight : clBtnShadow;
            const TColor bottomRight = cut == bvRaised ? clBtnShadow : clBtnHighlight;
            // Each pass draws a ring one pixel further in. The pen goes from the bottom left up
            // and right, changes colour at the top right corner, and returns along the right and
            // bottom edges from where it stopped.
            for (int i = 0; i < m_bevelWidth; ++i) {
                canvas.Pen().SetWidth(1);
                canvas.Pen().SetStyle(psSolid);
                canvas.Pen().SetColor(topLeft);
                canvas.MoveTo(r.left + i, r.bottom - 1 - i);
                canvas.LineTo(r.left + i, r.top + i);
                canvas.LineTo(r.right - 1 - i, r.top + i);
                canvas.Pen().SetColor(bottomRight);
                canvas.LineTo(r.right - 1 - i, r.bottom - 1 - i);
                canvas.LineTo(r.left + i, r.bottom - 1 - i);
            }
        }
        r = Rect(r.left + m_bevelWidth, r.top + m_bevelWidth, r.right - m_bevelWidth,
                 r.bottom - m_bevelWidth);
    };
    // The order matters, as the inner bevel lies in what the outer one left: at width 1, 185 by 41
    // becomes 183 by 39.
    bevel(m_bevelOuter);
    bevel(m_bevelInner);
    if (!Caption().empty()) canvas.TextRect(r, Caption(), m_alignment, false, tlCenter);
}
