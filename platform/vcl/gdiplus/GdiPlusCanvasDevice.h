#pragma once
// Internal to the UI library (its Windows build): the canvas device on Windows. GDI+ gives the
// outlines (a pen's width, dashes, caps and joins widened into figures), GDI the text in the
// window's fonts; the pixels themselves are written here, each edge by the area it covers
// (CoverageRaster), so that shapes are antialiased the same under wine as on Windows.
//
// Text: GDI leaves the alpha of the pixels it draws at 0, so glyphs are never drawn on the
// target itself: each line is drawn white on black into a mask of its own, and the mask's grey
// is the cover with which the font's colour goes over the target, alpha included. A character
// the font's face lacks, or that a shipped face draws wrong (FontSetup.h), comes from a fallback
// face of the same kind, in the face's cell when it is of fixed pitch.
//
// Hazard: GDI+ is started the first time an outline is drawn, never from a static constructor
// (a DLL's static constructors run under the loader lock, where GdiplusStartup may deadlock),
// and never shut down (the same lock holds at unload).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/vcl/TCanvasDevice.h"

class GdiPlusCanvasDevice : public TCanvasDevice {
public:
    explicit GdiPlusCanvasDevice(PixelBuffer& target);
    // Over pixels held elsewhere (a DIB section): the top row at `top`, rows `stride` bytes
    // apart, negative for a bottom-up bitmap. The memory must outlive the device.
    GdiPlusCanvasDevice(std::uint8_t* top, int width, int height, std::ptrdiff_t stride);
    ~GdiPlusCanvasDevice() override;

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

    // Whole pixels of the target, right and bottom exclusive.
    struct Box {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool Empty() const noexcept { return right <= left || bottom <= top; }
    };

private:
    // The clip: a box, and inside it the cover of each pixel when the clip is not the box
    // itself (a rounded or fractional figure). Shared between saved states until narrowed.
    struct State {
        double dx = 0, dy = 0;
        Box box;
        std::shared_ptr<const std::vector<std::uint8_t>> mask;  // box-sized, or none
    };
    class Text;

    std::uint32_t* row(int y) const noexcept;
    std::uint8_t clipAt(int x, int y) const noexcept;
    // The clip's cover along row y of its box, or nullptr when the clip is its box.
    const std::uint8_t* clipRow(int y) const noexcept;
    // The polygons over the target's pixels (the translation applied), covered with the
    // colour each pixel's `source` gives (premultiplied ARGB).
    template <class Source>
    void cover(const std::vector<std::vector<TPointF>>& polygons, Source&& source);
    template <class Source>
    void coverRectangle(TPointF a, TPointF b, Source& source);
    // A mask of cover over the target's pixels from (left, top), the colour over it.
    void coverMask(int left, int top, int width, int height, const std::uint8_t* mask,
                   std::uint32_t color);
    std::vector<std::vector<TPointF>> polygonsOf(const TFigure& figure) const;
    std::vector<std::vector<TPointF>> widened(std::vector<std::vector<TPointF>> lines,
                                              const std::vector<bool>& closed,
                                              const TStrokeStyle& stroke) const;

    std::uint8_t* m_top;
    int m_width, m_height;
    std::ptrdiff_t m_stride;
    State m_state;
    std::vector<State> m_saved;
};
