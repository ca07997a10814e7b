/*
 * Shapes, outlines and button faces are drawn on a canvas from a plain rectangle. FiguraForma
 * turns rectangle and shape into a figure, which the two fills use at full size and Contorno uses
 * shrunk by half the pen. Rosto works apart from it, laying out picture and caption on the
 * rectangle itself. No state is kept between calls, but Rosto leaves its font set on the canvas.
 */
#include "host/common/BlendedPaint.h"

#include <algorithm>

#include "platform/vcl/TBitmap.h"

namespace hostcommon::detail {

TFigure FiguraForma(const TRect& rect, TShapeType shape, double inset) {
    double x = rect.left, y = rect.top;
    double w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (shape == stSquare || shape == stRoundSquare || shape == stCircle) {
        // In a 100 by 40 rectangle the side is 40 and x moves 30 to the right, which centres the
        // square.
        const double s = std::min(w, h);
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = h = s;
    }
    // Taken off after the squaring, so a square kind stays square and centred.
    x += inset;
    y += inset;
    w -= 2 * inset;
    h -= 2 * inset;
    TFigure figura;
    // Nothing is drawn for a figure with no inside (a pen wider than the shape).
    figura.kind = TFigure::Kind::Ellipse;
    figura.box = TRectF{x, y, x + std::max(0.0, w), y + std::max(0.0, h)};
    if (w <= 0 || h <= 0) return figura;
    switch (shape) {
        case stEllipse:
        case stCircle:
            break;
        case stRoundRect:
        case stRoundSquare:
            figura.kind = TFigure::Kind::RoundRect;
            // Shrinking the radius with the inset keeps the outline's corners concentric with the
            // fill's: a pen of 4 gives inset 2 and radius 8.
            figura.rx = figura.ry = RaioCanto - inset;
            break;
        case stRectangle:
        case stSquare:
            figura.kind = TFigure::Kind::Rectangle;
            break;
    }
    return figura;
}

void PreencheGradiente(TCanvas& canvas, const TRect& rect, TShapeType shape, TColor topo,
                       TColor base) {
    // The gradient spans the rectangle's height, not the figure's. A square in a 40 by 100
    // rectangle covers 30 to 70, so it shows only the middle part of the blend.
    canvas.FillFigure(
        FiguraForma(rect, shape, 0),
        TLinearGradient{TPointF{0, double(rect.top)}, TPointF{0, double(rect.bottom)}, topo, base});
}

void PreencheCor(TCanvas& canvas, const TRect& rect, TShapeType shape, TColor cor) {
    canvas.FillFigure(FiguraForma(rect, shape, 0), cor);
}

void Contorno(TCanvas& canvas, const TRect& rect, TShapeType shape, const TPen& pen) {
    // A stroke is centred on its path, so half the width is taken off: a pen of 3 moves the path
    // in by 1.5.
    canvas.StrokeFigure(FiguraForma(rect, shape, pen.Width() / 2.0), pen);
}

void Rosto(TCanvas& canvas, const TRect& rect, const TBitmap* glyph, const AnsiString& caption,
           const TFont& font, TColor fontColor) {
    const bool temGlyph = glyph && !glyph->Empty();
    // The font must be set before TextWidth below, or the caption would be measured in the
    // canvas's previous font.
    canvas.Font().Assign(font);
    canvas.Font().SetColor(fontColor);
    const int gw = temGlyph ? glyph->Width() : 0;
    const int gh = temGlyph ? glyph->Height() : 0;
    const int espaco = temGlyph && !caption.empty() ? 6 : 0;
    const int tw = caption.empty() ? 0 : canvas.TextWidth(caption);
    const int largura = rect.right - rect.left, altura = rect.bottom - rect.top;
    // With width 100, picture 16, gap 6 and text 40, x starts at 19 and the caption at 41. Content
    // wider than the rectangle starts left of its edge.
    int x = rect.left + (largura - (gw + espaco + tw)) / 2;
    if (temGlyph) {
        canvas.Draw(x, rect.top + (altura - gh) / 2, *glyph);
        x += gw + espaco;
    }
    if (!caption.empty()) {
        if (temGlyph) {
            canvas.TextRect(Rect(x, rect.top, rect.right, rect.bottom), caption, taLeftJustify,
                            false, tlCenter);
        } else {
            canvas.TextRect(rect, caption, taCenter, false, tlCenter);
        }
    }
}

}  // namespace hostcommon::detail
