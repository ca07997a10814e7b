/*
 * Stores font attributes and calls OnChange after a real change only, so the handler reads the new
 * values and setting the same one again costs nothing.
 */
#include "platform/vcl/TFont.h"

#include <cstdlib>

void TFont::SetName(const AnsiString& name) {
    if (name == m_name) return;
    m_name = name;
    changed();
}

void TFont::SetHeight(int height) {
    height = std::abs(height);
    if (height == m_height) return;
    m_height = height;
    changed();
}

int TFont::Size() const noexcept {
    // Half the divisor is added before dividing: height 11 gives (792 + 48) / 96 = 8 points, and
    // SetSize(8) gives (768 + 36) / 72 = 11 again.
    return (m_height * 72 + 48) / 96;
}

void TFont::SetSize(int points) {
    SetHeight((std::abs(points) * 96 + 36) / 72);
}

void TFont::SetStyle(TFontStyles style) {
    if (style == m_style) return;
    m_style = style;
    changed();
}

void TFont::SetColor(TColor color) {
    if (color == m_color) return;
    m_color = color;
    changed();
}

void TFont::Assign(const TFont& source) {
    // OnChange is not taken over, so each font keeps its own listener.
    if (&source == this || SameAs(source)) return;
    m_name = source.m_name;
    m_height = source.m_height;
    m_style = source.m_style;
    m_color = source.m_color;
    changed();
}

bool TFont::SameAs(const TFont& other) const {
    return m_name == other.m_name && m_height == other.m_height && m_style == other.m_style &&
           m_color == other.m_color;
}

void TFont::changed() {
    if (OnChange) OnChange(this);
}
