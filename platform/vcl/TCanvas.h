#pragma once
// Drawing with the brush, the pen and the font, over a cairo context. Coordinates are pixels of
// the control (or picture) that is painted; right and bottom are exclusive.
// While no context is bound every drawing call does nothing, and the text measures still work.
//
// Texts are code page 1252 and are converted to UTF-8 for pango here, at the edge.
#include <cairo.h>

#include "platform/rtl/AnsiString.h"
#include "platform/vcl/TBrush.h"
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

    // The context drawn on, not owned; the painting code binds it for the time of a paint.
    cairo_t* Handle() const noexcept { return m_cr; }
    void SetHandle(cairo_t* cr) noexcept { m_cr = cr; }

    // One paint of a control: the canvas starts from the control's font and a solid brush of its
    // colour, is bound to the context while `paint` runs, and is unbound afterwards even when
    // `paint` throws, so that no later call draws on a context that is gone.
    template <class Paint>
    void PaintWith(cairo_t* cr, const TFont& font, TColor color, Paint&& paint) {
        m_font.Assign(font);
        m_brush.SetColor(color);
        m_brush.SetStyle(bsSolid);
        struct Unbind {
            TCanvas& canvas;
            ~Unbind() { canvas.SetHandle(nullptr); }
        } unbind{*this};
        SetHandle(cr);
        paint();
    }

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

    // Limits the drawing to the rectangle until the matching RestoreClip.
    void SaveClip(const TRect& rect);
    void RestoreClip();

private:
    TFont m_font;
    TBrush m_brush;
    TPen m_pen;
    cairo_t* m_cr = nullptr;
    TRect m_penPos{};
};
