#include "platform/winapi/Snapshot.h"

#include <cstdint>
#include <cstdio>

#include "platform/rtl/EInOutError.h"
#include "platform/rtl/EOSError.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/RegionObject.h"
#include "platform/winapi/WinapiTexts.h"

using namespace winapi::detail;

cairo_surface_t* CreateWindowSnapshot(HWND hwnd) {
    cairo_surface_t* store = GetWindowSurface(hwnd);
    if (!store) {
        char text[32];
        std::snprintf(text, sizeof text, "%p", static_cast<void*>(hwnd));
        throw EOSError(FormatText(winapi::texts::InvalidWindow, {text}));
    }
    cairo_surface_flush(store);
    const int width = cairo_image_surface_get_width(store),
              height = cairo_image_surface_get_height(store);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(image);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, store, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    if (const HRGN__* region = LiveRegion(GetWindowRgnHandle(hwnd))) {
        // Premultiplied pixels: transparent is all four bytes zero.
        unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int y = 0; y < height; ++y) {
            auto* row =
                reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < width; ++x)
                if (!region->contains(x, y)) row[x] = 0;
        }
        cairo_surface_mark_dirty(image);
    }
    return image;
}

void WriteWindowSnapshotPng(HWND hwnd, const AnsiString& path) {
    cairo_surface_t* image = CreateWindowSnapshot(hwnd);
    // Paths meet the file system in UTF-8.
    std::string file;
    try {
        file = AnsiToUtf8(path);
    } catch (...) {
        cairo_surface_destroy(image);
        throw;
    }
    const cairo_status_t status = cairo_surface_write_to_png(image, file.c_str());
    cairo_surface_destroy(image);
    if (status != CAIRO_STATUS_SUCCESS)
        throw EInOutError(
            FormatText(winapi::texts::SnapshotWrite, {path, cairo_status_to_string(status)}));
}
