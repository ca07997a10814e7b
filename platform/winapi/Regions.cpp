#include "platform/winapi/Regions.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unordered_set>

#include "platform/winapi/RegionObject.h"

namespace {

// Regions may be made on any thread (a worker can prepare one): the set of live ones is shared.
std::mutex g_regionsMutex;
std::unordered_set<HRGN__*>& LiveRegions() {
    static std::unordered_set<HRGN__*> regions;
    return regions;
}

// Corner ellipses larger than this are clamped: the products in contains() must fit in 64 bits.
constexpr int MaxEllipse = 30000;

HRGN Register(HRGN__* region) {
    std::lock_guard lock(g_regionsMutex);
    LiveRegions().insert(region);
    return region;
}

RECT Normalised(int x1, int y1, int x2, int y2) {
    return RECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

}  // namespace

bool HRGN__::contains(int x, int y) const {
    // Doubled coordinates keep the pixel centres (x + 0.5) and the ellipse centres integral.
    const std::int64_t X = 2 * std::int64_t{x} + 1, Y = 2 * std::int64_t{y} + 1;
    const std::int64_t L = 2 * std::int64_t{bounds.left}, R = 2 * std::int64_t{bounds.right};
    const std::int64_t T = 2 * std::int64_t{bounds.top}, B = 2 * std::int64_t{bounds.bottom};
    if (X < L || X > R || Y < T || Y > B) return false;
    if (ellipseWidth == 0 || ellipseHeight == 0) return true;
    // The doubled radii are the ellipse's width and height.
    const std::int64_t w = ellipseWidth, h = ellipseHeight;
    const std::int64_t dx = X < L + w ? X - (L + w) : (X > R - w ? X - (R - w) : 0);
    const std::int64_t dy = Y < T + h ? Y - (T + h) : (Y > B - h ? Y - (B - h) : 0);
    if (dx == 0 || dy == 0) return true;
    return dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
}

std::vector<RECT> HRGN__::rectangles() const {
    std::vector<RECT> out;
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) return out;
    const int halfWidth = (bounds.right - bounds.left + 1) / 2;
    for (int y = bounds.top; y < bounds.bottom; ++y) {
        // The shape is symmetric about the vertical axis: find the left end, mirror it.
        int left = bounds.left;
        while (left < bounds.left + halfWidth && !contains(left, y)) ++left;
        if (!contains(left, y)) continue;
        const int right = bounds.left + bounds.right - left;
        if (!out.empty() && out.back().bottom == y && out.back().left == left &&
            out.back().right == right)
            out.back().bottom = y + 1;
        else
            out.push_back(RECT{left, y, right, y + 1});
    }
    return out;
}

namespace winapi::detail {

HRGN__* LiveRegion(HRGN region) {
    std::lock_guard lock(g_regionsMutex);
    return LiveRegions().count(region) ? region : nullptr;
}

void FreeRegion(HRGN region) {
    {
        std::lock_guard lock(g_regionsMutex);
        if (!LiveRegions().erase(region)) return;
    }
    delete region;
}

}  // namespace winapi::detail

HRGN CreateRectRgn(int x1, int y1, int x2, int y2) {
    auto* region = new HRGN__;
    region->bounds = Normalised(x1, y1, x2, y2);
    return Register(region);
}

HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h) {
    auto* region = new HRGN__;
    region->bounds = Normalised(x1, y1, x2, y2);
    // An ellipse wider than the rectangle is the rectangle's width (the corners meet).
    const int width = region->bounds.right - region->bounds.left;
    const int height = region->bounds.bottom - region->bounds.top;
    region->ellipseWidth = std::min({std::abs(w), width, MaxEllipse});
    region->ellipseHeight = std::min({std::abs(h), height, MaxEllipse});
    return Register(region);
}

BOOL PtInRegion(HRGN region, int x, int y) {
    const HRGN__* r = winapi::detail::LiveRegion(region);
    return r && r->contains(x, y) ? TRUE : FALSE;
}

BOOL GetRgnBox(HRGN region, RECT* box) {
    const HRGN__* r = winapi::detail::LiveRegion(region);
    if (!r || !box) return FALSE;
    *box = r->bounds;
    return TRUE;
}

BOOL DeleteObject(HRGN region) {
    HRGN__* r = winapi::detail::LiveRegion(region);
    // A region handed to a window belongs to the window from then on.
    if (!r || r->owner) return FALSE;
    winapi::detail::FreeRegion(region);
    return TRUE;
}

std::vector<RECT> RegionRectangles(HRGN region) {
    const HRGN__* r = winapi::detail::LiveRegion(region);
    return r ? r->rectangles() : std::vector<RECT>{};
}
