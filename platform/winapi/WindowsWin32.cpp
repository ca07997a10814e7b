// Windows: form windows. One window class of our own whose procedure (FormProc) stands between
// the system and the procedure a form gives: it keeps the form's data, answers what the UI
// library leaves to the platform (the cursor, the background, the mouse capture, painting that
// nobody did) and hands every other message the form does not take to DefWindowProcA.
//
// Hazard: a form's procedure may destroy its own window (a dialog closing itself, a handler
// freeing its form). After a call into it, FormProc touches nothing of the window but what
// GetWindowLongPtr gives again.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/rtl/EOSError.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/FormWindowWin32.h"
#include "platform/winapi/MessageInput.h"
#include "platform/winapi/WinapiTexts.h"
#include "platform/winapi/WindowDpiScope.h"
#include "platform/winapi/Windows.h"

using namespace winapi::detail;

namespace {

constexpr const char* FormClassName = "CotacoesFormWindow";
// Windows takes sizes up to 16 bits in places (regions, DIBs a window is drawn into).
constexpr int MaxWindowSize = 32767;

ATOM g_formClass = 0;

// Touch: a finger held on a key would become a right-click once the system's press-and-hold
// ring has run, and the press would be lost; a quick stroke would become a flick (a scroll or a
// back gesture). Both are refused for every window of the layer: the property is read by the
// system's pen and touch service when the window is touched, and the query message by systems
// that ask instead. A press stays the left-button press and release it is promoted to.
// The values are <tpcshrd.h>'s, which would bring the COM headers with it.
constexpr const wchar_t* TabletPropertyName = L"MicrosoftTabletPenServiceProperty";
constexpr DWORD TabletDisablePressAndHold = 0x00000001;
constexpr DWORD TabletDisableFlicks = 0x00010000;
constexpr DWORD TabletGestures = TabletDisablePressAndHold | TabletDisableFlicks;
constexpr UINT WmTabletQuerySystemGestureStatus = 0x02CC;

void RefuseTabletGestures(HWND hwnd) {
    SetPropW(hwnd, TabletPropertyName,
             reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(TabletGestures)));
}

void ForgetTabletGestures(HWND hwnd) {
    // A property must be removed before its window goes, or the system keeps its entry.
    RemovePropW(hwnd, TabletPropertyName);
}
// The form window of this thread that was active last: where scripted input goes while another
// program holds the foreground and the thread has no active window.
thread_local HWND t_lastActive = nullptr;

// The messages a form's procedure takes instead of the default: its results count.
bool TakenByForm(UINT msg) {
    // Every keyboard and pointer message the layer routes (MessageInput.h): one list for both.
    if (InputKind(msg) != MessageInput::None) return true;
    switch (msg) {
        case WM_CLOSE:
        case WM_TIMER:
            return true;
        default:
            // Our own messages; registered ones (0xC000 and up) belong to others.
            return msg >= WM_USER && msg < 0xC000;
    }
}

// Notifications a form hears of that the default must still see: WM_ACTIVATE's default gives
// the window the keyboard focus, without which no key would ever reach it.
bool NotifiedToForm(UINT msg) {
    switch (msg) {
        case WM_DESTROY:
        case WM_MOVE:
        case WM_SIZE:
        case WM_ACTIVATE:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ENABLE:
        case WM_SHOWWINDOW:
            return true;
        default:
            return false;
    }
}

FormWindow* DataOf(HWND hwnd) {
    return reinterpret_cast<FormWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

LRESULT Forward(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const FormWindow* window = DataOf(hwnd);
    return window && window->proc ? window->proc(hwnd, msg, wParam, lParam) : 0;
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCCREATE: {
            // CreateWindowA hands over the window's data here; from now on the window owns it.
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            auto* slot = static_cast<std::unique_ptr<FormWindow>*>(create->lpCreateParams);
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(slot->release()));
            RefuseTabletGestures(hwnd);
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        }
        case WM_NCDESTROY: {
            if (t_lastActive == hwnd) t_lastActive = nullptr;
            ForgetTabletGestures(hwnd);
            const LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
            delete DataOf(hwnd);
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            return result;
        }
        case WmTabletQuerySystemGestureStatus:
            return TabletGestures;
        case WM_ERASEBKGND:
            return 1;  // the UI library paints every pixel: an erase first would only flicker
        case WM_SETCURSOR:
            if (const FormWindow* window = DataOf(hwnd);
                window && window->cursor && LOWORD(lParam) == HTCLIENT) {
                SetCursor(window->cursor);
                return TRUE;
            }
            break;
        case WM_PAINT:
            if (FormWindow* window = DataOf(hwnd)) {
                PaintWindow(hwnd, *window, [=] { Forward(hwnd, msg, wParam, lParam); });
                return 0;
            }
            break;
        case WM_SIZE:
            // The store first: the form lays itself out and paints at the new size.
            if (FormWindow* window = DataOf(hwnd))
                ResizeStore(*window, LOWORD(lParam), HIWORD(lParam));
            break;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) t_lastActive = hwnd;
            break;
        case WM_LBUTTONDOWN:
            // The pressed control follows the button wherever it goes until it is released.
            SetCapture(hwnd);
            return Forward(hwnd, msg, wParam, lParam);
        case WM_LBUTTONUP: {
            const LRESULT result = Forward(hwnd, msg, wParam, lParam);
            if (GetCapture() == hwnd) ReleaseCapture();
            return result;
        }
        default:
            break;
    }
    if (TakenByForm(msg)) return Forward(hwnd, msg, wParam, lParam);
    if (NotifiedToForm(msg)) Forward(hwnd, msg, wParam, lParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterFormClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &FormProc;
        wc.hInstance = ThisModule();
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = FormClassName;
        g_formClass = RegisterClassExA(&wc);
    });
    if (!g_formClass)
        throw EOSError(FormatText(winapi::texts::CreateWindowFailed, {GetLastErrorText()}));
}

}  // namespace

namespace winapi::detail {

FormWindow::~FormWindow() {
    if (icon) DestroyIcon(icon);
}

FormWindow* FindForm(HWND hwnd) {
    if (!hwnd || !IsWindow(hwnd) || !g_formClass) return nullptr;
    if (GetClassLongPtrA(hwnd, GCW_ATOM) != g_formClass) return nullptr;
    return DataOf(hwnd);
}

HINSTANCE ThisModule() {
    static const char anchor = 0;
    HMODULE module = nullptr;
    GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        &anchor, &module);
    return module;
}

}  // namespace winapi::detail

HWND CreateWindowA(const WindowCreateParams& params) {
    if (params.width < 0 || params.height < 0 || params.width > MaxWindowSize ||
        params.height > MaxWindowSize)
        throw EOSError(FormatText(winapi::texts::BadWindowSize,
                                  {std::to_string(params.width), std::to_string(params.height)}));
    RegisterFormClass();
    auto window = std::make_unique<FormWindow>();
    window->proc = params.proc;
    window->userData = params.userData;
    window->store = std::make_shared<PixelBuffer>(params.width, params.height);
    // A dialog's owner that has gone is no owner (the system would refuse the window).
    const HWND owner = params.owner && IsWindow(params.owner) ? params.owner : nullptr;
    // A window keeps the DPI context it is made in for good: the layer's own, whatever the
    // calling thread's (WindowDpiScope.h).
    const WindowDpiScope dpi;
    const HWND hwnd =
        CreateWindowExA(0, FormClassName, params.title.c_str(), WS_POPUP, params.x, params.y,
                        params.width, params.height, owner, nullptr, ThisModule(), &window);
    if (!hwnd) throw EOSError(FormatText(winapi::texts::CreateWindowFailed, {GetLastErrorText()}));
    return hwnd;
}

HWND GetInputTargetWindow() {
    if (const HWND active = GetActiveWindow()) return active;
    const HWND last = t_lastActive;
    return last && IsWindow(last) && IsWindowVisible(last) && IsWindowEnabled(last) ? last
                                                                                    : nullptr;
}

void* GetWindowUserData(HWND hwnd) {
    const FormWindow* window = FindForm(hwnd);
    return window ? window->userData : nullptr;
}

void SetWindowCursor(HWND hwnd, HCURSOR cursor) {
    FormWindow* window = FindForm(hwnd);
    if (!window) return;
    window->cursor = cursor;
    // Shown at once when the pointer is over the window: the hourglass must appear before the
    // work that it announces, which pumps no messages.
    POINT at;
    if (cursor && GetCursorPos(&at) && WindowFromPoint(at) == hwnd) SetCursor(cursor);
}

void UsePrivateDesktop() {
    const HDESK current = GetThreadDesktop(GetCurrentThreadId());
    char name[256] = {};
    DWORD length = 0;
    if (current && GetUserObjectInformationA(current, UOI_NAME, name, sizeof name - 1, &length) &&
        lstrcmpiA(name, "Default") != 0)
        return;
    const std::string own = "cotacoes-" + std::to_string(GetCurrentProcessId()) + "-" +
                            std::to_string(GetCurrentThreadId());
    const HDESK desktop = CreateDesktopA(own.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    if (!desktop) throw EOSError(FormatText(winapi::texts::NoPrivateDesktop, {GetLastErrorText()}));
    if (!SetThreadDesktop(desktop)) {
        const AnsiString why = GetLastErrorText();
        CloseDesktop(desktop);
        throw EOSError(FormatText(winapi::texts::NoPrivateDesktop, {why}));
    }
    // Kept open for the rest of the process: the thread's windows live on it.
}
