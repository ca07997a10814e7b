#pragma once
// A drawn push button for touch screens: a face of one colour in a shape, a caption and/or a
// picture centred on it, other colours while pressed and while disabled. Streamable:
//     object sbtEnter: TBlendedBitBtn
//       Left = 396  Top = 281  Width = 108  Height = 46
//       Shape = stRoundRect  Pen.Style = psClear
//       Brush.Color = 6610210
//       DownColor = clWindowText  DownFontColor = clWindow
//       DisabledColor = 13421772  DisabledFontColor = clWhite
//       Glyph = 'ICO_ENTER'  GlyphDisabled = 'ICO_ENTER_DIS'        (PNG resources)
//       Caption = ''  Font.Name = 'Arial'  Font.Height = 24  Font.Color = clWhite
//       Tag = 0
//       OnClick = sbtEnterClick
//     end
//
// Pressed: from a left press on the button until the release; while the pointer is held outside
// it shows its normal face again, and a release outside is no click (the form sends OnClick
// only for a release inside the control that took the press). Disabled: DisabledColor,
// DisabledFontColor and GlyphDisabled (Glyph when that is empty); it takes no input.
//
// Defaults: stRoundRect, psClear, a clGray face, pressed clWindowText on clWindow text,
// disabled #CCCCCC with white text.
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TBrush.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/TGraphicControl.h"
#include "platform/vcl/TPen.h"

class TBlendedBitBtn : public TGraphicControl {
public:
    explicit TBlendedBitBtn(TComponent* owner);

    TShapeType Shape() const noexcept { return m_shape; }
    void SetShape(TShapeType shape);
    TBrush& Brush() noexcept { return m_brush; }  // Brush.Color is the face
    TPen& Pen() noexcept { return m_pen; }

    TColor DownColor() const noexcept { return m_downColor; }
    void SetDownColor(TColor color);
    TColor DownFontColor() const noexcept { return m_downFontColor; }
    void SetDownFontColor(TColor color);
    TColor DisabledColor() const noexcept { return m_disabledColor; }
    void SetDisabledColor(TColor color);
    TColor DisabledFontColor() const noexcept { return m_disabledFontColor; }
    void SetDisabledFontColor(TColor color);

    TBitmap& Glyph() noexcept { return m_glyph; }
    void SetGlyph(const TBitmap& glyph) { m_glyph.Assign(glyph); }
    TBitmap& GlyphDisabled() noexcept { return m_glyphDisabled; }
    void SetGlyphDisabled(const TBitmap& glyph) { m_glyphDisabled.Assign(glyph); }

    // The pressed face is showing.
    bool Down() const noexcept { return m_pressed && m_inside; }
    // The face and the text as they are painted in the present state (normal, pressed, disabled).
    TColor DrawnColor() const override;
    TColor DrawnFontColor() const override;

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;

protected:
    void Paint() override;
    void EnabledChanged() override;

private:
    void setColor(TColor& member, TColor color);
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }

    TShapeType m_shape = stRoundRect;
    TBrush m_brush;
    TPen m_pen;
    TColor m_downColor = clWindowText;
    TColor m_downFontColor = clWindow;
    TColor m_disabledColor = TColor(0xCCCCCC);
    TColor m_disabledFontColor = clWhite;
    TBitmap m_glyph;
    TBitmap m_glyphDisabled;
    bool m_pressed = false;  // took a left press and has not had its release
    bool m_inside = false;   // the pointer is over it while pressed
};
