#pragma once
// The capture form: the window in which the operator enters the day's rate of each foreign
// currency. Its controls come from the layout resource "TFRMOUTRASMOEDAS" (screen/); its three
// datasets and their field objects are declared by the constructor, since layouts carry only
// components of the UI library.
//
// Where each concern lives:
//   TfrmOutrasMoedas.cpp     creation, FormCreate, FormActivate, the cancel action
//   CriaOutrasMoedas.cpp     the exported call that runs one capture, the unit's variables
//   InicializaForm.cpp       packet, executable directory, parameters file, rounded outline
//   CotacoesMoedas.cpp       the currency list build
//   DoOutrasMoedas.cpp       the rate-entry loop
//   EditorValor.cpp          FormKeyDown, FormKeyPress, AtualizaLabel
//   TecladoTela.cpp          PostText and the keypad's click handlers
//
// Re-entrancy: DoOutrasMoedas waits for each value in Application->WaitFor, so every key
// handler, click handler and the cancel action run nested inside it. They talk to the loop only
// through InputStep and boCancelado, which the wait looks at between two messages.
#include "capture/TInputStep.h"
#include "capture/UFrmOutrasMoedas.h"
#include "module/OutrasMoedasExport.h"
#include "platform/classes/TPublished.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/OleVariant.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/VclTypes.h"

class TBlendedBitBtn;
class TBlendedShape;
class TClientDataSet;
class TDateField;
class TFloatField;
class TLabel;
class TMemo;
class TMessages;
class TPanel;
class TShape;
class TStringField;

namespace UFrmOutrasMoedas {

class OUTRASMOEDAS_EXPORT TfrmOutrasMoedas : public TForm {
public:
    explicit TfrmOutrasMoedas(TComponent* Owner);

    // The layout's fields and handlers, for TForm::Create.
    static void Publish(TPublished<TfrmOutrasMoedas>& p);

    // --- controls, set by the layout; owned by the form
    TShape* blsBorda = nullptr;
    TBlendedShape* blsCabec = nullptr;
    TLabel* lblCabec = nullptr;
    TBlendedShape* blsInfo = nullptr;
    TLabel* lblInput = nullptr;
    TBlendedShape* blsKeyBoard = nullptr;
    TBlendedShape* blsLista = nullptr;
    TBlendedBitBtn* sbt1 = nullptr;
    TBlendedBitBtn* sbt2 = nullptr;
    TBlendedBitBtn* sbt3 = nullptr;
    TBlendedBitBtn* sbt4 = nullptr;
    TBlendedBitBtn* sbt5 = nullptr;
    TBlendedBitBtn* sbt6 = nullptr;
    TBlendedBitBtn* sbt7 = nullptr;
    TBlendedBitBtn* sbt8 = nullptr;
    TBlendedBitBtn* sbt9 = nullptr;
    TBlendedBitBtn* sbt0 = nullptr;
    TBlendedBitBtn* sbtVirgula = nullptr;
    TBlendedBitBtn* sbtCorrigirClick =
        nullptr;  // the Correct button; its handler is sbtCorigirClick
    TBlendedBitBtn* sbtCancelar = nullptr;
    TBlendedBitBtn* sbtEnter = nullptr;
    TShape* blsTexto = nullptr;
    TLabel* lblTexto = nullptr;
    TPanel* panLista = nullptr;
    TMemo* memLista = nullptr;
    TMessages* msgPadrao = nullptr;

    // --- datasets and the field objects the module reads and writes; owned by the form
    TClientDataSet* cdsRecebimento = nullptr;
    TClientDataSet* cdsMoedas = nullptr;
    TClientDataSet* cdsParametrosQla = nullptr;
    TStringField* cdsMoedasCDTIPORECE = nullptr;
    TStringField* cdsMoedasNMTIPORECE = nullptr;
    TStringField* cdsMoedasCDINDICE = nullptr;
    TFloatField* cdsMoedasVRCOTACAO = nullptr;
    TFloatField* cdsMoedasVRORIG = nullptr;
    TDateField* cdsMoedasDTCOTACAO = nullptr;

    // --- events (bound by the layout)
    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void FormKeyPress(TObject* Sender, char& Key);
    void sbt1Click(TObject* Sender);
    void sbtVirgulaClick(TObject* Sender);
    void sbtCorigirClick(TObject* Sender);
    void sbtEnterClick(TObject* Sender);
    // The cancel action; also run by Esc, with sbtCancelar as the sender.
    void sbtCancelarClick(TObject* Sender);

    // --- the capture's steps
    void InicializaForm(const OleVariant& Pacote);
    void CotacoesMoedas();
    void DoOutrasMoedas();
    void AtualizaLabel();
    void PostText(const AnsiString& Text, bool SendEnter, bool AsChar);

private:
    bool boCancelado = false;   // cancelled by the cancel action or by a declined question
    bool boLimpaValor = false;  // the next accepted character replaces the whole value text
    bool boSetaCima = false;    // the device's Up modifier: changes the next Esc or Delete
    AnsiString sValor;          // the value text being typed
    AnsiString sIdEsquema;      // the parameters file's IDESQUEMA; "" without the file
    AnsiString sDirAplicacao;   // the executable's directory, ending in PathDelim
    // The list build and the loop run once per capture, however often the window is activated.
    bool boCapturaIniciada = false;
};

}  // namespace UFrmOutrasMoedas
