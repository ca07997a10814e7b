#pragma once
// A serial customer display: raw 8N1 at a chosen speed, no flow control, written without blocking
// the UI thread for long. On Linux the path names a tty; on Windows it is a COM port by its name,
// COM1 to COM256 (TPortaSerialWin32.cpp), and any other name is refused before the system sees it.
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
    bool Aberta() const noexcept;
    // All the bytes, or false when the port failed or stayed full for TempoLimiteMs: a display
    // that was unplugged or that holds the line must not freeze the capture window.
    bool Escreve(const AnsiString& bytes) noexcept;

    static constexpr int TempoLimiteMs = 500;

private:
#ifdef _WIN32
    void* m_porta = nullptr;  // the port's HANDLE; <windows.h> stays out of this header
#else
    int m_fd = -1;
#endif
};

}  // namespace hostkeyboard::detail
