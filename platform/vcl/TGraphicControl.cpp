/*
 * Runs Paint with the control's own canvas bound to the caller's.
 */
#include "platform/vcl/TGraphicControl.h"

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}

void TGraphicControl::PaintTo(TCanvas& canvas) {
    m_canvas.PaintWith(canvas, Font(), Color(), [this] { Paint(); });
}
