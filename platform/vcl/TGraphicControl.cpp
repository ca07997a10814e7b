#include "platform/vcl/TGraphicControl.h"

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}

void TGraphicControl::PaintTo(cairo_t* cr) {
    m_canvas.PaintWith(cr, Font(), Color(), [this] { Paint(); });
}
