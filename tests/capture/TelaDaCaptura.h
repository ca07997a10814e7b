#pragma once
// What the operator sees of a capture, for the capture tests: the window as its snapshot
// describes it, the keyboard device's display as the simulated display shows it, and a capture
// typed at its first prompt. Tests assert these, never the form's private state: a change of how
// the form keeps its state must not break a test while the window shows the same.
//
//   VisorSimulado visor(true);
//   const Digitado d = Digita("{Up}{Esc}");
//   EXPECT_EQ(d.desfecho, Desfecho::Cancelado);
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "capture/TfrmOutrasMoedas.h"
#include "capture/UFrmOutrasMoedas.h"
#include "module/OutrasMoedas.h"
#include "platform/rtl/Module.h"
#include "platform/vcl/TForm.h"

namespace capturetest {

// A form made from its layout, as the call makes it, but neither initialised nor shown. The
// layout is the module's resource: the module is named by an object of its own (its package
// table), since on Windows the address of the form's method, taken here, is the test program's
// import stub and would name the program.
inline std::unique_ptr<UFrmOutrasMoedas::TfrmOutrasMoedas> NovoForm() {
    return TForm::Create<UFrmOutrasMoedas::TfrmOutrasMoedas>(
        ModuleOfAddress(GetPackageInfoTable()));
}

// --- the window, from the JSON tree of its snapshot (UTF-8 texts)
struct Tela {
    std::string prompt;  // lblTexto
    std::string valor;   // lblInput
    std::vector<std::string> lista;
    bool visivel = false;
};
Tela TelaDe(TForm& form);
// The window of the capture under way; an empty, hidden Tela between captures.
Tela TelaAtual();

// --- the keyboard device: the simulated display while present, no device while absent; no
// device again at the end of the test.
class VisorSimulado {
public:
    explicit VisorSimulado(bool presente);
    ~VisorSimulado();
    VisorSimulado(const VisorSimulado&) = delete;
    VisorSimulado& operator=(const VisorSimulado&) = delete;

    // Takes effect at once, as the host's setting does: the display is new and blank.
    void SetPresente(bool presente);
    // A row (1 or 2) of 40 characters, UTF-8, as the display's window shows it; blanks while
    // nothing was written (the window is not up yet).
    static std::string Linha(int linha);
};

// --- a capture of two currencies, EURO asked first and DOLAR after it, typed at EURO's prompt
enum class Desfecho {
    Aguarda,    // EURO still asked, no notice
    Rejeitado,  // the zero notice came, and EURO is asked again
    Aceito,     // EURO listed, DOLAR asked
    Cancelado,  // the window closed before the keys had all run: nothing saved
};
inline std::ostream& operator<<(std::ostream& os, Desfecho d) {
    const char* nomes[] = {"Aguarda", "Rejeitado", "Aceito", "Cancelado"};
    return os << nomes[static_cast<int>(d)];
}
struct Digitado {
    Desfecho desfecho = Desfecho::Cancelado;
    // Aguarda, Rejeitado: the value label. Aceito: the value EURO's list line shows.
    std::string valor;
    std::string visor;  // row 2 of the device's display, blanks at both ends cut
    Tela tela;          // the whole window when the keys had run (hidden when Cancelado)
};
// `teclas` is an input script; `antes` runs at EURO's first prompt, before the keys (to call the
// form's public handlers as the window would).
Digitado Digita(const std::string& teclas,
                const std::function<void(UFrmOutrasMoedas::TfrmOutrasMoedas&)>& antes = {});

}  // namespace capturetest
