#pragma once
// The OS-call layer: the handful of window, message, region, cursor and module calls that the
// platform above it and the system use, with the values and the semantics of the calls they are
// named after. Only top-level windows (forms, dialogs) have handles; controls inside a form are
// the UI library's business.
//
// Threading: one message queue per thread; a window belongs to the thread that created it and
// every call on it is made from that thread.
//
// On Windows these are the real calls (Win32Headers.h), and this header adds only what the API
// has no call for (a form window in one call, its user data and backing store, scripted input, a
// wait with a timeout, the last error as a text). Elsewhere the calls are emulated over a window
// system (WindowSystem.h), with the values and the behaviour of the real ones.
#ifdef _WIN32
#include "platform/winapi/Win32Headers.h"
#endif

#include <cstdint>

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Module.h"
#include "platform/winapi/PixelBuffer.h"

#ifndef _WIN32
struct HWND__;
using HWND = HWND__*;
struct HRGN__;
using HRGN = HRGN__*;
struct HCURSOR__;
using HCURSOR = HCURSOR__*;
struct HDC__;
using HDC = HDC__*;  // a paint's device context: the backing store and the area painted

using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using BOOL = int;
using WORD = std::uint16_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

struct POINT {
    int x = 0, y = 0;
};
struct RECT {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Message values are the Win32 API's, so that numbers in traces and tests read as documented.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_USER = 0x0400;

inline constexpr WPARAM WA_INACTIVE = 0;
inline constexpr WPARAM WA_ACTIVE = 1;

// Mouse messages: lParam packs client x (low 16 bits) and y (high 16 bits), signed.
inline constexpr LPARAM MAKELPARAM(int x, int y) {
    return static_cast<LPARAM>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                               static_cast<std::uint32_t>(x & 0xFFFF));
}
inline constexpr int GET_X_LPARAM(LPARAM l) {
    return static_cast<std::int16_t>(l & 0xFFFF);
}
inline constexpr int GET_Y_LPARAM(LPARAM l) {
    return static_cast<std::int16_t>((l >> 16) & 0xFFFF);
}

// Virtual-key codes; letters and digits are their upper-case ASCII codes.
inline constexpr WORD VK_BACK = 0x08;
inline constexpr WORD VK_TAB = 0x09;
inline constexpr WORD VK_RETURN = 0x0D;
inline constexpr WORD VK_SHIFT = 0x10;
inline constexpr WORD VK_CONTROL = 0x11;
inline constexpr WORD VK_MENU = 0x12;
inline constexpr WORD VK_ESCAPE = 0x1B;
inline constexpr WORD VK_SPACE = 0x20;
inline constexpr WORD VK_PRIOR = 0x21;
inline constexpr WORD VK_NEXT = 0x22;
inline constexpr WORD VK_END = 0x23;
inline constexpr WORD VK_HOME = 0x24;
inline constexpr WORD VK_LEFT = 0x25;
inline constexpr WORD VK_UP = 0x26;
inline constexpr WORD VK_RIGHT = 0x27;
inline constexpr WORD VK_DOWN = 0x28;
inline constexpr WORD VK_INSERT = 0x2D;
inline constexpr WORD VK_DELETE = 0x2E;
inline constexpr WORD VK_NUMPAD0 = 0x60;
inline constexpr WORD VK_MULTIPLY = 0x6A;
inline constexpr WORD VK_ADD = 0x6B;
inline constexpr WORD VK_SUBTRACT = 0x6D;
inline constexpr WORD VK_DECIMAL = 0x6E;
inline constexpr WORD VK_DIVIDE = 0x6F;
inline constexpr WORD VK_F1 = 0x70;
inline constexpr WORD VK_OEM_COMMA = 0xBC;
inline constexpr WORD VK_OEM_MINUS = 0xBD;
inline constexpr WORD VK_OEM_PERIOD = 0xBE;

// A window procedure is declared CALLBACK, the system's calling convention for what it calls back
// (stdcall on 32-bit Windows, where a procedure without it does not convert to WNDPROC); here it
// is the plain one.
#define CALLBACK
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

#endif  // !_WIN32

// What a window is made with. Windows are created hidden; every window is frameless and the
// UI library draws what it shows.
struct WindowCreateParams {
    int x = 0, y = 0, width = 0, height = 0;  // outer bounds on the screen
    AnsiString title;
    HWND owner = nullptr;  // a dialog's owner: stays below it, transient-for on X11
    WNDPROC proc = nullptr;
    void* userData = nullptr;  // GetWindowUserData
};

// Calls beyond the API, on every platform.
//
// A frameless top-level window (a popup on Windows), hidden. EOSError when the window system
// fails. On Windows the procedure gets the messages named in this header's emulation (window
// state, keys, characters, the left button, WM_PAINT, WM_CLOSE, WM_TIMER and WM_USER and up);
// the rest go to DefWindowProcA, which also sees the notifications after the procedure
// (activation and focus among them), so that what the procedure returns for those is ignored.
HWND CreateWindowA(const WindowCreateParams& params);
void* GetWindowUserData(HWND hwnd);
// Queues input as a keyboard or a mouse gives it (scripts type and click through this): in order
// with everything posted, but routed when it is taken from the queue, as typed-ahead keys are on
// the platform. Key and character messages go to the window that is active then
// (GetInputTargetWindow; to hwnd while there is none); mouse messages go to hwnd unless it has been
// disabled meanwhile (below a modal window). Input for a window that is gone or disabled by then is
// dropped. FALSE for any other message. Characters arrive as they are posted: a key-down queued
// here never gives a second character through TranslateMessage.
BOOL PostInputMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The window that scripted input is aimed at: the active window. On Linux the application's
// active window stays put while another program has the focus; on Windows the thread has none
// then, and scripted input goes on at the window of this thread that was active last, while it
// is visible and enabled (a script types on the program, not on whatever the desktop shows).
HWND GetInputTargetWindow();
// Drops the keyboard input this thread has been given but not yet taken: the keys and characters
// the window system already holds for the program (fetched first, so that what was typed before
// the call counts however far it has come) and the scripted ones queued by PostInputMessage.
// Pointer input and every other message stay queued. For a dialog that must be answered by what
// is typed while it is shown, not by keys typed before it came up. Returns how many key presses
// and characters from the keyboard it dropped; releases and scripted input are dropped without
// being counted (a script's burst is queued whole, while a keyboard's may still be arriving).
int DiscardKeyboardInput();
// Blocks until a native event or a posted message (from this thread's handlers or another
// thread) arrives, or the timeout (ms, -1 forever) ends; returns at once when one is pending.
void WaitMessage(int timeoutMs);
// The window's icon (copied); an empty picture takes the icon away.
void SetWindowIcon(HWND hwnd, const PixelBuffer& icon);
// The cursor shown over the window (its client area).
void SetWindowCursor(HWND hwnd, HCURSOR cursor);
// Painting: each window has a backing store the size of its client area, which the UI library
// draws on. GetDCPixels gives the pixels a paint's device context (BeginPaint's) draws on, until
// EndPaint; nullptr for a handle that is not one. They stay valid even when the window is
// resized or destroyed meanwhile (the paint then goes to the store the window had). The area
// the context may paint is GetClipBox's.
PixelBuffer* GetDCPixels(HDC dc);
// The backing store (owned by the window): snapshots read it. nullptr for no window.
const PixelBuffer* GetWindowPixels(HWND hwnd);
// Why the last module or window call of this thread failed, for an operator's message.
AnsiString GetLastErrorText();

#ifdef _WIN32
// Windows: the calling thread's windows on a desktop of their own, the counterpart of the
// headless window system: no operator sees them, and no other program takes their foreground and
// keyboard, so that their input is only what a script gives. Nothing when the thread is on a
// desktop other than the shared one ("Default") already. EOSError when the thread has a window
// already: a thread changes desktops only before its first.
void UsePrivateDesktop();
#endif

#ifndef _WIN32

// Sends WM_DESTROY, then frees the window; messages still queued for it are discarded.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNOACTIVATE = 4;  // shown, but the active window stays as it is
inline constexpr int SW_SHOW = 5;            // shown and activated (takes the input focus)
BOOL ShowWindow(HWND hwnd, int cmdShow);
BOOL IsWindowVisible(HWND hwnd);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL GetWindowRect(HWND hwnd, RECT* rect);  // screen coordinates
BOOL SetWindowTextA(HWND hwnd, const AnsiString& text);
// A disabled window gets no mouse or key input (the modal display disables the others).
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
// Makes the window the active one of the application: keys go to it. Sends WM_ACTIVATE
// (WA_INACTIVE) to the previous one and WM_ACTIVATE (WA_ACTIVE) to it. When the active window is
// hidden or destroyed, it gets WM_ACTIVATE (WA_INACTIVE) and its owner, if visible and enabled,
// becomes the active one.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
// The application has one foreground window, its active one (the window system gives it the
// focus): the same as SetActiveWindow. FALSE for no window or a hidden one.
BOOL SetForegroundWindow(HWND hwnd);

// Threads: the calling thread's id, and its windows (every window is a top-level one), hidden and
// owned ones included, in creation order, each given to `proc` until it returns FALSE. Only the
// calling thread's windows can be listed, since a window's calls are made on its own thread:
// another id lists none. FALSE when `proc` stopped the list or no window was listed.
DWORD GetCurrentThreadId();
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam);
int GetSystemMetrics(int index);
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;

// Messages. PostMessageA queues and returns at once; SendMessageA calls the window procedure
// now, re-entrantly if need be, and returns its result. PostMessageA may be called from any
// thread: a message for another thread's window goes to that thread's queue and wakes its wait.
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
inline constexpr UINT PM_NOREMOVE = 0;
inline constexpr UINT PM_REMOVE = 1;
// Takes in the native events first (without blocking), then the queue. When the queue is empty
// and a window has an invalid area, a WM_PAINT for it comes last, after every posted message.
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg);
// Blocks until a message is there; returns FALSE for WM_QUIT.
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
// Nothing to do here: the window systems give the character messages of a key themselves. The
// loop calls it all the same, since on Windows real keys need it.
inline BOOL TranslateMessage(const MSG*) {
    return FALSE;
}
LRESULT DispatchMessageA(const MSG* msg);
void PostQuitMessage(int exitCode);
// Modifier state at the last input event: VK_SHIFT, VK_CONTROL, VK_MENU; high bit set when down.
std::int16_t GetKeyState(int virtKey);

// Painting: each window has a backing store the size of its client area. InvalidateRect marks
// an area (nullptr: all); WM_PAINT is generated once for all that was marked. BeginPaint gives a
// device context for the marked area (the UI library's canvas draws on its pixels, clipped to
// it); EndPaint frees it and shows the area on screen.
struct PAINTSTRUCT {
    HDC hdc = nullptr;
    RECT rcPaint;
};
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);  // paints now if anything is invalid
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// The box of what a device context may paint (the area of its paint); NULLREGION when that is
// empty, 0 for a handle that is not one.
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
int GetClipBox(HDC dc, RECT* rect);

// Regions. CreateRoundRectRgn covers x1..x2-1, y1..y2-1 with corners cut by ellipses of
// `w` by `h`; a pixel is inside when its centre is. After SetWindowRgn the system owns the
// region: the window shows and takes pointer input only inside it.
HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL GetRgnBox(HRGN region, RECT* box);
BOOL DeleteObject(HRGN region);
int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw);
// The window's region, or nullptr when it has none (the whole rectangle).
HRGN GetWindowRgnHandle(HWND hwnd);

// Cursors: the standard shapes only.
inline constexpr int IDC_ARROW = 32512;
inline constexpr int IDC_WAIT = 32514;
HCURSOR LoadCursorA(HMODULE instance, int id);

// Modules, over dlopen.
UINT GetModuleFileNameA(HMODULE module, char* buffer, UINT size);
HMODULE LoadLibraryA(const char* fileName);  // nullptr on failure; GetLastErrorText says why
void* GetProcAddress(HMODULE module, const char* name);
BOOL FreeLibrary(HMODULE module);

#endif  // !_WIN32
