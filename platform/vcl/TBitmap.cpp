#include "platform/vcl/TBitmap.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/EInOutError.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/EInvalidGraphic.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/VclTexts.h"
#include "platform/winapi/StraightArgb.h"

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

// Pictures are kept as ARGB32 whatever the PNG held, so that drawing and Pixel need one format.
cairo_surface_t* toArgb(cairo_surface_t* image) {
    if (cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32) return image;
    const int w = cairo_image_surface_get_width(image);
    const int h = cairo_image_surface_get_height(image);
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    return argb;
}

}  // namespace

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
    if (m_canvas && m_canvas->Handle()) cairo_destroy(m_canvas->Handle());
    if (m_surface) cairo_surface_destroy(m_surface);
}

int TBitmap::Width() const {
    return m_surface ? cairo_image_surface_get_width(m_surface) : 0;
}

int TBitmap::Height() const {
    return m_surface ? cairo_image_surface_get_height(m_surface) : 0;
}

void TBitmap::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        setSurface(nullptr);
        return;
    }
    setSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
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
    cairo_surface_t* image = cairo_image_surface_create_from_png_stream(readPng, &reader);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        throw EInvalidGraphic(FormatText(vcl::texts::BadPng, {"(dados)"}));
    }
    setSurface(toArgb(image));
}

void TBitmap::LoadFromFile(const AnsiString& fileName) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(fileName.c_str());
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        throw EInvalidGraphic(FormatText(vcl::texts::BadPng, {fileName}));
    }
    setSurface(toArgb(image));
}

void TBitmap::SaveToPngFile(const AnsiString& fileName) const {
    if (!m_surface ||
        cairo_surface_write_to_png(m_surface, fileName.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw EInOutError(FormatText(vcl::texts::PngWrite, {fileName}));
    }
}

void TBitmap::Assign(const TBitmap& source) {
    if (&source == this) return;
    if (!source.m_surface) {
        setSurface(nullptr);
        return;
    }
    const int w = source.Width(), h = source.Height();
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, source.m_surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    setSurface(copy);
}

TCanvas& TBitmap::Canvas() {
    if (!m_canvas) {
        m_canvas = std::make_unique<TCanvas>();
        if (m_surface) m_canvas->SetHandle(cairo_create(m_surface));
    }
    return *m_canvas;
}

std::uint32_t TBitmap::Pixel(int x, int y) const {
    if (!m_surface || x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
    cairo_surface_flush(m_surface);
    const unsigned char* row =
        cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
    std::uint32_t p;
    std::memcpy(&p, row + 4 * x, 4);
    return StraightArgb(p);
}

void TBitmap::setSurface(cairo_surface_t* surface) {
    // A canvas bound to the old picture must not draw into freed memory.
    if (m_canvas && m_canvas->Handle()) {
        cairo_destroy(m_canvas->Handle());
        m_canvas->SetHandle(nullptr);
    }
    if (m_surface) cairo_surface_destroy(m_surface);
    m_surface = surface;
    if (m_surface) {
        if (m_canvas) m_canvas->SetHandle(cairo_create(m_surface));
    }
    if (OnChange) OnChange(this);
}
