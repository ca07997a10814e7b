#pragma once
// Internal: what an HRGN points to. A region is a rectangle, optionally with its corners cut by
// an ellipse; a pixel belongs to it when the pixel's centre does. Hit testing (PtInRegion, the
// mouse filter), the native shape (RegionRectangles) and snapshots all ask contains(), so they
// can never disagree about a pixel.
#include <vector>

#include "platform/winapi/Windows.h"

struct HRGN__ {
    RECT bounds;           // normalised: left <= right, top <= bottom
    int ellipseWidth = 0;  // 0: square corners
    int ellipseHeight = 0;
    HWND owner = nullptr;  // the window that owns it after SetWindowRgn

    bool contains(int x, int y) const;
    // One rectangle per run of rows with the same span, top to bottom.
    std::vector<RECT> rectangles() const;
};

namespace winapi::detail {
// The region behind a handle, or nullptr when the handle is not a live region.
HRGN__* LiveRegion(HRGN region);
// Frees a region whatever its owner (the window that owns it is going away).
void FreeRegion(HRGN region);
}  // namespace winapi::detail
