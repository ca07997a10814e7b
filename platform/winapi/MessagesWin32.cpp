// Windows: input that a script types and clicks, and the wait with a timeout.
//
// Scripted input cannot simply be posted to the form: a posted WM_KEYDOWN taken by a loop that
// calls TranslateMessage gives a WM_CHAR of its own, a second character beside the one the
// script posts, and a posted message is bound to its window when it is posted, while typed-ahead
// input belongs to the window that is active when the program gets to it. So each input is kept
// in this thread's list, and a private message to a message-only window of the thread marks its
// place in the queue; when the loop dispatches that message, the input is routed and sent to the
// window that takes it then.
#include <deque>
#include <mutex>

#include "platform/winapi/FormWindowWin32.h"
#include "platform/winapi/MessageInput.h"
#include "platform/winapi/Windows.h"

namespace {

constexpr const char* RouterClassName = "CotacoesInputRouter";
constexpr UINT RouteInput = WM_USER;

using Input = winapi::detail::MessageInput;
using winapi::detail::InputKind;

// This thread's scripted input, in the order of its marks in the queue. Each mark carries its
// input's number: a loop that takes marks without dispatching them (a PeekMessageA that only
// empties the queue) leaves inputs behind, which the next mark's number shows to be dropped.
struct PendingInput {
    WPARAM number = 0;
    MSG msg{};
};
struct ScriptedInput {
    std::deque<PendingInput> pending;
    WPARAM lastNumber = 0;
    HWND router = nullptr;
};

ScriptedInput& ThreadInput() {
    return winapi::detail::PerThread<ScriptedInput>();
}

void Deliver(MSG input) {
    if (InputKind(input.message) == Input::Keyboard) {
        if (const HWND target = GetInputTargetWindow()) input.hwnd = target;
    }
    // Nobody left to take it (gone, or disabled below a modal window): dropped, as the system
    // drops input for a disabled window.
    if (!input.hwnd || !IsWindow(input.hwnd) || !IsWindowEnabled(input.hwnd)) return;
    SendMessageA(input.hwnd, input.message, input.wParam, input.lParam);
}

LRESULT CALLBACK RouterProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != RouteInput) return DefWindowProcA(hwnd, msg, wParam, lParam);
    // Taken off the list before it is sent: the receiver may run a nested loop (a modal dialog)
    // that dispatches the next marks.
    std::deque<PendingInput>& pending = ThreadInput().pending;
    while (!pending.empty() && pending.front().number < wParam) pending.pop_front();
    if (pending.empty() || pending.front().number != wParam) return 0;
    const MSG input = pending.front().msg;
    pending.pop_front();
    Deliver(input);
    return 0;
}

HWND Router() {
    HWND& router = ThreadInput().router;
    if (router && IsWindow(router)) return router;
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &RouterProc;
        wc.hInstance = winapi::detail::ThisModule();
        wc.lpszClassName = RouterClassName;
        RegisterClassExA(&wc);
    });
    router = CreateWindowExA(0, RouterClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             winapi::detail::ThisModule(), nullptr);
    return router;
}

}  // namespace

BOOL PostInputMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const Input input = InputKind(msg);
    if (input == Input::None) return FALSE;
    if (input == Input::Pointer && !IsWindow(hwnd)) return FALSE;
    const HWND router = Router();
    if (!router) return FALSE;
    MSG queued{};
    queued.hwnd = hwnd;
    queued.message = msg;
    queued.wParam = wParam;
    queued.lParam = lParam;
    ScriptedInput& scripted = ThreadInput();
    const WPARAM number = ++scripted.lastNumber;
    scripted.pending.push_back(PendingInput{number, queued});
    if (!PostMessageA(router, RouteInput, number, 0)) {
        scripted.pending.pop_back();
        return FALSE;
    }
    return TRUE;
}

int DiscardKeyboardInput() {
    // PeekMessageA takes in what the system holds for the thread (wine: the X events read so far)
    // before it looks at the queue.
    int typed = 0;
    MSG m;
    while (PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
        typed += winapi::detail::IsKeyPress(m.message) ? 1 : 0;
    // Their marks stay in the queue and find nothing to deliver, as for a dropped input.
    std::erase_if(ThreadInput().pending, [](const PendingInput& p) {
        return InputKind(p.msg.message) == Input::Keyboard;
    });
    return typed;
}

void WaitMessage(int timeoutMs) {
    // MWMO_INPUTAVAILABLE: what is already in the queue counts too, not only what arrives now.
    MsgWaitForMultipleObjectsEx(0, nullptr,
                                timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs),
                                QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}
