// Windows: snapshots. The region is the system's (GetWindowRgn gives a copy of it); the file is
// written through the wide-character calls, so that any name 1252 holds can be given.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/EInOutError.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/PngFile.h"
#include "platform/winapi/Snapshot.h"
#include "platform/winapi/SnapshotRegion.h"
#include "platform/winapi/WinapiTexts.h"

namespace winapi::detail {

std::vector<bool> WindowRegionMask(HWND hwnd, int width, int height) {
    std::vector<bool> inside;
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (region && GetWindowRgn(hwnd, region) != ERROR) {
        inside.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        const DWORD size = GetRegionData(region, 0, nullptr);
        std::vector<unsigned char> buffer(size);
        auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
        if (size != 0 && GetRegionData(region, size, data) != 0) {
            const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
            for (DWORD i = 0; i < data->rdh.nCount; ++i) {
                const RECT& r = rects[i];
                for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, height); ++y)
                    for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, width); ++x)
                        inside[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)] = true;
            }
        }
    }
    if (region) DeleteObject(region);
    return inside;
}

}  // namespace winapi::detail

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
