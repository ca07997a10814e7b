/*
 * Keeps the text of each display row and a write position that may lie off the display. A write
 * moves the position by its full length, then stores and returns only the part that falls on an
 * existing row and column.
 */
#include "host/keyboard/TDisplayLinhas.h"

#include <cstring>

namespace hostkeyboard::detail {

void TDisplayLinhas::Limpa() {
    for (auto& l : m_linhas) l.assign(TecladoColunas, ' ');
    m_linha = 1;
    m_coluna = 1;
}

void TDisplayLinhas::GoToXY(int linha, int coluna) noexcept {
    m_linha = linha;
    m_coluna = coluna;
}

std::optional<TTrechoVisivel> TDisplayLinhas::Escreve(const char* texto) {
    if (!texto) return std::nullopt;
    const auto n = static_cast<long long>(std::strlen(texto));
    const long long inicio = m_coluna;
    // The cap keeps repeated writes from overflowing the position.
    m_coluna = inicio + n > 1'000'000 ? 1'000'000 : inicio + n;
    if (m_linha < 1 || m_linha > TecladoLinhas) return std::nullopt;

    // Five bytes at column 38 fill 38 to 40; "ABCD" at column -1 leaves "CD" in columns 1 and 2.
    const long long primeira = inicio < 1 ? 1 : inicio;
    const long long ultima = inicio + n - 1 > TecladoColunas ? TecladoColunas : inicio + n - 1;
    // Also taken for an empty text, whose last column lies before its first.
    if (primeira > ultima) return std::nullopt;

    TTrechoVisivel trecho;
    trecho.Linha = m_linha;
    trecho.Coluna = static_cast<int>(primeira);
    AnsiString& linha = m_linhas[static_cast<std::size_t>(m_linha - 1)];
    for (long long c = primeira; c <= ultima; ++c) {
        auto b = static_cast<unsigned char>(texto[c - inicio]);
        // A control byte would be a command to a real display (0x0C clears it, ESC starts a
        // sequence): never let a text through as one.
        if (b < 0x20 || b == 0x7F) b = ' ';
        linha[static_cast<std::size_t>(c - 1)] = static_cast<char>(b);
        trecho.Bytes.push_back(static_cast<char>(b));
    }
    return trecho;
}

}  // namespace hostkeyboard::detail
