#pragma once
// A drawn shape with a fill of its own: a soft vertical gradient, light at the top and a little
// darker at the bottom, for the bands and panels of the host's touch screens. Streamable:
//     object blsCabec: TBlendedShape
//       Left = 4  Top = 4  Width = 501  Height = 25
//       Shape = stRoundRect
//       Pen.Style = psClear
//     end
// Rounded shapes have corners of radius 10 whatever the size (not the platform shape's quarter
// of the smaller side): long thin bands stay bands. The pen, unless psClear, is drawn inside.
// Defaults: stRoundRect, psClear, #F7F9FC to #D5DEE9.
#include "platform/vcl/TColor.h"
#include "platform/vcl/TGraphicControl.h"
#include "platform/vcl/TPen.h"

class TBlendedShape : public TGraphicControl {
public:
    explicit TBlendedShape(TComponent* owner);

    TShapeType Shape() const noexcept { return m_shape; }
    void SetShape(TShapeType shape);
    TPen& Pen() noexcept { return m_pen; }
    // The gradient's two ends.
    TColor StartColor() const noexcept { return m_startColor; }
    void SetStartColor(TColor color);
    TColor EndColor() const noexcept { return m_endColor; }
    void SetEndColor(TColor color);

    // The gradient's first colour, at the top.
    TColor DrawnColor() const override { return m_startColor; }

    static constexpr TColor DefaultStartColor = TColor(0xFCF9F7);  // #F7F9FC
    static constexpr TColor DefaultEndColor = TColor(0xE9DED5);    // #D5DEE9

protected:
    void Paint() override;

private:
    TShapeType m_shape = stRoundRect;
    TPen m_pen;
    TColor m_startColor = DefaultStartColor;
    TColor m_endColor = DefaultEndColor;
};
