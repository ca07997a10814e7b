// Linux: snapshots. The region is the emulated one; the file is written through PngFile.
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/rtl/EInOutError.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/PngFile.h"
#include "platform/winapi/RegionObject.h"
#include "platform/winapi/Snapshot.h"
#include "platform/winapi/SnapshotRegion.h"
#include "platform/winapi/WinapiTexts.h"

namespace winapi::detail {

std::vector<bool> WindowRegionMask(HWND hwnd, int width, int height) {
    const HRGN__* region = LiveRegion(GetWindowRgnHandle(hwnd));
    if (!region) return {};
    std::vector<bool> inside(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            inside[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)] = region->contains(x, y);
    return inside;
}

}  // namespace winapi::detail

void WriteWindowSnapshotPng(HWND hwnd, const AnsiString& path) {
    const PixelBuffer image = CreateWindowSnapshot(hwnd);
    errno = 0;
    if (!WritePngFile(image, path))
        throw EInOutError(
            FormatText(winapi::texts::SnapshotWrite,
                       {path, Utf8ToAnsi(std::strerror(errno), TextPolicy::Replace)}));
}
