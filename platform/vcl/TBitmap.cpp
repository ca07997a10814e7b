#include "platform/vcl/TBitmap.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/backends/CairoPixels.h"
#include "platform/rtl/EInOutError.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/EInvalidGraphic.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/VclTexts.h"
#include "platform/winapi/PngFile.h"

namespace {

struct PngReader {
    std::span<const std::uint8_t> data;
    std::size_t offset = 0;
};

cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    if (reader->data.size() - reader->offset < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data.data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// Pictures are kept as premultiplied ARGB whatever the PNG held, so that drawing and Pixel need
// one format.
PixelBuffer toPixels(cairo_surface_t* image) {
    PixelBuffer pixels(cairo_image_surface_get_width(image), cairo_image_surface_get_height(image));
    const CairoSurfacePtr target = WrapPixels(pixels);
    const CairoContextPtr cr(cairo_create(target.get()));
    cairo_set_source_surface(cr.get(), image, 0, 0);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    return pixels;
}

}  // namespace

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() = default;

int TBitmap::Width() const {
    return m_pixels.Width();
}

int TBitmap::Height() const {
    return m_pixels.Height();
}

void TBitmap::SetSize(int width, int height) {
    setPixels(PixelBuffer(width, height));
}

void TBitmap::LoadFromResourceName(HMODULE instance, const AnsiString& name) {
    const std::span<const std::uint8_t> data = LoadResource(instance, "PNG", name);
    try {
        LoadFromPngData(data);
    } catch (const EInvalidGraphic&) {
        throw EInvalidGraphic(FormatText(vcl::texts::BadPng, {name}));
    }
}

void TBitmap::LoadFromPngData(std::span<const std::uint8_t> data) {
    PngReader reader{data};
    const CairoSurfacePtr image(cairo_image_surface_create_from_png_stream(readPng, &reader));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS)
        throw EInvalidGraphic(FormatText(vcl::texts::BadPng, {"(dados)"}));
    setPixels(toPixels(image.get()));
}

void TBitmap::LoadFromFile(const AnsiString& fileName) {
    const CairoSurfacePtr image(cairo_image_surface_create_from_png(fileName.c_str()));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS)
        throw EInvalidGraphic(FormatText(vcl::texts::BadPng, {fileName}));
    setPixels(toPixels(image.get()));
}

void TBitmap::SaveToPngFile(const AnsiString& fileName) const {
    if (Empty() || !WritePngFile(Pixels(), fileName))
        throw EInOutError(FormatText(vcl::texts::PngWrite, {fileName}));
}

void TBitmap::Assign(const TBitmap& source) {
    if (&source == this) return;
    setPixels(source.Pixels());
}

TCanvas& TBitmap::Canvas() {
    if (!m_canvas) {
        m_canvas = std::make_unique<TCanvas>();
        if (!m_pixels.Empty()) m_device = TCanvasDevice::Create(m_pixels);
        m_canvas->SetDevice(m_device.get());
    }
    return *m_canvas;
}

const PixelBuffer& TBitmap::Pixels() const {
    if (m_device) m_device->Flush();
    return m_pixels;
}

std::uint32_t TBitmap::Pixel(int x, int y) const {
    return Pixels().StraightAt(x, y);
}

void TBitmap::setPixels(PixelBuffer pixels) {
    // A canvas bound to the old picture must not draw into freed memory.
    if (m_canvas) m_canvas->SetDevice(nullptr);
    m_device.reset();
    m_pixels = std::move(pixels);
    if (m_canvas && !m_pixels.Empty()) {
        m_device = TCanvasDevice::Create(m_pixels);
        m_canvas->SetDevice(m_device.get());
    }
    if (OnChange) OnChange(this);
}
