#include "host/keyboard/TfrmVisorSimulado.h"

#include <algorithm>

#include "host/keyboard/JanelaSemAtivacao.h"
#include "host/keyboard/TecladoSim.h"
#include "host/keyboard/TecladoTextos.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TLabel.h"
#include "platform/winapi/Windows.h"

namespace hostkeyboard::detail {
namespace {

constexpr TColor kFundo = TColor(0x201810);  // #101820
constexpr TColor kTexto = TColor(0xFFE89F);  // #9FE8FF
constexpr int kAlturaFonte = 16;
constexpr int kDistancia = 8;  // between the display and the window it stands beside

// Not a unique_ptr: a form destroyed by the static destructors at exit would meet a window
// state that is already gone. SimFecha (the unit's finalisation) deletes it; at exit it is left
// to the end of the process, as the application leaves its own windows.
TfrmVisorSimulado* g_visor = nullptr;

}  // namespace

TfrmVisorSimulado::TfrmVisorSimulado() : TForm(nullptr) {
    SetName("frmVisorSimulado");
    SetCaption(FormatText(textos::TituloSimulador));
    SetBorderStyle(bsNone);
    SetPosition(poDesigned);
    SetColor(kFundo);
    Font().SetName("Fixedsys");
    Font().SetHeight(kAlturaFonte);
    Font().SetColor(kTexto);

    TCanvas medida;  // no context: measures only
    medida.Font().Assign(Font());
    const int largura = medida.TextWidth(AnsiString(TecladoColunas, 'W'));
    const int altura = medida.TextHeight("Wg");
    for (int i = 0; i < TecladoLinhas; ++i) {
        auto* l = new TLabel(this);
        l->SetName(i == 0 ? "lblLinha1" : "lblLinha2");
        l->SetParent(this);
        l->SetAutoSize(false);
        l->SetTransparent(true);
        l->SetBounds(Margem, Margem + i * (altura + 4), largura, altura);
        l->SetCaption(AnsiString(TecladoColunas, ' '));
        m_linhas[static_cast<std::size_t>(i)] = l;
    }
    SetBounds(0, 0, largura + 2 * Margem, 2 * Margem + TecladoLinhas * altura + 4);
}

AnsiString TfrmVisorSimulado::Linha(int linha) const {
    return m_linhas.at(static_cast<std::size_t>(linha - 1))->Caption();
}

void TfrmVisorSimulado::posiciona(HWND aoLado) {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    RECT r{};
    if (!aoLado || !GetWindowRect(aoLado, &r)) {
        SetBounds(std::max(0, sw - Width() - kDistancia), kDistancia, Width(), Height());
        return;
    }
    int x = r.right + kDistancia, y = r.top;
    if (x + Width() > sw) x = r.left - kDistancia - Width();
    if (x < 0) {
        x = r.left;
        y = r.bottom + kDistancia;
    }
    x = std::clamp(x, 0, std::max(0, sw - Width()));
    y = std::clamp(y, 0, std::max(0, sh - Height()));
    SetBounds(x, y, Width(), Height());
}

void TfrmVisorSimulado::Mostra(const std::array<AnsiString, TecladoLinhas>& linhas, HWND aoLado) {
    for (std::size_t i = 0; i < linhas.size(); ++i) m_linhas[i]->SetCaption(linhas[i]);
    const HWND h = Handle();
    if (IsWindowVisible(h)) return;
    posiciona(aoLado);
    // Not Show(): that activates the form and would take the keys from the capture window. A
    // click would do the same where the system activates the window clicked.
    JanelaSemAtivacao(h);
    TControl::SetVisible(true);
    ShowWindow(h, SW_SHOWNOACTIVATE);
}

TfrmVisorSimulado* SimJanela() noexcept {
    return g_visor;
}

void SimMostra(const std::array<AnsiString, TecladoLinhas>& linhas) {
    const HWND ativa = GetActiveWindow();
    if (!g_visor) g_visor = new TfrmVisorSimulado();
    g_visor->Mostra(linhas, ativa && ativa != g_visor->Handle() ? ativa : nullptr);
}

void SimFecha() noexcept {
    delete g_visor;
    g_visor = nullptr;
}

}  // namespace hostkeyboard::detail
