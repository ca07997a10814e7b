#pragma once
// A windowed control that draws itself on a canvas.
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TWinControl.h"

class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner);

    // Bound to the paint context during Paint.
    TCanvas& Canvas() noexcept { return m_canvas; }

protected:
    void PaintWindow(TCanvas& canvas) override;

private:
    TCanvas m_canvas;
};
