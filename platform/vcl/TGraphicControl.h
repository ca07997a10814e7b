#pragma once
// A control without a window of its own: it paints on its parent, under the parent's windowed
// controls, in the order the controls were created.
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TControl.h"

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);

    // Bound to the paint context during Paint; drawing outside a paint does nothing.
    TCanvas& Canvas() noexcept { return m_canvas; }

    void PaintTo(TCanvas& canvas) override;

private:
    TCanvas m_canvas;
};
