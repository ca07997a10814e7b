// Creation of the capture form, its two framing events and the cancel action.
#include "capture/TfrmOutrasMoedas.h"

#include <typeinfo>

#include "capture/CapturaTextos.h"
#include "data/TRecordLayout.h"
#include "host/common/TBlendedBitBtn.h"
#include "host/common/TBlendedShape.h"
#include "host/common/TMessages.h"
#include "host/common/Trad.h"
#include "platform/db/TClientDataSet.h"
#include "platform/db/TDateField.h"
#include "platform/db/TFloatField.h"
#include "platform/db/TStringField.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/TShape.h"

namespace UFrmOutrasMoedas {

namespace {

// The declared field object of that name, of the class the module expects. The record layouts
// live in data/; a layout that changed a column's type would otherwise surface much later as a
// wrong conversion.
template <class F>
F* declaredField(TComponent& owner, const char* name) {
    F* field = dynamic_cast<F*>(owner.FindComponent(name));
    if (!field) throw Exception(FormatText(textos::CampoAusente, {name}));
    return field;
}

TClientDataSet* newDataSet(TComponent* owner, const char* name) {
    auto* dataSet = new TClientDataSet(owner);
    dataSet->SetName(name);
    return dataSet;
}

}  // namespace

TfrmOutrasMoedas::TfrmOutrasMoedas(TComponent* Owner) : TForm(Owner) {
    // Owned by the form from here on: an error below leaves them to the form's destruction.
    cdsRecebimento = newDataSet(this, "cdsRecebimento");
    cdsMoedas = newDataSet(this, "cdsMoedas");
    cdsParametrosQla = newDataSet(this, "cdsParametrosQla");
    DeclareRecebimentoFields(*cdsRecebimento, this);
    DeclareMoedasFields(*cdsMoedas, this);
    cdsMoedasCDTIPORECE = declaredField<TStringField>(*this, "cdsMoedasCDTIPORECE");
    cdsMoedasNMTIPORECE = declaredField<TStringField>(*this, "cdsMoedasNMTIPORECE");
    cdsMoedasCDINDICE = declaredField<TStringField>(*this, "cdsMoedasCDINDICE");
    cdsMoedasVRCOTACAO = declaredField<TFloatField>(*this, "cdsMoedasVRCOTACAO");
    cdsMoedasVRORIG = declaredField<TFloatField>(*this, "cdsMoedasVRORIG");
    cdsMoedasDTCOTACAO = declaredField<TDateField>(*this, "cdsMoedasDTCOTACAO");
}

void TfrmOutrasMoedas::Publish(TPublished<TfrmOutrasMoedas>& p) {
    using F = TfrmOutrasMoedas;
    // The C++ name carries the unit's namespace; the layout and its resource use the bare name.
    p.ClassName("TfrmOutrasMoedas")
        .Field("blsBorda", &F::blsBorda)
        .Field("blsCabec", &F::blsCabec)
        .Field("lblCabec", &F::lblCabec)
        .Field("blsInfo", &F::blsInfo)
        .Field("lblInput", &F::lblInput)
        .Field("blsKeyBoard", &F::blsKeyBoard)
        .Field("blsLista", &F::blsLista)
        .Field("sbt1", &F::sbt1)
        .Field("sbt2", &F::sbt2)
        .Field("sbt3", &F::sbt3)
        .Field("sbt4", &F::sbt4)
        .Field("sbt5", &F::sbt5)
        .Field("sbt6", &F::sbt6)
        .Field("sbt7", &F::sbt7)
        .Field("sbt8", &F::sbt8)
        .Field("sbt9", &F::sbt9)
        .Field("sbt0", &F::sbt0)
        .Field("sbtVirgula", &F::sbtVirgula)
        .Field("sbtCorrigirClick", &F::sbtCorrigirClick)
        .Field("sbtCancelar", &F::sbtCancelar)
        .Field("sbtEnter", &F::sbtEnter)
        .Field("blsTexto", &F::blsTexto)
        .Field("lblTexto", &F::lblTexto)
        .Field("panLista", &F::panLista)
        .Field("memLista", &F::memLista)
        .Field("msgPadrao", &F::msgPadrao)
        .Method("FormCreate", &F::FormCreate)
        .Method("FormActivate", &F::FormActivate)
        .Method("FormKeyDown", &F::FormKeyDown)
        .Method("FormKeyPress", &F::FormKeyPress)
        .Method("sbt1Click", &F::sbt1Click)
        .Method("sbtVirgulaClick", &F::sbtVirgulaClick)
        .Method("sbtCorigirClick", &F::sbtCorigirClick)
        .Method("sbtEnterClick", &F::sbtEnterClick)
        .Method("sbtCancelarClick", &F::sbtCancelarClick);
}

void TfrmOutrasMoedas::FormCreate(TObject* /*Sender*/) {
    Trad(this);
    Icon().Assign(Application->Icon());
}

void TfrmOutrasMoedas::FormActivate(TObject* /*Sender*/) {
    // A dialog closing inside the loop makes this window the active one again; a second pass
    // would add every currency to the open table once more.
    if (boCapturaIniciada) return;
    boCapturaIniciada = true;
    CotacoesMoedas();
    DoOutrasMoedas();
}

void TfrmOutrasMoedas::sbtCancelarClick(TObject* /*Sender*/) {
    boCancelado = true;
    boResult = false;
    // While the loop runs this only asks for the end of the modal display; the display ends
    // after the loop has returned and its own close request has been handled.
    Close();
}

}  // namespace UFrmOutrasMoedas
