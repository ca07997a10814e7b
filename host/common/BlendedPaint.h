#pragma once
// The painting that the two drawn controls share, through their canvas.
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/VclTypes.h"

class TBitmap;

namespace hostcommon::detail {

// The corner radius of the rounded shapes.
inline constexpr double RaioCanto = 10.0;

// The figure of the shape inside the rectangle (square kinds centred on the shorter side), with
// `inset` taken off every side (for a pen inside the figure).
TFigure FiguraForma(const TRect& rect, TShapeType shape, double inset);
// Fills the path with a vertical gradient from `topo` to `base`.
void PreencheGradiente(TCanvas& canvas, const TRect& rect, TShapeType shape, TColor topo,
                       TColor base);
void PreencheCor(TCanvas& canvas, const TRect& rect, TShapeType shape, TColor cor);
// The pen's outline, inside the figure (nothing for psClear).
void Contorno(TCanvas& canvas, const TRect& rect, TShapeType shape, const TPen& pen);
// The picture (may be empty) and the caption (may be empty) centred on the rectangle together:
// the picture to the left of the caption when there are both.
void Rosto(TCanvas& canvas, const TRect& rect, const TBitmap* glyph, const AnsiString& caption,
           const TFont& font, TColor fontColor);

}  // namespace hostcommon::detail
