#pragma once
// The capture form's private state, for the tests (the form declares this struct its friend).
#include <memory>

#include "capture/TfrmOutrasMoedas.h"
#include "capture/UFrmOutrasMoedas.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TLabel.h"

namespace UFrmOutrasMoedas {

struct TfrmOutrasMoedasInspector {
    static bool& boCancelado(TfrmOutrasMoedas& f) { return f.boCancelado; }
    static bool& boLimpaValor(TfrmOutrasMoedas& f) { return f.boLimpaValor; }
    static bool& boSetaCima(TfrmOutrasMoedas& f) { return f.boSetaCima; }
    static AnsiString& sValor(TfrmOutrasMoedas& f) { return f.sValor; }
    static AnsiString& sIdEsquema(TfrmOutrasMoedas& f) { return f.sIdEsquema; }
    static AnsiString& sDirAplicacao(TfrmOutrasMoedas& f) { return f.sDirAplicacao; }
};

}  // namespace UFrmOutrasMoedas

namespace capturetest {

using Insp = UFrmOutrasMoedas::TfrmOutrasMoedasInspector;

// A form made from its layout, as the call makes it, but not shown.
inline std::unique_ptr<UFrmOutrasMoedas::TfrmOutrasMoedas> NovoForm() {
    return TForm::Create<UFrmOutrasMoedas::TfrmOutrasMoedas>();
}

// A new form as the entry loop leaves it at a rate prompt: "0,000" shown, to be replaced by the
// first digit typed, and the loop waiting for values.
inline std::unique_ptr<UFrmOutrasMoedas::TfrmOutrasMoedas> NovoFormNoPromptDeValor() {
    auto form = NovoForm();
    form->lblTexto->SetCaption("EURO (17/12/24)");
    Insp::sValor(*form) = "0,000";
    form->lblInput->SetCaption("0,000");
    Insp::boLimpaValor(*form) = true;
    UFrmOutrasMoedas::InputStep = UFrmOutrasMoedas::isValores;
    return form;
}

}  // namespace capturetest
