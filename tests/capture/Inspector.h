#pragma once
// The capture form's private state, for the tests (the form declares this struct its friend).
#include <memory>

#include "capture/TfrmOutrasMoedas.h"
#include "platform/vcl/TForm.h"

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
    return TForm::Create<UFrmOutrasMoedas::TfrmOutrasMoedas>(nullptr);
}

}  // namespace capturetest
