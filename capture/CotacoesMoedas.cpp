// The currency list build: one currency-rate record per foreign-currency payment type.
#include "capture/TfrmOutrasMoedas.h"
#include "host/common/Mensagem.h"
#include "platform/db/TClientDataSet.h"
#include "platform/db/TDateField.h"
#include "platform/db/TFloatField.h"
#include "platform/db/TStringField.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exception.h"

namespace UFrmOutrasMoedas {

void TfrmOutrasMoedas::CotacoesMoedas() {
    try {
        // The filter stays in force afterwards; nothing reads the payment types again.
        cdsRecebimento->SetFiltered(false);
        cdsRecebimento->SetFilter("IDTIPORECE = '6'");
        cdsRecebimento->SetFiltered(true);

        if (!cdsMoedas->Active()) cdsMoedas->CreateDataSet();
        if (!cdsRecebimento->Active()) cdsRecebimento->CreateDataSet();

        // The payment types come in ascending code order (their active index); each new rate
        // goes in front of the one placed before it, so the rate table, which has no index,
        // holds them in descending code order, the order in which the operator is asked.
        cdsRecebimento->First();
        while (!cdsRecebimento->Eof()) {
            cdsMoedas->Insert();
            cdsMoedasCDTIPORECE->SetAsString(cdsRecebimento->FieldByName("CDTIPORECE").AsString());
            cdsMoedasNMTIPORECE->SetAsString(cdsRecebimento->FieldByName("NMTIPORECE").AsString());
            cdsMoedasCDINDICE->SetAsString(cdsRecebimento->FieldByName("CDINDICE").AsString());
            cdsMoedasVRCOTACAO->SetAsFloat(0);
            cdsMoedasDTCOTACAO->SetAsDateTime(Now());
            cdsMoedas->Post();
            cdsRecebimento->Next();
        }
    } catch (const Exception& e) {
        // A half-filled record is dropped: the loop asks only for whole ones.
        if (cdsMoedas->State() == dsInsert) cdsMoedas->Cancel();
        Mensagem(e.Message(), "", "N", "N", tmAviso, "", sIdEsquema, 0, nullptr);
    }
}

}  // namespace UFrmOutrasMoedas
