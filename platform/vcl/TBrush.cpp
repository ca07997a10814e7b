/*
 * Changes the brush and fires OnChange once per real change: setting or assigning equal values
 * notifies nobody.
 */
#include "platform/vcl/TBrush.h"

void TBrush::SetColor(TColor color) {
    if (color == m_color) return;
    m_color = color;
    changed();
}

void TBrush::SetStyle(TBrushStyle style) {
    if (style == m_style) return;
    m_style = style;
    changed();
}

void TBrush::Assign(const TBrush& source) {
    if (&source == this || (source.m_color == m_color && source.m_style == m_style)) return;
    // Both fields are copied before the single notification, so a handler sees the finished brush.
    m_color = source.m_color;
    m_style = source.m_style;
    changed();
}

void TBrush::changed() {
    if (OnChange) OnChange(this);
}
