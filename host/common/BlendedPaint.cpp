#include "host/common/BlendedPaint.h"

#include <algorithm>

#include "platform/vcl/CairoShapes.h"
#include "platform/vcl/TBitmap.h"

namespace hostcommon::detail {
namespace {

using vcl::detail::AddColorStop;
using vcl::detail::EllipsePath;
using vcl::detail::RoundRectPath;
using vcl::detail::SetSourceColor;

// x, y, w, h in cairo units, with `inset` taken off every side (for a pen inside the figure).
void caminho(cairo_t* cr, const TRect& rect, TShapeType shape, double inset) {
    double x = rect.left, y = rect.top;
    double w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (shape == stSquare || shape == stRoundSquare || shape == stCircle) {
        const double s = std::min(w, h);
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = h = s;
    }
    x += inset;
    y += inset;
    w -= 2 * inset;
    h -= 2 * inset;
    cairo_new_path(cr);
    if (w <= 0 || h <= 0) return;
    switch (shape) {
        case stEllipse:
        case stCircle:
            EllipsePath(cr, x, y, x + w, y + h);
            return;
        case stRoundRect:
        case stRoundSquare: {
            const double r = RaioCanto - inset;
            RoundRectPath(cr, x, y, x + w, y + h, r, r);
            return;
        }
        case stRectangle:
        case stSquare:
            cairo_rectangle(cr, x, y, w, h);
            return;
    }
}

}  // namespace

void CaminhoForma(TCanvas& canvas, const TRect& rect, TShapeType shape) {
    if (cairo_t* cr = canvas.Handle()) caminho(cr, rect, shape, 0);
}

void PreencheGradiente(TCanvas& canvas, const TRect& rect, TShapeType shape, TColor topo,
                       TColor base) {
    cairo_t* cr = canvas.Handle();
    if (!cr) return;
    cairo_save(cr);
    caminho(cr, rect, shape, 0);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, rect.top, 0, rect.bottom);
    AddColorStop(p, 0, topo);
    AddColorStop(p, 1, base);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void PreencheCor(TCanvas& canvas, const TRect& rect, TShapeType shape, TColor cor) {
    cairo_t* cr = canvas.Handle();
    if (!cr) return;
    cairo_save(cr);
    caminho(cr, rect, shape, 0);
    SetSourceColor(cr, cor);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Contorno(TCanvas& canvas, const TRect& rect, TShapeType shape, const TPen& pen) {
    cairo_t* cr = canvas.Handle();
    if (!cr || pen.Style() == psClear) return;
    cairo_save(cr);
    const double largura = pen.Width();
    caminho(cr, rect, shape, largura / 2);
    SetSourceColor(cr, pen.Color());
    cairo_set_line_width(cr, largura);
    if (pen.Style() != psSolid) {
        const double dash[] = {pen.Style() == psDash ? 3 * largura : largura, largura};
        cairo_set_dash(cr, dash, 2, 0);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Rosto(TCanvas& canvas, const TRect& rect, const TBitmap* glyph, const AnsiString& caption,
           const TFont& font, TColor fontColor) {
    const bool temGlyph = glyph && !glyph->Empty();
    canvas.Font().Assign(font);
    canvas.Font().SetColor(fontColor);
    const int gw = temGlyph ? glyph->Width() : 0;
    const int gh = temGlyph ? glyph->Height() : 0;
    const int espaco = temGlyph && !caption.empty() ? 6 : 0;
    const int tw = caption.empty() ? 0 : canvas.TextWidth(caption);
    const int largura = rect.right - rect.left, altura = rect.bottom - rect.top;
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
