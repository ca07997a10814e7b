#pragma once
// A figure filled with the brush and outlined with the pen (the pen's width inside the bounds).
// Round rectangles use corners of a quarter of the smaller side.
#include "platform/vcl/TBrush.h"
#include "platform/vcl/TGraphicControl.h"
#include "platform/vcl/TPen.h"

class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* owner);

    TShapeType Shape() const noexcept { return m_shape; }
    void SetShape(TShapeType shape);
    TBrush& Brush() noexcept { return m_brush; }
    TPen& Pen() noexcept { return m_pen; }

    TColor DrawnColor() const override { return m_brush.Color(); }

protected:
    void Paint() override;

private:
    TShapeType m_shape = stRectangle;
    TBrush m_brush;
    TPen m_pen;
};
