#include "platform/vcl/TCustomControl.h"

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

void TCustomControl::PaintWindow(cairo_t* cr) {
    m_canvas.PaintWith(cr, Font(), Color(), [this] { Paint(); });
}
