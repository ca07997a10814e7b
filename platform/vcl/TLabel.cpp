/*
 * Draws a caption and, while m_autoSize is set, keeps the control's bounds equal to the measured
 * text. Whatever can change the measured size goes through adjustSize; alignment, layout and
 * transparency affect only the drawing, so their setters just invalidate. Paint then hands all the
 * text settings to TCanvas::TextRect.
 */
#include "platform/vcl/TLabel.h"

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    SetParentColor(true);
    SetBounds(0, 0, 65, 13);
}

void TLabel::SetAlignment(TAlignment alignment) {
    if (alignment == m_alignment) return;
    m_alignment = alignment;
    Invalidate();
}

void TLabel::SetLayout(TTextLayout layout) {
    if (layout == m_layout) return;
    m_layout = layout;
    Invalidate();
}

void TLabel::SetTransparent(bool transparent) {
    if (transparent == m_transparent) return;
    m_transparent = transparent;
    Invalidate();
}

void TLabel::SetWordWrap(bool wordWrap) {
    if (wordWrap == m_wordWrap) return;
    m_wordWrap = wordWrap;
    adjustSize();
    Invalidate();
}

void TLabel::SetAutoSize(bool autoSize) {
    if (autoSize == m_autoSize) return;
    m_autoSize = autoSize;
    adjustSize();
}

// Sizes the label from the complete set of properties, since adjustSize ignores the calls made
// while Loading() holds.
void TLabel::Loaded() {
    TGraphicControl::Loaded();
    adjustSize();
}

void TLabel::TextChanged() {
    adjustSize();
    Invalidate();
}

void TLabel::FontChanged() {
    adjustSize();
    TGraphicControl::FontChanged();
}

void TLabel::adjustSize() {
    // While a layout is read the size waits for all of AutoSize, WordWrap, font and caption.
    if (!m_autoSize || Loading()) return;
    TCanvas& canvas = Canvas();
    // The canvas measures with its own font, so it must take the label's before any text is
    // measured.
    canvas.Font().Assign(Font());
    if (m_wordWrap) {
        // Wrapped text keeps the width it is given and only the height follows; unwrapped text
        // sets both.
        SetBounds(Left(), Top(), Width(), canvas.TextHeightWrapped(Caption(), Width()));
    } else {
        SetBounds(Left(), Top(), canvas.TextWidth(Caption()), canvas.TextHeight(Caption()));
    }
}

void TLabel::Paint() {
    TCanvas& canvas = Canvas();
    const TRect r = ClientRect();
    if (!m_transparent) {
        canvas.Brush().SetColor(Color());
        canvas.Brush().SetStyle(bsSolid);
        canvas.FillRect(r);
    }
    // Greys only the canvas's font: the label's own Font() keeps its colour for when it is enabled
    // again.
    if (!EnabledWithParents()) canvas.Font().SetColor(clGrayText);
    canvas.TextRect(r, Caption(), m_alignment, m_wordWrap, m_layout);
}
