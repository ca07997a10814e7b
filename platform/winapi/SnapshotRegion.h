#pragma once
// Internal to the OS-call layer: which pixels of a window's backing store its region holds, by
// each system's own region (the emulated one on Linux, GetWindowRgn on Windows). Snapshot.cpp
// builds the picture from it, the same on both.
#include <vector>

#include "platform/winapi/Windows.h"

namespace winapi::detail {

// One flag a pixel, row by row, for a width x height store; empty when the window has no region
// and so shows whole.
std::vector<bool> WindowRegionMask(HWND hwnd, int width, int height);

}  // namespace winapi::detail
