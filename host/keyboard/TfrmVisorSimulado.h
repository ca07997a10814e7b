#pragma once
// The simulated keyboard display: a small borderless window of its own with the display's two
// lines of 40 characters, light on dark in a fixed-pitch font. It never takes the activation:
// the keys must stay with the window the operator is typing in.
#include <array>

#include "host/keyboard/Teclado.h"
#include "platform/vcl/TForm.h"

class TLabel;

namespace hostkeyboard::detail {

class TfrmVisorSimulado : public TForm {
public:
    TfrmVisorSimulado();

    // Shows the lines; the first time, places the window beside `ao_lado` (to its right, or to
    // its left when the screen ends there, or below it) and shows it without activating it.
    void Mostra(const std::array<AnsiString, TecladoLinhas>& linhas, HWND aoLado);
    AnsiString Linha(int linha) const;

    static constexpr int Margem = 10;

private:
    void posiciona(HWND aoLado);

    std::array<TLabel*, TecladoLinhas> m_linhas{};
};

// The simulated display's window while it exists (tests look at it), nullptr otherwise.
TfrmVisorSimulado* SimJanela() noexcept;

}  // namespace hostkeyboard::detail
