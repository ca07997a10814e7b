#include "apps/pos-host/HostTrace.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "apps/pos-host/EUsageError.h"
#include "host/common/Mensagem.h"
#include "host/common/TMensagemEntrada.h"
#include "host/keyboard/Teclado.h"

namespace poshost {
namespace {

// The routines as they were before Install; null while tracing is off, so a wrapper may run only
// between Install and Uninstall.
bool (*g_ok)() = nullptr;
void (*g_goToXY)(int, int) = nullptr;
void (*g_dispStr)(const char*) = nullptr;

void WriteLine(const nlohmann::ordered_json& line) {
    // One fputs per line: a line must never be split by another writer of stderr.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

bool TracedOk() {
    // Called before its line is written, because the line carries the result; the two wrappers
    // below write first and then forward.
    const bool result = g_ok();
    WriteLine({{"call", "Teclado_OK"}, {"result", result}});
    return result;
}

void TracedGoToXY(int row, int column) {
    WriteLine({{"call", "ProcTeclGoToXY"}, {"row", row}, {"column", column}});
    g_goToXY(row, column);
}

void TracedDispStr(const char* text) {
    WriteLine({{"call", "ProcTeclDispStr"},
               {"text", text ? nlohmann::ordered_json(AnsiToUtf8(text, TextPolicy::Replace))
                             : nlohmann::ordered_json()}});
    // A display that stops taking bytes is dropped inside the write: the one moment the trace
    // can tell that Teclado_OK turned false, and why keys act as they do without a display.
    const bool present = g_ok();
    g_dispStr(text);
    if (present && !g_ok())
        WriteLine({{"event", "TecladoDesligado"},
                   {"setting", AnsiToUtf8(TecladoSelecionado(), TextPolicy::Replace)}});
}

void TraceMensagem(const TMensagemEntrada& e) {
    const TMensagemChamada& c = e.Chamada;
    WriteLine(
        {{"call", "Mensagem"},
         {"texto", AnsiToUtf8(c.Texto, TextPolicy::Replace)},
         {"titulo", AnsiToUtf8(c.Titulo, TextPolicy::Replace)},
         {"mostraDetalhe", AnsiToUtf8(c.MostraDetalhe, TextPolicy::Replace)},
         {"padraoSim", AnsiToUtf8(c.PadraoSim, TextPolicy::Replace)},
         {"tipo", static_cast<int>(c.Tipo)},
         {"detalhe", AnsiToUtf8(c.Detalhe, TextPolicy::Replace)},
         {"idEsquema", AnsiToUtf8(c.IdEsquema, TextPolicy::Replace)},
         {"codigo", c.Codigo},
         {"dataset", c.Dataset ? nlohmann::ordered_json("<dataset>") : nlohmann::ordered_json()},
         {"result", e.Resposta},
         {"byHook", e.PeloGancho}});
}

}  // namespace

void HostTrace::Install() {
    // A second Install would save the wrappers as the originals, and each would then call itself
    // without end.
    if (g_ok) return;
    SetMensagemObservador(TraceMensagem);
    g_ok = Teclado_OK;
    g_goToXY = ProcTeclGoToXY;
    g_dispStr = ProcTeclDispStr;
    Teclado_OK = TracedOk;
    ProcTeclGoToXY = TracedGoToXY;
    ProcTeclDispStr = TracedDispStr;
}

void HostTrace::Uninstall() {
    if (!g_ok) return;
    SetMensagemObservador({});
    // Only put back what is still ours: a backend selected meanwhile has its own routines.
    if (Teclado_OK == TracedOk) Teclado_OK = g_ok;
    if (ProcTeclGoToXY == TracedGoToXY) ProcTeclGoToXY = g_goToXY;
    if (ProcTeclDispStr == TracedDispStr) ProcTeclDispStr = g_dispStr;
    g_ok = nullptr;
    g_goToXY = nullptr;
    g_dispStr = nullptr;
}

}  // namespace poshost
