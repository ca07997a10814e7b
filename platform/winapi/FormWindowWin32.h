#pragma once
// Internal, Windows: what the layer keeps for one form window (in its GWLP_USERDATA, from
// WM_NCCREATE to WM_NCDESTROY), and what the layer's Windows sources share.
#include <functional>
#include <memory>
#include <new>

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

// This thread's T, made on first use and freed when the thread ends (by the system, through a
// fiber-local slot). Hazard: not a thread_local object. With this compiler's emulated TLS, the
// destructor of a thread_local in a DLL may run after the thread's storage is freed: a thread
// that painted or typed through the layer crashed as it ended.
// Called by the system, in its calling convention (stdcall on 32-bit Windows).
template <class T>
void NTAPI DeletePerThread(void* data) {
    delete static_cast<T*>(data);
}

template <class T>
T& PerThread() {
    static const DWORD slot = FlsAlloc(&DeletePerThread<T>);
    if (slot == FLS_OUT_OF_INDEXES) throw std::bad_alloc();
    auto* state = static_cast<T*>(FlsGetValue(slot));
    if (!state) {
        auto made = std::make_unique<T>();
        if (!FlsSetValue(slot, made.get())) throw std::bad_alloc();
        state = made.release();
    }
    return *state;
}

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
