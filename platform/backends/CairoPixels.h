#pragma once
// cairo handles owned by unique_ptr, and a PixelBuffer seen as a cairo image surface. For the code
// that draws with cairo (the X11 window system, the cairo canvas device and the pictures) and for
// nothing above it: no header of the UI library or higher may include this one.
//
// Hazard: a wrapped surface reads and writes the buffer's memory in place. The buffer must
// outlive it and keep its size; drawing through it is in the buffer once the surface has been
// flushed (or destroyed).
#include <cairo.h>

#include <memory>

#include "platform/winapi/PixelBuffer.h"

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* surface) const noexcept { cairo_surface_destroy(surface); }
};
struct CairoContextDeleter {
    void operator()(cairo_t* cr) const noexcept { cairo_destroy(cr); }
};
struct CairoPatternDeleter {
    void operator()(cairo_pattern_t* pattern) const noexcept { cairo_pattern_destroy(pattern); }
};
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using CairoContextPtr = std::unique_ptr<cairo_t, CairoContextDeleter>;
using CairoPatternPtr = std::unique_ptr<cairo_pattern_t, CairoPatternDeleter>;

// An ARGB32 image surface over the buffer's pixels (the formats are the same: no copy). A
// surface in error (cairo's nil surface) for an empty buffer; cairo draws nothing on it.
inline CairoSurfacePtr WrapPixels(PixelBuffer& pixels) {
    return CairoSurfacePtr(cairo_image_surface_create_for_data(
        pixels.Bytes(), CAIRO_FORMAT_ARGB32, pixels.Width(), pixels.Height(), pixels.Stride()));
}
// The same for a buffer that is only read (a source): cairo does not write to a source.
inline CairoSurfacePtr WrapPixels(const PixelBuffer& pixels) {
    return WrapPixels(const_cast<PixelBuffer&>(pixels));
}
