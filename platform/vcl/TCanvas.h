#pragma once
// Drawing with the brush, the pen and the font, through a drawing device (TCanvasDevice: cairo
// on Linux). Coordinates are pixels of the control (or picture) that is painted; right
// and bottom are exclusive. While no device is bound every drawing call does nothing, and the
// text measures still work.
//
// Besides the classic calls, what drawn controls need: the device's state saved and restored
// (SavedState), the origin moved, the clip narrowed to a rectangle or a rounded rectangle, and
// figures with fractional coordinates, filled with a colour or a gradient and outlined with a pen.
//
// Texts are code page 1252; the device converts them at the edge.
#include "platform/rtl/AnsiString.h"
#include "platform/vcl/TBrush.h"
#include "platform/vcl/TCanvasDevice.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TPen.h"
#include "platform/vcl/VclTypes.h"

class TBitmap;

class TCanvas : public TPersistent {
public:
    TCanvas() = default;
    ~TCanvas() override = default;

    TFont& Font() noexcept { return m_font; }
    TBrush& Brush() noexcept { return m_brush; }
    TPen& Pen() noexcept { return m_pen; }

    // The device drawn on, not owned; the painting code binds it for the time of a paint.
    TCanvasDevice* Device() const noexcept { return m_device; }
    void SetDevice(TCanvasDevice* device) noexcept { m_device = device; }

    // One paint of a control: the canvas starts from the control's font and a solid brush of its
    // colour, is bound to the device of `target` while `paint` runs, and is unbound afterwards
    // even when `paint` throws, so that no later call draws on a device that is gone.
    template <class Paint>
    void PaintWith(const TCanvas& target, const TFont& font, TColor color, Paint&& paint) {
        m_font.Assign(font);
        m_brush.SetColor(color);
        m_brush.SetStyle(bsSolid);
        struct Unbind {
            TCanvas& canvas;
            ~Unbind() { canvas.SetDevice(nullptr); }
        } unbind{*this};
        SetDevice(target.Device());
        paint();
    }

    // The device's transformation and clip as they are now, back when the guard goes (also when
    // an exception passes). Nothing while no device is bound.
    class SavedState {
    public:
        explicit SavedState(TCanvas& canvas);
        ~SavedState();
        SavedState(const SavedState&) = delete;
        SavedState& operator=(const SavedState&) = delete;

    private:
        TCanvasDevice* m_device;
    };

    // The origin moves by (dx, dy): later coordinates are relative to the new one.
    void Translate(double dx, double dy);
    // Narrows the clip; the guard of a SavedState widens it again.
    void IntersectClip(const TRect& rect);
    void IntersectClip(const TRectF& rect, double rx, double ry);  // corners rounded by radii
    // The box around what may still be drawn; empty while no device is bound.
    TRectF ClipBounds() const;

    // The area with the brush (nothing with bsClear).
    void FillRect(const TRect& rect);
    // A one-pixel outline in the brush colour (not the pen's).
    void FrameRect(const TRect& rect);
    // Filled with the brush, outlined with the pen; the pen's width lies inside the rectangle.
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& rect) { Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
    // Corners rounded by ellipses of w by h.
    void RoundRect(int x1, int y1, int x2, int y2, int w, int h);
    void Ellipse(int x1, int y1, int x2, int y2);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);

    // Figures with fractional coordinates: filled with a colour or a gradient (brush and pen
    // untouched), everything inside the clip in a colour, and the figure's outline centred on
    // it in the pen's colour, width and style.
    void FillFigure(const TFigure& figure, TColor color);
    void FillFigure(const TFigure& figure, const TLinearGradient& gradient);
    void FillClip(TColor color);
    void StrokeFigure(const TFigure& figure, const TPen& pen);
    // Lines with fractional coordinates, all of them one outline (see TCanvasDevice).
    void StrokeLines(std::span<const TPolyline> lines, const TStrokeStyle& stroke);

    // The text with its top-left corner at (x, y), in the font, without background.
    void TextOut(int x, int y, const AnsiString& text);
    // The text inside the rectangle, clipped to it, aligned horizontally and vertically; with
    // wordWrap lines break between words at the rectangle's width (and at line breaks).
    void TextRect(const TRect& rect, const AnsiString& text, TAlignment alignment = taLeftJustify,
                  bool wordWrap = false, TTextLayout layout = tlTop);
    int TextWidth(const AnsiString& text);
    int TextHeight(const AnsiString& text);
    // Height of the text laid out at that width with word wrap.
    int TextHeightWrapped(const AnsiString& text, int width);

    // The picture with its alpha, top-left at (x, y).
    void Draw(int x, int y, const TBitmap& bitmap);
    void StretchDraw(const TRect& rect, const TBitmap& bitmap);

private:
    TCanvasDevice& measurer() const { return m_device ? *m_device : TCanvasDevice::Measuring(); }

    TFont m_font;
    TBrush m_brush;
    TPen m_pen;
    TCanvasDevice* m_device = nullptr;
    TRect m_penPos{};
};
