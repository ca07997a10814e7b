#pragma once
// Internal to the UI library (its Linux build): the canvas device over cairo, with text in
// cairo's FreeType faces found by fontconfig (FaceSet) and laid out by our own lines
// (TextLayout). Every call keeps cairo's state as it found it (cairo_save/cairo_restore around it),
// so the only state that lasts is what Save, Translate, Clip and Restore set.
#include "platform/backends/CairoPixels.h"
#include "platform/vcl/TCanvasDevice.h"

class CairoCanvasDevice : public TCanvasDevice {
public:
    explicit CairoCanvasDevice(PixelBuffer& target);

    void Save() override;
    void Restore() override;
    void Translate(double dx, double dy) override;
    void Clip(const TFigure& figure) override;
    TRectF ClipBounds() const override;

    void Fill(const TFigure& figure, TColor color) override;
    void FillGradient(const TFigure& figure, const TLinearGradient& gradient) override;
    void FillClip(TColor color) override;
    void Stroke(const TFigure& figure, const TStrokeStyle& stroke) override;
    void StrokeLines(std::span<const TPolyline> lines, const TStrokeStyle& stroke) override;

    TTextSize MeasureText(const TFont& font, const AnsiString& text,
                          std::optional<int> wrapWidth) override;
    void DrawText(const TFont& font, int x, int y, const AnsiString& text) override;
    void DrawTextInRect(const TFont& font, const TRect& rect, const AnsiString& text,
                        TAlignment alignment, bool wordWrap, TTextLayout layout) override;

    void DrawImage(const PixelBuffer& image, const TRect& dest) override;

    void Flush() override;

private:
    CairoSurfacePtr m_surface;  // over the target's pixels
    CairoContextPtr m_cr;
};
