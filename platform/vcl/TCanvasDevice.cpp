#include "platform/vcl/TCanvasDevice.h"

#include "platform/winapi/Windows.h"

// What every platform's device shares; Create is defined by the device itself.

std::unique_ptr<TCanvasDevice> TCanvasDevice::ForPaint(HDC dc) {
    PixelBuffer* pixels = GetDCPixels(dc);
    RECT area;
    // No box (0: ERROR on Windows, FALSE here) is a context that is not a paint's.
    if (!pixels || GetClipBox(dc, &area) == 0) return nullptr;
    std::unique_ptr<TCanvasDevice> device = Create(*pixels);
    device->Clip(TFigure{
        TFigure::Kind::Rectangle,
        TRectF{double(area.left), double(area.top), double(area.right), double(area.bottom)}});
    return device;
}

TCanvasDevice& TCanvasDevice::Measuring() {
    // One per thread, never freed: it is tiny, and fonts may be measured during static
    // destruction.
    thread_local PixelBuffer* pixels = new PixelBuffer(1, 1);
    thread_local TCanvasDevice* device = Create(*pixels).release();
    return *device;
}
