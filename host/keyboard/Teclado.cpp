// The backends and their selection. Each backend is three plain functions; selecting one stores
// them in the public variables, so callers that go through the variables switch with it.
#include "host/keyboard/Teclado.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "host/keyboard/ETecladoError.h"
#include "host/keyboard/HostKeyboardUnit.h"
#include "host/keyboard/TDisplayLinhas.h"
#include "host/keyboard/TPortaSerial.h"
#include "host/keyboard/TecladoSim.h"
#include "host/keyboard/TecladoTextos.h"
#include "platform/rtl/SysUtils.h"

namespace hostkeyboard::detail {
namespace {

TDisplayLinhas g_linhas;
AnsiString g_selecionado = "none";
TPortaSerial g_porta;
bool g_simFalhou = false;  // the sim window could not be made: say so once, not at every key

void reportaErro(const char* onde, const Exception& e) {
    const std::string linha =
        FormatUtf8(textos::ErroSemChamador, {onde, AnsiToUtf8(e.Message(), TextPolicy::Replace)});
    std::fprintf(stderr, "%s\n", linha.c_str());
}

// none
bool nenhumOk() {
    return false;
}
void nenhumGoToXY(int, int) {}
void nenhumDispStr(const char*) {}

// sim
bool simOk() {
    return true;
}
void simGoToXY(int linha, int coluna) {
    g_linhas.GoToXY(linha, coluna);
}
void simDispStr(const char* texto) {
    if (!g_linhas.Escreve(texto)) return;
    if (g_simFalhou) return;
    try {
        SimMostra(g_linhas.Linhas());
    } catch (const Exception& e) {
        // The caller is a key handler with nothing to do about it; the lines stay readable.
        g_simFalhou = true;
        reportaErro(textos::OndeVisorSimulado, e);
    }
}

// serial
constexpr char ESC = 0x1B;

bool serialOk() {
    return g_porta.Aberta();
}
void serialGoToXY(int linha, int coluna) {
    if (g_porta.Aberta()) g_linhas.GoToXY(linha, coluna);
}
void serialDispStr(const char* texto) {
    if (!g_porta.Aberta()) return;
    const auto trecho = g_linhas.Escreve(texto);
    if (!trecho) return;
    // The cursor is placed before every write instead of trusting the device's own: displays
    // differ in what they do after the last column, and this library never lets them wrap.
    AnsiString bytes{ESC, 'l', static_cast<char>(trecho->Coluna), static_cast<char>(trecho->Linha)};
    bytes += trecho->Bytes;
    if (g_porta.Escreve(bytes)) return;
    // From here on the display is gone (Teclado_OK is false, and a capture treats keys as it does
    // without a display): the operator's support must be able to tell why from the log.
    g_porta.Fecha();
    std::fprintf(stderr, "%s\n",
                 FormatUtf8(textos::VisorDesligado, {AnsiToUtf8(g_selecionado, TextPolicy::Replace),
                                                     std::to_string(TPortaSerial::TempoLimiteMs)})
                     .c_str());
}

void usa(bool (*ok)(), void (*gotoxy)(int, int), void (*dispstr)(const char*)) {
    Teclado_OK = ok;
    ProcTeclGoToXY = gotoxy;
    ProcTeclDispStr = dispstr;
}

void fechaTudo() noexcept {
    usa(&nenhumOk, &nenhumGoToXY, &nenhumDispStr);
    g_porta.Fecha();
    SimFecha();
    g_linhas.Limpa();
    g_selecionado = "none";
    g_simFalhou = false;
}

bool soDigitos(const AnsiString& s) {
    if (s.empty() || s.size() > 7) return false;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

void abreSerial(const AnsiString& original, const AnsiString& resto) {
    AnsiString caminho = resto;
    int velocidade = 9600;
    const auto virgula = resto.rfind(',');
    if (virgula != AnsiString::npos) {
        caminho = Trim(resto.substr(0, virgula));
        const AnsiString v = Trim(resto.substr(virgula + 1));
        if (!soDigitos(v) || !TPortaSerial::VelocidadeValida(static_cast<int>(StrToInt(v)))) {
            throw ETecladoError(FormatText(textos::VelocidadeInvalida, {v}));
        }
        velocidade = static_cast<int>(StrToInt(v));
    }
    caminho = Trim(caminho);
    if (caminho.empty()) throw ETecladoError(FormatText(textos::SerialSemCaminho, {original}));

    g_porta.Abre(caminho, velocidade);
    // Initialise (ESC @) and clear (FF), so the display starts from what g_linhas believes.
    if (!g_porta.Escreve(AnsiString{ESC, '@', 0x0C})) {
        g_porta.Fecha();
        throw ETecladoError(
            FormatText(textos::PortaNaoAbre, {caminho, FormatText(textos::EscritaFalhou)}));
    }
    g_selecionado = "serial:" + caminho + "," + IntToStr(velocidade);
    usa(&serialOk, &serialGoToXY, &serialDispStr);
}

void inicializa() {
    const char* v = std::getenv("POS_TECLADO");
    try {
        SelecionaTeclado(v ? AnsiString(v) : AnsiString());
    } catch (const Exception& e) {
        reportaErro("POS_TECLADO", e);
    }
}

void finaliza() {
    fechaTudo();
}

}  // namespace
}  // namespace hostkeyboard::detail

bool (*Teclado_OK)() = &hostkeyboard::detail::nenhumOk;
void (*ProcTeclGoToXY)(int, int) = &hostkeyboard::detail::nenhumGoToXY;
void (*ProcTeclDispStr)(const char*) = &hostkeyboard::detail::nenhumDispStr;

void SelecionaTeclado(const AnsiString& setting) {
    using namespace hostkeyboard::detail;
    fechaTudo();
    const AnsiString s = Trim(setting);
    if (s.empty() || strcasecmp(s.c_str(), "none") == 0) return;
    if (strcasecmp(s.c_str(), "sim") == 0) {
        g_selecionado = "sim";
        usa(&simOk, &simGoToXY, &simDispStr);
        return;
    }
    if (s.size() >= 7 && strncasecmp(s.c_str(), "serial:", 7) == 0) {
        abreSerial(setting, s.substr(7));
        return;
    }
    throw ETecladoError(FormatText(hostkeyboard::textos::ConfiguracaoInvalida, {setting}));
}

AnsiString TecladoSelecionado() {
    return hostkeyboard::detail::g_selecionado;
}

std::array<AnsiString, TecladoLinhas> TecladoConteudo() {
    return hostkeyboard::detail::g_linhas.Linhas();
}

const TPackageUnit HostKeyboardUnit = {"HostKeyboard", &hostkeyboard::detail::inicializa,
                                       &hostkeyboard::detail::finaliza};
