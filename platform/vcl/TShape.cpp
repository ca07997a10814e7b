/*
 * Draws a single figure that fills the control's bounds or, for the equal-sided kinds, the largest
 * centred square within them. Paint copies the shape's own brush and pen to the canvas each time.
 */
#include "platform/vcl/TShape.h"

#include <algorithm>

TShape::TShape(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 65, 65);
    // Callers change the brush and pen directly through Brush() and Pen(); these handlers turn
    // such changes into a repaint.
    m_brush.OnChange = [this](TObject*) { Invalidate(); };
    m_pen.OnChange = [this](TObject*) { Invalidate(); };
}

void TShape::SetShape(TShapeType shape) {
    if (shape == m_shape) return;
    m_shape = shape;
    Invalidate();
}

void TShape::Paint() {
    TCanvas& canvas = Canvas();
    canvas.Brush().Assign(m_brush);
    canvas.Pen().Assign(m_pen);
    int x1 = 0, y1 = 0, x2 = Width(), y2 = Height();
    if (m_shape == stSquare || m_shape == stRoundSquare || m_shape == stCircle) {
        const int side = std::min(Width(), Height());
        // Centres the square: in 65 by 41 the side is 41, x runs from 12 to 53, and the corner
        // below becomes 10.
        x1 = (Width() - side) / 2;
        y1 = (Height() - side) / 2;
        x2 = x1 + side;
        y2 = y1 + side;
    }
    const int corner = std::min(x2 - x1, y2 - y1) / 4;
    switch (m_shape) {
        case stRectangle:
        case stSquare:
            canvas.Rectangle(x1, y1, x2, y2);
            break;
        case stRoundRect:
        case stRoundSquare:
            canvas.RoundRect(x1, y1, x2, y2, corner, corner);
            break;
        case stEllipse:
        case stCircle:
            canvas.Ellipse(x1, y1, x2, y2);
            break;
    }
}
