#include "platform/vcl/TCustomControl.h"

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

void TCustomControl::PaintWindow(cairo_t* cr) {
    m_canvas.Font().Assign(Font());
    m_canvas.Brush().SetColor(Color());
    m_canvas.Brush().SetStyle(bsSolid);
    m_canvas.SetHandle(cr);
    try {
        Paint();
    } catch (...) {
        m_canvas.SetHandle(nullptr);
        throw;
    }
    m_canvas.SetHandle(nullptr);
}
