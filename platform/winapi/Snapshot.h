#pragma once
// A picture of a window as it would show on screen: its backing store, with every pixel outside
// its region fully transparent. Shared by both window systems and by tests.
#include "platform/rtl/AnsiString.h"
#include "platform/winapi/PixelBuffer.h"
#include "platform/winapi/Windows.h"

// A copy of the window's backing store with the pixels outside its region cleared. EOSError for
// a handle that is not a window.
PixelBuffer CreateWindowSnapshot(HWND hwnd);
// The same, written as a PNG file; EInOutError naming the file when it cannot be written.
void WriteWindowSnapshotPng(HWND hwnd, const AnsiString& path);
