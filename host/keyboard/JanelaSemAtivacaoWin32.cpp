// Windows: the simulated display's window is never activated by a click. WS_EX_NOACTIVATE says
// so to the system; wine does not read it for a click, so the window also answers
// WM_MOUSEACTIVATE itself (every other message goes on to the window's own procedure).
#include "host/keyboard/JanelaSemAtivacao.h"

namespace hostkeyboard::detail {
namespace {

// The procedure the layer gave the window; the same for every form window of the process.
WNDPROC g_original = nullptr;

LRESULT CALLBACK semAtivacao(HWND janela, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return CallWindowProcA(g_original, janela, msg, wParam, lParam);
}

}  // namespace

void JanelaSemAtivacao(HWND janela) {
    const LONG_PTR estilo = GetWindowLongPtrA(janela, GWL_EXSTYLE);
    SetWindowLongPtrA(janela, GWL_EXSTYLE, estilo | WS_EX_NOACTIVATE);
    const auto atual = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(janela, GWLP_WNDPROC));
    if (atual == &semAtivacao) return;
    g_original = atual;
    SetWindowLongPtrA(janela, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&semAtivacao));
}

}  // namespace hostkeyboard::detail
