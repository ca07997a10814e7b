// Windows: painting. Each form window has a backing store of its own (a PixelBuffer) that the UI
// library draws on; the window's device context only receives it. A paint runs as on the other
// platforms: BeginPaint, the canvas on GetDCPixels of the paint's device context clipped to
// GetClipBox, EndPaint. The window procedure then shows the area of the store on screen.
#include <utility>
#include <vector>

#include "platform/winapi/FormWindowWin32.h"
#include "platform/winapi/StraightArgb.h"
#include "platform/winapi/Windows.h"

using namespace winapi::detail;

namespace {

constexpr std::size_t LentKept = 4;

// This thread's paints.
struct Paints {
    // Under way, innermost last (a paint handler may show a dialog that paints too), each with
    // the store it draws on.
    std::vector<std::pair<HWND, std::shared_ptr<PixelBuffer>>> running;
    // Stores handed to paints outside WM_PAINT (a hidden window painted for a snapshot). Their
    // end, EndPaint, is the system's and tells us nothing, so the last few (LentKept) are kept
    // alive: such a paint runs to its end before the next begins, and a resize or a destruction
    // meanwhile must not free the pixels it draws on.
    std::vector<std::shared_ptr<PixelBuffer>> lent;
};

Paints& ThreadPaints() {
    return PerThread<Paints>();
}

struct PaintScope {
    PaintScope(HWND hwnd, std::shared_ptr<PixelBuffer> store) {
        ThreadPaints().running.emplace_back(hwnd, std::move(store));
    }
    ~PaintScope() { ThreadPaints().running.pop_back(); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
};

// A 32-bit top-down DIB over the buffer's rows: its layout is the buffer's own.
BITMAPINFO DibOf(const PixelBuffer& pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pixels.Width();
    info.bmiHeader.biHeight = -pixels.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

void Present(HWND hwnd, const PixelBuffer& store, const RECT& area) {
    if (store.Empty()) return;
    const HDC dc = GetDC(hwnd);
    if (!dc) return;
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    const BITMAPINFO info = DibOf(store);
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(store.Width()),
                      static_cast<DWORD>(store.Height()), 0, 0, 0,
                      static_cast<UINT>(store.Height()), store.Bytes(), &info, DIB_RGB_COLORS);
    ReleaseDC(hwnd, dc);
}

// An icon of the picture: colour with straight alpha, as 32-bit icons take it.
HICON MakeIcon(const PixelBuffer& picture) {
    PixelBuffer straight(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) straight.Row(y)[x] = picture.StraightAt(x, y);
    const BITMAPINFO info = DibOf(straight);
    void* bits = nullptr;
    const HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!colour) return nullptr;
    std::copy(straight.Bytes(),
              straight.Bytes() + static_cast<std::size_t>(straight.Stride()) *
                                     static_cast<std::size_t>(straight.Height()),
              static_cast<unsigned char*>(bits));
    const HBITMAP mask = CreateBitmap(picture.Width(), picture.Height(), 1, 1, nullptr);
    ICONINFO icon{};
    icon.fIcon = TRUE;
    icon.hbmMask = mask;
    icon.hbmColor = colour;
    const HICON made = mask ? CreateIconIndirect(&icon) : nullptr;
    if (mask) DeleteObject(mask);
    DeleteObject(colour);
    return made;
}

}  // namespace

namespace winapi::detail {

void ResizeStore(FormWindow& window, int width, int height) {
    if (window.store && window.store->Width() == width && window.store->Height() == height) return;
    auto store = std::make_shared<PixelBuffer>(width, height);
    if (window.store) store->CopyFrom(*window.store);
    window.store = std::move(store);
}

void PaintWindow(HWND hwnd, FormWindow& window, const std::function<void()>& paint) {
    RECT area{};
    const bool invalid = GetUpdateRect(hwnd, &area, FALSE) != FALSE;
    {
        const PaintScope scope(hwnd, window.store);
        paint();
    }
    // The form may be gone now; a procedure that did not paint leaves the area invalid, and
    // WM_PAINT would come back for ever: validate it as the default would.
    FormWindow* still = FindForm(hwnd);
    if (!still) return;
    if (GetUpdateRect(hwnd, nullptr, FALSE)) ValidateRect(hwnd, nullptr);
    if (invalid && IsWindowVisible(hwnd) && still->store) Present(hwnd, *still->store, area);
}

}  // namespace winapi::detail

PixelBuffer* GetDCPixels(HDC dc) {
    if (!dc) return nullptr;
    const HWND hwnd = WindowFromDC(dc);
    if (!hwnd) return nullptr;
    Paints& paints = ThreadPaints();
    for (auto it = paints.running.rbegin(); it != paints.running.rend(); ++it)
        if (it->first == hwnd) return it->second.get();
    FormWindow* window = FindForm(hwnd);
    if (!window || !window->store) return nullptr;
    if (paints.lent.size() == LentKept) paints.lent.erase(paints.lent.begin());
    paints.lent.push_back(window->store);
    return window->store.get();
}

const PixelBuffer* GetWindowPixels(HWND hwnd) {
    const FormWindow* window = FindForm(hwnd);
    return window ? window->store.get() : nullptr;
}

void SetWindowIcon(HWND hwnd, const PixelBuffer& icon) {
    FormWindow* window = FindForm(hwnd);
    if (!window) return;
    const HICON made = icon.Empty() ? nullptr : MakeIcon(icon);
    SendMessageA(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(made));
    SendMessageA(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(made));
    if (window->icon) DestroyIcon(window->icon);
    window->icon = made;
}
