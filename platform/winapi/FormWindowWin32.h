#pragma once
// Internal, Windows: what the layer keeps for one form window (in its GWLP_USERDATA, from
// WM_NCCREATE to WM_NCDESTROY), and what the layer's Windows sources share.
#include <functional>
#include <memory>

#include "platform/winapi/PixelBuffer.h"
#include "platform/winapi/Windows.h"

namespace winapi::detail {

struct FormWindow {
    FormWindow() = default;
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    WNDPROC proc = nullptr;
    void* userData = nullptr;
    HCURSOR cursor = nullptr;  // shared, never destroyed
    HICON icon = nullptr;      // owned
    // The backing store, the window's size. A paint under way holds it too and keeps drawing on
    // the store it began with if the window is resized or destroyed meanwhile: a resize makes a
    // new store, it never changes this one.
    std::shared_ptr<PixelBuffer> store;
};

// The module this layer is in: the instance its window classes are registered with.
HINSTANCE ThisModule();
// The data of one of our form windows; nullptr for anything else, a window of another class
// (whose user data is not ours to read) included.
FormWindow* FindForm(HWND hwnd);

// Painting steps of the window procedure (PaintWin32.cpp).
// A store of the new size, keeping what was drawn where it still fits.
void ResizeStore(FormWindow& window, int width, int height);
// Runs the form's WM_PAINT (`paint`) with the window's store as the pixels its device context
// draws on, validates what it left invalid and shows the area on screen.
void PaintWindow(HWND hwnd, FormWindow& window, const std::function<void()>& paint);

}  // namespace winapi::detail
