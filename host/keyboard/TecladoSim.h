#pragma once
// The simulated display's window, kept apart so that the rest of the library needs no UI.
#include <array>

#include "host/keyboard/Teclado.h"
#include "platform/rtl/AnsiString.h"

namespace hostkeyboard::detail {

// Shows the two lines, creating the window at the first call beside the window that is active
// then. Throws what the UI library throws when no window can be made.
void SimMostra(const std::array<AnsiString, TecladoLinhas>& linhas);
// Destroys the window if there is one. Never throws.
void SimFecha() noexcept;

}  // namespace hostkeyboard::detail
