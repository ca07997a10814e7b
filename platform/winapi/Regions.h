#pragma once
// Region helpers beyond the platform's calls, shared by the window systems and snapshots.
#include <vector>

#include "platform/winapi/Windows.h"

// The region as a list of rectangles, one per run of rows whose inside span is the same, top to
// bottom, in the region's own coordinates; exactly the pixels PtInRegion accepts. Empty for an
// empty or invalid region.
std::vector<RECT> RegionRectangles(HRGN region);
