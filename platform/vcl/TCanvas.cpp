/*
 * Turns drawing calls made in terms of pen, brush and font into figures, strokes, text and images
 * for the bound device. Without a device the drawing calls do nothing, while text is measured
 * through measurer(). Closed shapes are filled with the brush first and outlined with the pen
 * afterwards, so the outline lies on top. MoveTo and LineTo share the pen position, the one piece
 * of drawing progress kept here between calls.
 */
#include "platform/vcl/TCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/vcl/TBitmap.h"

namespace {

TFigure figure(TFigure::Kind kind, double x1, double y1, double x2, double y2, double rx = 0,
               double ry = 0) {
    return TFigure{kind, TRectF{x1, y1, x2, y2}, rx, ry};
}

TStrokeStyle strokeOf(const TPen& pen) {
    return TStrokeStyle{pen.Color(), double(pen.Width()), pen.Style(), false};
}

}  // namespace

// Ties one Save to one Restore by scope, so an early return or an exception cannot leave them
// unbalanced. The device has to outlive this object, because the destructor still calls it.
TCanvas::SavedState::SavedState(TCanvas& canvas) : m_device(canvas.m_device) {
    if (m_device) m_device->Save();
}

TCanvas::SavedState::~SavedState() {
    if (m_device) m_device->Restore();
}

void TCanvas::Translate(double dx, double dy) {
    if (m_device) m_device->Translate(dx, dy);
}

void TCanvas::IntersectClip(const TRect& rect) {
    if (m_device)
        m_device->Clip(
            figure(TFigure::Kind::Rectangle, rect.left, rect.top, rect.right, rect.bottom));
}

// Here rx and ry are radii and go to the device as they are, whereas RoundRect takes whole corner
// widths and heights and halves them.
void TCanvas::IntersectClip(const TRectF& rect, double rx, double ry) {
    if (m_device) m_device->Clip(TFigure{TFigure::Kind::RoundRect, rect, rx, ry});
}

TRectF TCanvas::ClipBounds() const {
    return m_device ? m_device->ClipBounds() : TRectF{};
}

void TCanvas::FillRect(const TRect& rect) {
    if (!m_device || m_brush.Style() == bsClear) return;
    m_device->Fill(figure(TFigure::Kind::Rectangle, rect.left, rect.top, rect.right, rect.bottom),
                   m_brush.Color());
}

void TCanvas::FrameRect(const TRect& rect) {
    // The frame takes the brush's colour, not the pen's, and is drawn even when the brush style is
    // bsClear. A rectangle from 0 to 10 is stroked from 0.5 to 9.5, which covers pixels 0 and 9.
    if (!m_device || rect.right <= rect.left || rect.bottom <= rect.top) return;
    // Along the pixels' centres, so that the one-pixel line stays sharp.
    m_device->Stroke(figure(TFigure::Kind::Rectangle, rect.left + 0.5, rect.top + 0.5,
                            rect.right - 0.5, rect.bottom - 0.5),
                     TStrokeStyle{m_brush.Color(), 1, psSolid, false});
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    RoundRect(x1, y1, x2, y2, 0, 0);
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int w, int h) {
    if (!m_device || x2 <= x1 || y2 <= y1) return;
    if (m_brush.Style() != bsClear)
        m_device->Fill(figure(TFigure::Kind::RoundRect, x1, y1, x2, y2, w / 2.0, h / 2.0),
                       m_brush.Color());
    if (m_pen.Style() != psClear) {
        // The pen lies inside the figure: its outer edge is the figure's edge.
        const double pw = m_pen.Width();
        // The radii shrink with the inset so that the corners stay concentric. With a box of 0, 0,
        // 20, 10, corners of 6 and a pen of 2, the line runs from 1, 1 to 19, 9 with radius 2; its
        // outer edge then has radius 3, the same as the fill. Square corners would give a negative
        // radius, hence the floor at 0.
        m_device->Stroke(
            figure(TFigure::Kind::RoundRect, x1 + pw / 2, y1 + pw / 2, x2 - pw / 2, y2 - pw / 2,
                   std::max(0.0, (w - pw) / 2.0), std::max(0.0, (h - pw) / 2.0)),
            strokeOf(m_pen));
    }
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (!m_device || x2 <= x1 || y2 <= y1) return;
    if (m_brush.Style() != bsClear)
        m_device->Fill(figure(TFigure::Kind::Ellipse, x1, y1, x2, y2), m_brush.Color());
    if (m_pen.Style() != psClear) {
        const double pw = m_pen.Width();
        m_device->Stroke(
            figure(TFigure::Kind::Ellipse, x1 + pw / 2, y1 + pw / 2, x2 - pw / 2, y2 - pw / 2),
            TStrokeStyle{m_pen.Color(), pw, psSolid, false});
    }
}

void TCanvas::MoveTo(int x, int y) {
    // Both corners hold the same point; LineTo reads only left and top.
    m_penPos = TRect{x, y, x, y};
}

void TCanvas::LineTo(int x, int y) {
    if (m_device && m_pen.Style() != psClear) {
        const double pw = m_pen.Width();
        // Centre the line on the pixels it names, so one-pixel lines stay sharp.
        const double off = std::fmod(pw, 2.0) == 1.0 ? 0.5 : 0.0;
        // A pen of 1 from (2, 3) to (8, 3) runs at y 3.5 and covers row 3 exactly; a pen of 2
        // stays at y 3 and covers rows 2 and 3.
        const TPolyline line[] = {
            {{{m_penPos.left + off, m_penPos.top + off}, {x + off, y + off}}, false}};
        m_device->StrokeLines(line, TStrokeStyle{m_pen.Color(), pw, psSolid, false});
    }
    // The position moves even when nothing was drawn, so a chain of LineTo calls keeps its shape.
    m_penPos = TRect{x, y, x, y};
}

// The colour comes from the caller, so the brush and its bsClear style play no part.
void TCanvas::FillFigure(const TFigure& figure, TColor color) {
    if (m_device) m_device->Fill(figure, color);
}

void TCanvas::FillFigure(const TFigure& figure, const TLinearGradient& gradient) {
    if (m_device) m_device->FillGradient(figure, gradient);
}

void TCanvas::FillClip(TColor color) {
    if (m_device) m_device->FillClip(color);
}

void TCanvas::StrokeFigure(const TFigure& figure, const TPen& pen) {
    if (m_device && pen.Style() != psClear) m_device->Stroke(figure, strokeOf(pen));
}

void TCanvas::StrokeLines(std::span<const TPolyline> lines, const TStrokeStyle& stroke) {
    if (m_device) m_device->StrokeLines(lines, stroke);
}

void TCanvas::TextOut(int x, int y, const AnsiString& text) {
    if (!m_device || text.empty()) return;
    m_device->DrawText(m_font, x, y, text);
}

void TCanvas::TextRect(const TRect& rect, const AnsiString& text, TAlignment alignment,
                       bool wordWrap, TTextLayout layout) {
    if (!m_device || text.empty() || rect.right <= rect.left || rect.bottom <= rect.top) return;
    m_device->DrawTextInRect(m_font, rect, text, alignment, wordWrap, layout);
}

int TCanvas::TextWidth(const AnsiString& text) {
    if (text.empty()) return 0;
    return measurer().MeasureText(m_font, text, std::nullopt).width;
}

int TCanvas::TextHeight(const AnsiString& text) {
    // Empty text is measured as a sample, so that an empty line still has a height, although
    // TextWidth gives it no width.
    return measurer()
        .MeasureText(m_font, text.empty() ? AnsiString("Ag") : text, std::nullopt)
        .height;
}

int TCanvas::TextHeightWrapped(const AnsiString& text, int width) {
    // Passing the width, where the other two pass nullopt, is what makes the measurement wrap.
    return measurer().MeasureText(m_font, text.empty() ? AnsiString("Ag") : text, width).height;
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
    if (!m_device || bitmap.Empty()) return;
    // Pixels flushes the bitmap's own canvas first, so drawing still pending there is part of the
    // image.
    m_device->DrawImage(bitmap.Pixels(), Rect(x, y, x + bitmap.Width(), y + bitmap.Height()));
}

void TCanvas::StretchDraw(const TRect& rect, const TBitmap& bitmap) {
    if (!m_device || bitmap.Empty() || rect.right <= rect.left || rect.bottom <= rect.top) return;
    m_device->DrawImage(bitmap.Pixels(), rect);
}
