// Windows: snapshots. The region is the system's (GetWindowRgn gives a copy of it); the file is
// written through the wide-character calls, so that any name 1252 holds can be given.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/rtl/EInOutError.h"
#include "platform/rtl/EOSError.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/PngFile.h"
#include "platform/winapi/Snapshot.h"
#include "platform/winapi/WinapiTexts.h"

namespace {

// Which pixels of a width x height window the region holds, row by row.
std::vector<bool> RegionMask(HRGN region, int width, int height) {
    // Starts all false: after either early return below no pixel counts as inside, and the caller
    // clears the whole picture.
    std::vector<bool> inside(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Asked twice: without a buffer the call returns the bytes needed, with one it fills it.
    const DWORD size = GetRegionData(region, 0, nullptr);
    if (size == 0) return inside;
    std::vector<unsigned char> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (GetRegionData(region, size, data) == 0) return inside;
    const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
    // Right and bottom edges are exclusive. The rectangles are clipped to the picture, since a
    // region may reach past the window: left -5 and right 10 in a picture 8 wide mark x 0 to 7.
    for (DWORD i = 0; i < data->rdh.nCount; ++i) {
        const RECT& r = rects[i];
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, height); ++y)
            for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, width); ++x)
                inside[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)] = true;
    }
    return inside;
}

}  // namespace

PixelBuffer CreateWindowSnapshot(HWND hwnd) {
    const PixelBuffer* store = GetWindowPixels(hwnd);
    if (!store) {
        char text[32];
        std::snprintf(text, sizeof text, "%p", static_cast<void*>(hwnd));
        throw EOSError(FormatText(winapi::texts::InvalidWindow, {text}));
    }
    PixelBuffer image = *store;
    // GetWindowRgn copies into a region that must already exist, so an empty one is made to
    // receive it.
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    // ERROR is also the answer for a window without a region; the picture then stays whole. An
    // empty region is not ERROR and clears every pixel.
    if (region && GetWindowRgn(hwnd, region) != ERROR) {
        const std::vector<bool> inside = RegionMask(region, image.Width(), image.Height());
        // Premultiplied pixels: transparent is all four bytes zero.
        for (int y = 0; y < image.Height(); ++y) {
            std::uint32_t* row = image.Row(y);
            for (int x = 0; x < image.Width(); ++x)
                if (!inside[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width()) +
                            static_cast<std::size_t>(x)])
                    row[x] = 0;
        }
    }
    // Only the copy is deleted; the window keeps its own region.
    if (region) DeleteObject(region);
    return image;
}

void WriteWindowSnapshotPng(HWND hwnd, const AnsiString& path) {
    // Encoded before the file is opened: an invalid window throws here, before CREATE_ALWAYS can
    // empty an existing file of that name.
    const std::vector<std::uint8_t> png = EncodePng(CreateWindowSnapshot(hwnd));
    const std::u16string name = AnsiToUtf16(path);
    // The cast holds because wchar_t is 16 bits wide on Windows, the same as char16_t.
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(name.c_str()), GENERIC_WRITE,
                                    0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw EInOutError(FormatText(winapi::texts::SnapshotWrite, {path, GetLastErrorText()}));
    DWORD written = 0;
    // A write that succeeds but stores fewer bytes than asked counts as a failure too.
    const bool ok =
        WriteFile(file, png.data(), static_cast<DWORD>(png.size()), &written, nullptr) &&
        written == png.size();
    // The text is fetched before CloseHandle, which may change the thread's last error.
    const AnsiString why = ok ? AnsiString() : GetLastErrorText();
    CloseHandle(file);
    if (!ok) throw EInOutError(FormatText(winapi::texts::SnapshotWrite, {path, why}));
}
