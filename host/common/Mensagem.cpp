#include "host/common/Mensagem.h"

#include "host/common/TMensagemEntrada.h"
#include "host/common/TfrmMensagem.h"

namespace hostcommon::detail {
namespace {

TMensagemHook& gancho() {
    static TMensagemHook hook;
    return hook;
}

TMensagemObservador& observador() {
    static TMensagemObservador observer;
    return observer;
}

}  // namespace
}  // namespace hostcommon::detail

TMensagemObservador SetMensagemObservador(TMensagemObservador novo) {
    TMensagemObservador anterior = std::move(hostcommon::detail::observador());
    hostcommon::detail::observador() = std::move(novo);
    return anterior;
}

TMensagemHook SetMensagemHook(TMensagemHook hook) {
    TMensagemHook anterior = std::move(hostcommon::detail::gancho());
    hostcommon::detail::gancho() = std::move(hook);
    return anterior;
}

bool Mensagem(const AnsiString& texto, const AnsiString& titulo, const AnsiString& mostraDetalhe,
              const AnsiString& padraoSim, TTipoMsg tipo, const AnsiString& detalhe,
              const AnsiString& idEsquema, int codigo, TClientDataSet* dataset) {
    TMensagemEntrada entrada;
    entrada.Chamada = {texto,   titulo,    mostraDetalhe, padraoSim, tipo,
                       detalhe, idEsquema, codigo,        dataset};
    // A copy: the hook may replace itself (or the window may run code that does) while it runs.
    const TMensagemHook hook = hostcommon::detail::gancho();
    bool resposta;
    if (hook) {
        entrada.PeloGancho = true;
        resposta = hook(entrada.Chamada);
    } else {
        resposta = hostcommon::detail::MostraMensagem(entrada.Chamada);
    }
    // Only a question can agree to anything; a notice answers false whoever closed it.
    entrada.Resposta = tipo == tmPergunta && resposta;
    // A copy, for the same reason as the hook's.
    if (const TMensagemObservador observer = hostcommon::detail::observador()) observer(entrada);
    return entrada.Resposta;
}
