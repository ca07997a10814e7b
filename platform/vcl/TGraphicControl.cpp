#include "platform/vcl/TGraphicControl.h"

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}

void TGraphicControl::PaintTo(cairo_t* cr) {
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
