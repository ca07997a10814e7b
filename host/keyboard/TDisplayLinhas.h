#pragma once
// The picture of a two-line display as this library has written it, and the cutting rule that
// every backend shares: a row is a window on columns 1..40 of an endless line, so what falls
// outside is dropped and never wraps onto the other row.
#include <array>
#include <optional>

#include "host/keyboard/Teclado.h"
#include "platform/rtl/AnsiString.h"

namespace hostkeyboard::detail {

// The part of a write that lands on the display: the 1-based column of its first byte, the row,
// and the bytes (control characters already blanked).
struct TTrechoVisivel {
    int Linha = 1;
    int Coluna = 1;
    AnsiString Bytes;
};

class TDisplayLinhas {
public:
    TDisplayLinhas() { Limpa(); }

    void Limpa();
    void GoToXY(int linha, int coluna) noexcept;
    // Writes at the position and advances it by the whole text's length, visible or not.
    std::optional<TTrechoVisivel> Escreve(const char* texto);
    const std::array<AnsiString, TecladoLinhas>& Linhas() const noexcept { return m_linhas; }

private:
    std::array<AnsiString, TecladoLinhas> m_linhas;
    int m_linha = 1;
    long long m_coluna = 1;  // may run far past 40 (or below 1) without overflowing
};

}  // namespace hostkeyboard::detail
