#include "host/keyboard/TecladoSim.h"

namespace hostkeyboard::detail {

// The window comes with the UI library; until then the simulated display is its lines alone.
void SimMostra(const std::array<AnsiString, TecladoLinhas>&) {}
void SimFecha() noexcept {}

}  // namespace hostkeyboard::detail
