/*
 * Draws a touch button and tracks the press that changes its look. The mouse handlers and
 * EnabledChanged keep two flags, pressed and pointer inside, and Down() is true while both hold.
 * Paint takes its colours from DrawnColor and DrawnFontColor, which read that state afresh, so a
 * change of state needs only Invalidate to show.
 */
#include "host/common/TBlendedBitBtn.h"

#include "host/common/BlendedPaint.h"

TBlendedBitBtn::TBlendedBitBtn(TComponent* owner) : TGraphicControl(owner) {
    m_brush.SetColor(clGray);
    m_pen.SetStyle(psClear);
    // Brush() and Pen() hand out references, so edits made through them pass no setter here; this
    // handler is what asks for the repaint.
    const auto repinta = [this](TObject*) { Invalidate(); };
    m_brush.OnChange = repinta;
    m_pen.OnChange = repinta;
    m_glyph.OnChange = repinta;
    m_glyphDisabled.OnChange = repinta;
}

void TBlendedBitBtn::SetShape(TShapeType shape) {
    if (shape == m_shape) return;
    m_shape = shape;
    Invalidate();
}

void TBlendedBitBtn::setColor(TColor& member, TColor color) {
    if (member == color) return;
    member = color;
    Invalidate();
}

void TBlendedBitBtn::SetDownColor(TColor color) {
    setColor(m_downColor, color);
}
void TBlendedBitBtn::SetDownFontColor(TColor color) {
    setColor(m_downFontColor, color);
}
void TBlendedBitBtn::SetDisabledColor(TColor color) {
    setColor(m_disabledColor, color);
}
void TBlendedBitBtn::SetDisabledFontColor(TColor color) {
    setColor(m_disabledFontColor, color);
}

void TBlendedBitBtn::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && EnabledWithParents()) {
        m_pressed = true;
        m_inside = inside(x, y);
        Invalidate();
    }
    TGraphicControl::MouseDown(button, shift, x, y);
}

void TBlendedBitBtn::MouseMove(TShiftState shift, int x, int y) {
    // Only crossing the edge repaints: with Width 108, moving from x = 107 to 108 flips m_inside
    // and the normal face returns, while the press stays held.
    if (m_pressed && inside(x, y) != m_inside) {
        m_inside = !m_inside;
        Invalidate();
    }
    TGraphicControl::MouseMove(shift, x, y);
}

void TBlendedBitBtn::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && m_pressed) {
        m_pressed = false;
        m_inside = false;
        Invalidate();
    }
    // The form turns a release inside into Click after this returns; the handler may free the
    // button (a dialog that closes), so nothing of `this` is touched after the base call.
    TGraphicControl::MouseUp(button, shift, x, y);
}

void TBlendedBitBtn::EnabledChanged() {
    // A button disabled while held must not come back pressed.
    m_pressed = false;
    m_inside = false;
    TGraphicControl::EnabledChanged();
}

TColor TBlendedBitBtn::DrawnColor() const {
    // Disabled is tested before pressed, so it wins when both hold.
    return !EnabledWithParents() ? m_disabledColor : Down() ? m_downColor : m_brush.Color();
}

TColor TBlendedBitBtn::DrawnFontColor() const {
    return !EnabledWithParents() ? m_disabledFontColor : Down() ? m_downFontColor : Font().Color();
}

void TBlendedBitBtn::Paint() {
    using namespace hostcommon::detail;
    const TRect r = ClientRect();
    const bool ativo = EnabledWithParents();
    const TBitmap* glyph = !ativo && !m_glyphDisabled.Empty() ? &m_glyphDisabled : &m_glyph;
    // A bsClear brush leaves out the normal face only; pressed and disabled faces are still
    // filled.
    if (m_brush.Style() != bsClear || Down() || !ativo)
        PreencheCor(Canvas(), r, m_shape, DrawnColor());
    // Drawn after the fill, which would otherwise cover the outline.
    Contorno(Canvas(), r, m_shape, m_pen);
    Rosto(Canvas(), r, glyph, Caption(), Font(), DrawnFontColor());
}
