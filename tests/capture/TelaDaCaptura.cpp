/*
 * Reads a form's JSON description into a Tela and types a whole capture from a script of keys.
 * Digita puts one {snap} before the keys and one after them; the callback at the second stores the
 * window and the display while the capture still runs, and the outcome is worked out from that
 * after Executa returns. Controls are looked up by name in the JSON tree.
 */
#include "tests/capture/TelaDaCaptura.h"

#include <nlohmann/json.hpp>

#include "host/common/TMensagemChamada.h"
#include "host/keyboard/Teclado.h"
#include "host/keyboard/TfrmVisorSimulado.h"
#include "platform/vcl/SnapshotForm.h"
#include "tests/capture/CaptureHarness.h"

namespace capturetest {

namespace U = UFrmOutrasMoedas;
using nlohmann::json;

namespace {

// Searches depth first, a node before its children, and gives null when no name matches. The
// pointer leads into the caller's tree and is valid only while that tree lives.
const json* controle(const json& no, const std::string& nome) {
    if (no.value("name", "") == nome) return &no;
    if (const auto filhos = no.find("children"); filhos != no.end()) {
        for (const json& filho : *filhos)
            if (const json* achado = controle(filho, nome)) return achado;
    }
    return nullptr;
}

std::string legenda(const json& arvore, const std::string& nome) {
    const json* c = controle(arvore, nome);
    return c ? c->value("caption", "") : "";
}

std::string semBrancosNasPontas(const std::string& s) {
    const std::size_t inicio = s.find_first_not_of(' ');
    // A text of blanks alone must end here, because substr throws when its start is npos.
    if (inicio == std::string::npos) return {};
    return s.substr(inicio, s.find_last_not_of(' ') - inicio + 1);
}

}  // namespace

Tela TelaDe(TForm& form) {
    const json arvore = json::parse(DescribeForm(form));
    Tela t;
    t.visivel = arvore.value("visible", false);
    t.prompt = legenda(arvore, "lblTexto");
    t.valor = legenda(arvore, "lblInput");
    if (const json* memo = controle(arvore, "memLista"))
        t.lista = memo->value("lines", std::vector<std::string>{});
    return t;
}

Tela TelaAtual() {
    return U::frmOutrasMoedas ? TelaDe(*U::frmOutrasMoedas) : Tela{};
}

// --- the display

VisorSimulado::VisorSimulado(bool presente) {
    SetPresente(presente);
}

VisorSimulado::~VisorSimulado() {
    SelecionaTeclado("none");
}

void VisorSimulado::SetPresente(bool presente) {
    SelecionaTeclado(presente ? "sim" : "none");
}

std::string VisorSimulado::Linha(int linha) {
    const hostkeyboard::detail::TfrmVisorSimulado* janela = hostkeyboard::detail::SimJanela();
    if (!janela) return std::string(TecladoColunas, ' ');
    return Utf8(janela->Linha(linha));
}

// --- a capture typed at its first prompt

Digitado Digita(const std::string& teclas, const std::function<void(U::TfrmOutrasMoedas&)>& antes) {
    DialogoRespondido dialogo;
    int snaps = 0;
    bool terminou = false;
    Digitado d;
    Executa(U::CriaOutrasMoedas,
            PaymentTypePacket({{"001", "DOLAR", "6", ""}, {"002", "EURO", "6", ""}}),
            "{snap}" + teclas + "{snap}", [&] {
                // The first {snap} comes before any key and only gives `antes` its turn; the
                // second one records the result.
                if (snaps++ == 0) {
                    if (antes) antes(*U::frmOutrasMoedas);
                    return;
                }
                terminou = true;
                d.tela = TelaAtual();
                d.visor = semBrancosNasPontas(VisorSimulado::Linha(2));
            });
    // If the window closed before the second {snap}, nothing was recorded and d keeps its default,
    // Cancelado.
    if (!terminou || !d.tela.visivel) return d;
    if (!d.tela.lista.empty()) {
        d.desfecho = Desfecho::Aceito;
        const std::string& linha = d.tela.lista.front();
        // Takes what follows the last blank: a line ending in "EURO 9,000" gives "9,000".
        d.valor = linha.substr(linha.rfind(' ') + 1);
    } else {
        d.desfecho = dialogo.Chamadas().empty() ? Desfecho::Aguarda : Desfecho::Rejeitado;
        d.valor = d.tela.valor;
    }
    return d;
}

}  // namespace capturetest
