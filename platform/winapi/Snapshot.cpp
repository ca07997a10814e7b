#include "platform/winapi/Snapshot.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/rtl/EOSError.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/SnapshotRegion.h"
#include "platform/winapi/WinapiTexts.h"

PixelBuffer CreateWindowSnapshot(HWND hwnd) {
    const PixelBuffer* store = GetWindowPixels(hwnd);
    if (!store) {
        char text[32];
        std::snprintf(text, sizeof text, "%p", static_cast<void*>(hwnd));
        throw EOSError(FormatText(winapi::texts::InvalidWindow, {text}));
    }
    PixelBuffer image = *store;
    const std::vector<bool> inside =
        winapi::detail::WindowRegionMask(hwnd, image.Width(), image.Height());
    if (inside.empty()) return image;
    // Premultiplied pixels: transparent is all four bytes zero.
    for (int y = 0; y < image.Height(); ++y) {
        std::uint32_t* row = image.Row(y);
        for (int x = 0; x < image.Width(); ++x)
            if (!inside[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width()) +
                        static_cast<std::size_t>(x)])
                row[x] = 0;
    }
    return image;
}
