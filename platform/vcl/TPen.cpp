/*
 * Holds the colour, width and style of outlines and calls OnChange only when a value really
 * differs.
 */
#include "platform/vcl/TPen.h"

void TPen::SetColor(TColor color) {
    if (color == m_color) return;
    m_color = color;
    changed();
}

void TPen::SetWidth(int width) {
    if (width < 1) width = 1;
    if (width == m_width) return;
    m_width = width;
    changed();
}

void TPen::SetStyle(TPenStyle style) {
    if (style == m_style) return;
    m_style = style;
    changed();
}

// Copies all three values before a single notification. OnChange is not copied, so each pen keeps
// its own listener.
void TPen::Assign(const TPen& source) {
    if (&source == this ||
        (source.m_color == m_color && source.m_width == m_width && source.m_style == m_style))
        return;
    m_color = source.m_color;
    m_width = source.m_width;
    m_style = source.m_style;
    changed();
}

void TPen::changed() {
    if (OnChange) OnChange(this);
}
