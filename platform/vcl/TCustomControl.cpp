/*
 * Runs Paint on its own canvas, lent the passed canvas's device meanwhile.
 */
#include "platform/vcl/TCustomControl.h"

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

void TCustomControl::PaintWindow(TCanvas& canvas) {
    m_canvas.PaintWith(canvas, Font(), Color(), [this] { Paint(); });
}
