/*
 * Paints a gradient in the chosen shape and then the pen's outline over it. The setters repaint
 * only on a real change; the pen, which callers alter through a reference, reports its changes
 * through OnChange instead.
 */
#include "host/common/TBlendedShape.h"

#include "host/common/BlendedPaint.h"

TBlendedShape::TBlendedShape(TComponent* owner) : TGraphicControl(owner) {
    m_pen.SetStyle(psClear);
    m_pen.OnChange = [this](TObject*) { Invalidate(); };
}

void TBlendedShape::SetShape(TShapeType shape) {
    if (shape == m_shape) return;
    m_shape = shape;
    Invalidate();
}

void TBlendedShape::SetStartColor(TColor color) {
    if (color == m_startColor) return;
    m_startColor = color;
    Invalidate();
}

void TBlendedShape::SetEndColor(TColor color) {
    if (color == m_endColor) return;
    m_endColor = color;
    Invalidate();
}

void TBlendedShape::Paint() {
    using namespace hostcommon::detail;
    const TRect r = ClientRect();
    PreencheGradiente(Canvas(), r, m_shape, m_startColor, m_endColor);
    Contorno(Canvas(), r, m_shape, m_pen);
}
