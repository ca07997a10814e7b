/*
 * Takes the window's backing store, blanks what its region excludes and can save the result as a
 * PNG. The region handle comes from the calling thread's own window table, and HRGN__::contains
 * decides pixel by pixel, as it does for hit testing.
 */
#include "platform/winapi/Snapshot.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/rtl/EInOutError.h"
#include "platform/rtl/EOSError.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/PngFile.h"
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
    // A window without a region has a null handle, for which LiveRegion gives nullptr, so the
    // whole rectangle is kept.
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
    const PixelBuffer image = CreateWindowSnapshot(hwnd);
    // Cleared first, so that the reason given below cannot be left over from an earlier call.
    errno = 0;
    if (!WritePngFile(image, path))
        throw EInOutError(
            FormatText(winapi::texts::SnapshotWrite,
                       {path, Utf8ToAnsi(std::strerror(errno), TextPolicy::Replace)}));
}
