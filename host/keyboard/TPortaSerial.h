#pragma once
// A serial customer display on a tty: raw 8N1 at a chosen speed, written without blocking the
// UI thread for long.
#include "platform/rtl/AnsiString.h"

namespace hostkeyboard::detail {

class TPortaSerial {
public:
    TPortaSerial() = default;
    TPortaSerial(const TPortaSerial&) = delete;
    TPortaSerial& operator=(const TPortaSerial&) = delete;
    ~TPortaSerial() { Fecha(); }

    // The speeds a display may run at; Abre refuses others.
    static bool VelocidadeValida(int baud) noexcept;

    // Opens and configures the port. Throws ETecladoError naming the path and the cause.
    void Abre(const AnsiString& caminho, int baud);
    void Fecha() noexcept;
    bool Aberta() const noexcept { return m_fd >= 0; }
    // All the bytes, or false when the port failed or stayed full for TempoLimiteMs: a display
    // that was unplugged or that holds the line must not freeze the capture window.
    bool Escreve(const AnsiString& bytes) noexcept;

    static constexpr int TempoLimiteMs = 500;

private:
    int m_fd = -1;
};

}  // namespace hostkeyboard::detail
