#pragma once
// What TCanvas draws with: one drawing back end over a PixelBuffer. TCanvas keeps the brush, the
// pen, the font and the pen position and turns each of its calls into one or two of these; a
// device keeps only what its back end keeps (the transformation and the clip, saved and restored
// as a stack). One implementation per platform, chosen when the library is built:
// cairo/CairoCanvasDevice on Linux, gdiplus/GdiPlusCanvasDevice on Windows; Create is defined by
// it.
//
// Coordinates are pixels of the target as translated by Translate; a whole number is a pixel's
// top-left corner, so a one-pixel line along a row runs through y + 0.5. Colours are TColor
// values (system colours resolved by the device).
//
// Text: code page 1252. A text's box is its lines plus, above and below them, whatever the ink
// of the font's 1252 characters needs (the marks over capitals reach above some faces' own
// ascent): a clip at the top of the box never cuts an accent, and every measure agrees with what
// is drawn.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/VclTypes.h"
#include "platform/winapi/PixelBuffer.h"

class TFont;

struct TPointF {
    double x = 0, y = 0;
};

struct TRectF {
    double left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

// A closed figure: the box, with its corners cut by ellipses of radii rx and ry (each at most
// half the side; a plain rectangle when either is not above zero), or the ellipse inside it.
struct TFigure {
    enum class Kind { Rectangle, RoundRect, Ellipse };
    Kind kind = Kind::Rectangle;
    TRectF box;
    double rx = 0, ry = 0;
};

// An open line through the points, or closed back to the first one.
struct TPolyline {
    std::vector<TPointF> points;
    bool closed = false;
};

// A stroke centred on the outline. Dashes: psDash three widths on and one off, psDot one and
// one. Caps and joins round when `round`, else butt and mitre.
struct TStrokeStyle {
    TColor color = clBlack;
    double width = 1;
    TPenStyle style = psSolid;
    bool round = false;
};

// A colour running from one point to another, constant across that line, flat beyond its ends.
struct TLinearGradient {
    TPointF from, to;
    TColor fromColor = clBlack, toColor = clBlack;
};

struct TTextSize {
    int width = 0, height = 0;
};

class TCanvasDevice {
public:
    virtual ~TCanvasDevice() = default;

    // A device drawing on the pixels, which must outlive it (see PixelBuffer).
    static std::unique_ptr<TCanvasDevice> Create(PixelBuffer& target);
    // A device for one paint of a window: on the context BeginPaint gave, clipped to the area of
    // the paint; it must be gone before EndPaint. nullptr for a context that is not one.
    static std::unique_ptr<TCanvasDevice> ForPaint(HDC dc);
    // A device of this thread with no pixels worth reading, for measuring text while no paint
    // is under way.
    static TCanvasDevice& Measuring();

    // State: the transformation and the clip. Every Save is matched by a Restore.
    virtual void Save() = 0;
    virtual void Restore() = 0;
    virtual void Translate(double dx, double dy) = 0;
    // Narrows the clip to the inside of the figure.
    virtual void Clip(const TFigure& figure) = 0;
    // The box around the clip, in the current coordinates.
    virtual TRectF ClipBounds() const = 0;

    // Figures and lines. An empty box draws nothing.
    virtual void Fill(const TFigure& figure, TColor color) = 0;
    virtual void FillGradient(const TFigure& figure, const TLinearGradient& gradient) = 0;
    // Everything inside the clip.
    virtual void FillClip(TColor color) = 0;
    virtual void Stroke(const TFigure& figure, const TStrokeStyle& stroke) = 0;
    // The lines as one outline: where they cross or meet is drawn once.
    virtual void StrokeLines(std::span<const TPolyline> lines, const TStrokeStyle& stroke) = 0;

    // Text in the font's colour, without background. wrapWidth: lines break between words at
    // that width (and at line breaks); without it only at line breaks.
    virtual TTextSize MeasureText(const TFont& font, const AnsiString& text,
                                  std::optional<int> wrapWidth) = 0;
    // The box's top-left corner at (x, y).
    virtual void DrawText(const TFont& font, int x, int y, const AnsiString& text) = 0;
    // Inside the rectangle, clipped to it, aligned horizontally and vertically.
    virtual void DrawTextInRect(const TFont& font, const TRect& rect, const AnsiString& text,
                                TAlignment alignment, bool wordWrap, TTextLayout layout) = 0;

    // The picture with its alpha over what is there, scaled to the rectangle.
    virtual void DrawImage(const PixelBuffer& image, const TRect& dest) = 0;

    // Whatever the back end still holds is in the pixels when this returns.
    virtual void Flush() = 0;
};
