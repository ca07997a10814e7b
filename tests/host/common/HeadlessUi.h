#pragma once
// What the host libraries' window tests share: the headless window system chosen before the
// first window, a way to reach it for injected input, and pixel probes of a window's picture.
#include <cairo.h>

#include <cstdint>

#include "platform/backends/headless/HeadlessWindowSystem.h"
#include "platform/vcl/TApplication.h"
#include "platform/winapi/Snapshot.h"
#include "platform/winapi/WindowSystem.h"

namespace hosttest {

inline HeadlessWindowSystem& Headless() {
    static bool chosen = [] {
        UseWindowSystem("headless");
        return true;
    }();
    (void)chosen;
    return dynamic_cast<HeadlessWindowSystem&>(CurrentWindowSystem());
}

// 0xRRGGBB of the window's pixel as it shows (outside the region: 0xFF000000 | 0 is never
// returned; transparent pixels give 0x1000000 so that they never equal a colour).
inline std::uint32_t Pixel(HWND hwnd, int x, int y) {
    cairo_surface_t* s = CreateWindowSnapshot(hwnd);
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::uint32_t argb = 0;
    if (x >= 0 && y >= 0 && x < cairo_image_surface_get_width(s) &&
        y < cairo_image_surface_get_height(s)) {
        argb = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    }
    cairo_surface_destroy(s);
    if ((argb >> 24) != 0xFF) return 0x1000000;
    return argb & 0xFFFFFF;
}

// Lets every pending message, paint included, run.
inline void Settle() {
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
}

}  // namespace hosttest
