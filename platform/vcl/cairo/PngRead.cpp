/*
 * Decodes a PNG, from memory or from a file, through cairo and repaints the result into a
 * PixelBuffer. Both entry points leave failure to the surface's status, which toPixels checks
 * before it asks for a size, so a failed decode comes out as nullopt.
 */
#include "platform/vcl/PngRead.h"

#include <cstring>

#include "platform/backends/CairoPixels.h"
#include "platform/rtl/AnsiString.h"

namespace {

struct PngReader {
    std::span<const std::uint8_t> data;
    std::size_t offset = 0;
};

cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    // Offset never passes size, so the subtraction cannot wrap. With 10 bytes left and 16 asked
    // for, nothing is copied and the decode fails.
    if (reader->data.size() - reader->offset < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data.data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// cairo gives RGB24 for a PNG without alpha: copied as premultiplied ARGB, opaque.
std::optional<PixelBuffer> toPixels(cairo_surface_t* image) {
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    PixelBuffer pixels(cairo_image_surface_get_width(image), cairo_image_surface_get_height(image));
    const CairoSurfacePtr target = WrapPixels(pixels);
    const CairoContextPtr cr(cairo_create(target.get()));
    cairo_set_source_surface(cr.get(), image, 0, 0);
    // SOURCE replaces the target's pixels, alpha included, instead of blending over them.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    return pixels;
}

}  // namespace

std::optional<PixelBuffer> ReadPng(std::span<const std::uint8_t> data) {
    // May live on the stack: cairo reads the stream before the call below returns.
    PngReader reader{data};
    const CairoSurfacePtr image(cairo_image_surface_create_from_png_stream(readPng, &reader));
    return toPixels(image.get());
}

std::optional<PixelBuffer> ReadPngFile(const AnsiString& fileName) {
    // File names on Linux are UTF-8; ours are 1252.
    const CairoSurfacePtr image(cairo_image_surface_create_from_png(AnsiToUtf8(fileName).c_str()));
    return toPixels(image.get());
}
