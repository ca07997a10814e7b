#pragma once
// A picture in memory: a PixelBuffer (premultiplied alpha), drawn with its alpha by TCanvas::Draw.
// Loaded from a module's resource of type "PNG".
#include <cstdint>
#include <memory>
#include <span>

#include "platform/classes/TNotifyEvent.h"
#include "platform/classes/TPersistent.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Module.h"
#include "platform/winapi/PixelBuffer.h"

class TCanvas;
class TCanvasDevice;

class TBitmap : public TPersistent {
public:
    TBitmap();
    ~TBitmap() override;

    int Width() const;
    int Height() const;
    bool Empty() const { return m_pixels.Empty(); }
    // A transparent picture of that size (0 x 0 empties it).
    void SetSize(int width, int height);

    // The resource of type "PNG" and that name in the module (its resource module first).
    // EResNotFound when there is none; EInvalidGraphic (an Exception) when it is not a PNG.
    void LoadFromResourceName(HMODULE instance, const AnsiString& name);
    void LoadFromPngData(std::span<const std::uint8_t> data);
    void LoadFromFile(const AnsiString& fileName);
    void SaveToPngFile(const AnsiString& fileName) const;
    void Assign(const TBitmap& source);

    // Draws into the picture; valid while the picture keeps its size.
    TCanvas& Canvas();
    // The pixels, with whatever the canvas drew; valid while the picture keeps its size.
    const PixelBuffer& Pixels() const;
    // 0xAARRGGBB of one pixel, alpha undone; 0 outside.
    std::uint32_t Pixel(int x, int y) const;

    TNotifyEvent OnChange;

private:
    void setPixels(PixelBuffer pixels);

    PixelBuffer m_pixels;
    // The canvas's device over m_pixels, made with the canvas and again with every new picture.
    std::unique_ptr<TCanvasDevice> m_device;
    std::unique_ptr<TCanvas> m_canvas;
};
