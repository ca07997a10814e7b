// The serial display on a Windows COM port: the same contract as the termios line
// (TPortaSerial.cpp), on CreateFileW, SetCommState, SetCommTimeouts and WriteFile.
#include <cctype>
#include <string>

#include "host/keyboard/ETecladoError.h"
#include "host/keyboard/TPortaSerial.h"
#include "host/keyboard/TecladoTextos.h"
#include "platform/rtl/RtlWin32.h"
#include "platform/rtl/SysUtils.h"

namespace hostkeyboard::detail {
namespace {

constexpr int kPortas = 256;

// The port's number from "COMn" (any case, 1..256, no leading zero), or 0. Anything else, a
// path or a device such as "CON" or "LPT1", never reaches CreateFileW.
int numeroDaPorta(const AnsiString& nome) {
    if (nome.size() < 4 || nome.size() > 6) return 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::toupper(static_cast<unsigned char>(nome[i])) != "COM"[i]) return 0;
    }
    if (nome[3] == '0') return 0;
    int n = 0;
    for (std::size_t i = 3; i < nome.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(nome[i]))) return 0;
        n = n * 10 + (nome[i] - '0');
    }
    return n <= kPortas ? n : 0;
}

AnsiString causa(DWORD erro) {
    switch (erro) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return FormatText(textos::PortaInexistente);
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            // A COM port opens for one program at a time: another one holds it.
            return FormatText(textos::PortaOcupada);
        default:
            return rtl::win32::ErrorText(erro);
    }
}

}  // namespace

bool TPortaSerial::VelocidadeValida(int baud) noexcept {
    switch (baud) {
        case 1200:
        case 2400:
        case 4800:
        case 9600:
        case 19200:
        case 38400:
        case 57600:
        case 115200:
            return true;
        default:
            return false;
    }
}

bool TPortaSerial::Aberta() const noexcept {
    return m_porta != nullptr;
}

void TPortaSerial::Abre(const AnsiString& caminho, int baud) {
    Fecha();
    const int numero = numeroDaPorta(caminho);
    if (numero == 0) throw ETecladoError(FormatText(textos::PortaComInvalida, {caminho}));
    if (!VelocidadeValida(baud))
        throw ETecladoError(FormatText(textos::VelocidadeInvalida, {IntToStr(baud)}));

    // The device namespace form for every port: plain "COM10" and above name a file.
    const std::wstring dispositivo = L"\\\\.\\COM" + std::to_wstring(numero);
    HANDLE h = CreateFileW(dispositivo.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw ETecladoError(FormatText(textos::PortaNaoAbre, {caminho, causa(GetLastError())}));

    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(h, &dcb)) {
        const AnsiString c = rtl::win32::ErrorText(GetLastError());
        CloseHandle(h);
        throw ETecladoError(FormatText(textos::NaoETerminal, {caminho, c}));
    }
    dcb.BaudRate = static_cast<DWORD>(baud);
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    // No flow control of either kind: a display that never raises CTS or sends XON would
    // otherwise hold every write until its timeout.
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    // Reads return at once (nothing is read from a display); a write gets TempoLimiteMs plus
    // twice the time its bytes take on the line at this speed, so 1200 baud is not cut short.
    COMMTIMEOUTS tempos{};
    tempos.ReadIntervalTimeout = MAXDWORD;
    tempos.WriteTotalTimeoutMultiplier = static_cast<DWORD>(20000 / baud + 1);
    tempos.WriteTotalTimeoutConstant = TempoLimiteMs;
    if (!SetCommState(h, &dcb) || !SetCommTimeouts(h, &tempos)) {
        const AnsiString c = rtl::win32::ErrorText(GetLastError());
        CloseHandle(h);
        throw ETecladoError(FormatText(textos::PortaNaoConfigura, {caminho, c}));
    }
    m_porta = h;
}

void TPortaSerial::Fecha() noexcept {
    if (m_porta != nullptr) CloseHandle(static_cast<HANDLE>(m_porta));
    m_porta = nullptr;
}

// Hazard: the write timeout is the port driver's. wine ignores it: under wine a display that
// stops taking bytes once the line's buffer is full blocks this call (an unplugged one fails it).
bool TPortaSerial::Escreve(const AnsiString& bytes) noexcept {
    if (m_porta == nullptr) return false;
    const char* p = bytes.data();
    std::size_t resta = bytes.size();
    while (resta > 0) {
        DWORD escritos = 0;
        // Nothing written within the timeout: the display holds the line or is gone.
        if (!WriteFile(static_cast<HANDLE>(m_porta), p, static_cast<DWORD>(resta), &escritos,
                       nullptr) ||
            escritos == 0) {
            return false;
        }
        p += escritos;
        resta -= escritos;
    }
    return true;
}

}  // namespace hostkeyboard::detail
