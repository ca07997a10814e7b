#pragma once
// What the capture tests and the module tests share: payment-type packets built in code, the
// dialog answered through host/common's hook, the application-wide error report captured, and
// a scripted capture run.
//
// Everything runs headless, from a copy of the test program in a temporary folder (see
// RelocatedMain.h): the executable's directory is that folder.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/OleVariant.h"
#include "tests/support/PaymentPacket.h"
#include "tests/support/RateFile.h"
#include "tests/support/TMensagemJournal.h"

class TClientDataSet;

namespace capturetest {

// --- packets (PaymentTypePacket for any other)
// Three currencies (EURO 002, DOLAR 001, PESO 003) and two other payment types.
OleVariant PacoteLoja();

// --- files in the executable's directory
std::string NoDirExe(const std::string& name);
// The parameters file with those fields (all texts) and one record, or none when `valores` is
// empty.
void GravaParametros(const std::vector<std::string>& campos,
                     const std::vector<std::string>& valores);
void RemoveArquivo(const std::string& name);
// The saved rate table, in its order; empty optional when there is no file.
std::optional<std::vector<SavedRate>> LeCotacoes();

// --- the dialog: every call answered by the hook; questions get the next of `respostas`
// (false when they run out). The journal is cleared at the start.
class DialogoRespondido {
public:
    explicit DialogoRespondido(std::vector<bool> respostas = {});
    ~DialogoRespondido();
    DialogoRespondido(const DialogoRespondido&) = delete;
    DialogoRespondido& operator=(const DialogoRespondido&) = delete;

    const std::vector<TMensagemEntrada>& Chamadas() const { return MensagemJournal().Entradas(); }
    // Runs inside each call, before it is answered (to look at the form then).
    std::function<void(const TMensagemChamada&)> AoMostrar;

private:
    std::vector<bool> m_respostas;
    std::size_t m_proxima = 0;
};

// --- the application-wide error report
class RelatorioErros {
public:
    RelatorioErros();
    ~RelatorioErros();
    RelatorioErros(const RelatorioErros&) = delete;
    RelatorioErros& operator=(const RelatorioErros&) = delete;
    std::vector<std::string> Mensagens;  // UTF-8
    // Runs inside each report.
    std::function<void()> AoRelatar;
};

// --- a scripted run. The script uses the UI library's input script syntax; each {snap} runs
// `aoSnap`. When the script has run out while the capture still waits, the run records it and
// cancels the capture, so that a wrong test fails instead of hanging.
struct Execucao {
    bool resultado = false;
    bool scriptEsgotado = false;
};
using TChamada = std::function<bool(const OleVariant&)>;
Execucao Executa(const TChamada& chamada, const OleVariant& pacote, const std::string& script,
                 std::function<void()> aoSnap = {});

// The process's set-up, called once by main in the relaunched copy: headless window system,
// comma separator and "dd/mm/yy" dates.
void PreparaProcesso();
void ProcessoPadrao();  // restores the separator and date format between tests

// Code page 1252 to UTF-8, for messages in assertions.
std::string Utf8(const AnsiString& ansi);

}  // namespace capturetest
