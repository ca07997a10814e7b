#include "platform/winapi/Snapshot.h"

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "platform/rtl/EInOutError.h"
#include "platform/rtl/EOSError.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/RegionObject.h"
#include "platform/winapi/WinapiTexts.h"

using namespace winapi::detail;

PixelBuffer CreateWindowSnapshot(HWND hwnd) {
    const PixelBuffer* store = GetWindowPixels(hwnd);
    if (!store) {
        char text[32];
        std::snprintf(text, sizeof text, "%p", static_cast<void*>(hwnd));
        throw EOSError(FormatText(winapi::texts::InvalidWindow, {text}));
    }
    PixelBuffer image = *store;
    if (const HRGN__* region = LiveRegion(GetWindowRgnHandle(hwnd))) {
        // Premultiplied pixels: transparent is all four bytes zero.
        for (int y = 0; y < image.Height(); ++y) {
            std::uint32_t* row = image.Row(y);
            for (int x = 0; x < image.Width(); ++x)
                if (!region->contains(x, y)) row[x] = 0;
        }
    }
    return image;
}

void WriteWindowSnapshotPng(HWND hwnd, const AnsiString& path) {
    PixelBuffer image = CreateWindowSnapshot(hwnd);
    // Paths meet the file system in UTF-8.
    const std::string file = AnsiToUtf8(path);
    // cairo only writes the file here: the pixels are already in its format.
    const std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create_for_data(image.Bytes(), CAIRO_FORMAT_ARGB32, image.Width(),
                                            image.Height(), image.Stride()),
        cairo_surface_destroy);
    const cairo_status_t status = cairo_surface_write_to_png(surface.get(), file.c_str());
    if (status != CAIRO_STATUS_SUCCESS)
        throw EInOutError(
            FormatText(winapi::texts::SnapshotWrite, {path, cairo_status_to_string(status)}));
}
