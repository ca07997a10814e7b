/*
 * Drives a capture as a scripted operator would and stands in for its surroundings: the question
 * dialog, the application's error report and the files beside the executable. The two guard
 * classes each install a process-wide handler in their constructor and clear it in their
 * destructor, so a guard has to be alive for the whole run it observes, and two of one kind cannot
 * both be in force. Executa gives the script to the application, makes the capture call and then
 * takes the script away, so the snap callbacks run while that call is still in progress.
 */
#include "tests/capture/CaptureHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "data/TRecordLayout.h"
#include "host/common/Mensagem.h"
#include "host/common/TMensagemChamada.h"
#include "platform/db/TClientDataSet.h"
#include "platform/db/TField.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TControl.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TInputScript.h"
#include "platform/vcl/TScreen.h"
#include "tests/capture/RelocatedMain.h"

namespace fs = std::filesystem;

namespace capturetest {

std::string Utf8(const AnsiString& ansi) {
    return AnsiToUtf8(ansi);
}

OleVariant PacoteLoja() {
    return PaymentTypePacket({{"010", "DINHEIRO", "1", ""},
                              {"002", "EURO", "6", "EUR"},
                              {"001", "DOLAR AMERICANO", "6", "USD"},
                              {"020", "CARTAO", "2", ""},
                              {"003", "PESO ARGENTINO", "6", "ARS"}});
}

std::string NoDirExe(const std::string& name) {
    return ExeDir() + "/" + name;
}

void GravaParametros(const std::vector<std::string>& campos,
                     const std::vector<std::string>& valores) {
    TClientDataSet ds(nullptr);
    for (const std::string& c : campos) ds.FieldDefs().Add(c, ftString, 20);
    ds.CreateDataSet();
    if (!valores.empty()) {
        ds.Append();
        // Values pair with fields by position: at() throws when there are fewer values than
        // fields, and surplus values are ignored.
        for (std::size_t i = 0; i < campos.size(); ++i)
            ds.FieldByName(campos[i]).SetAsString(valores.at(i));
        ds.Post();
    }
    ds.SaveToFile(NoDirExe("PARAMETROSQLA.CDS"));
}

void RemoveArquivo(const std::string& name) {
    // A failed removal is ignored through ec. remove_all also takes away a directory, which one
    // test puts where the rate table goes.
    std::error_code ec;
    fs::remove_all(NoDirExe(name), ec);
}

std::optional<std::vector<SavedRate>> LeCotacoes() {
    const std::string path = NoDirExe("cdsMoedas.cds");
    if (!fs::is_regular_file(path)) return std::nullopt;
    return ReadRateFile(path);
}

// --- dialog

DialogoRespondido::DialogoRespondido(std::vector<bool> respostas)
    : m_respostas(std::move(respostas)) {
    MensagemJournal().Clear();
    SetMensagemHook([this](const TMensagemChamada& chamada) {
        if (AoMostrar) AoMostrar(chamada);
        if (chamada.Tipo != tmPergunta) return false;
        // Only a question uses up an answer, so with {true} a notice shown first still leaves the
        // yes for the question after it.
        return m_proxima < m_respostas.size() ? static_cast<bool>(m_respostas[m_proxima++]) : false;
    });
}

DialogoRespondido::~DialogoRespondido() {
    SetMensagemHook({});
}

// --- error report

RelatorioErros::RelatorioErros() {
    Application->OnException = [this](TObject*, const Exception& e) {
        Mensagens.push_back(Utf8(e.Message()));
        if (AoRelatar) AoRelatar();
    };
}

RelatorioErros::~RelatorioErros() {
    Application->OnException = nullptr;
}

// --- scripted runs

namespace {

void cancelaFormAtivo() {
    TForm* form = Screen->ActiveForm();
    if (!form) return;
    if (auto* cancelar = dynamic_cast<TControl*>(form->FindComponent("sbtCancelar")))
        cancelar->Click();
}

}  // namespace

Execucao Executa(const TChamada& chamada, const OleVariant& pacote, const std::string& script,
                 std::function<void()> aoSnap) {
    Execucao execucao;
    Application->SetInputScript(
        TInputScript::Parse(script),
        [&execucao] {
            // Only the first exhaustion cancels; later calls return here, so the button is clicked
            // once.
            if (execucao.scriptEsgotado) return;
            execucao.scriptEsgotado = true;
            cancelaFormAtivo();
        },
        std::move(aoSnap));
    execucao.resultado = chamada(pacote);
    // The empty script also drops the callback above, which refers to the local execucao.
    Application->SetInputScript(TInputScript{});
    return execucao;
}

void PreparaProcesso() {
    UseWindowSystem("headless");
    ProcessoPadrao();
}

void ProcessoPadrao() {
    DecimalSeparator = ',';
    ThousandSeparator = '.';
    DateSeparator = '/';
    ShortDateFormat = "dd/mm/yy";
}

}  // namespace capturetest
