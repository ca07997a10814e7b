// CotacoesMoedas: one currency-rate record per foreign-currency payment type, in descending
// code order.
#include <gtest/gtest.h>

#include "capture/TfrmOutrasMoedas.h"
#include "capture/UFrmOutrasMoedas.h"
#include "host/common/TMensagemChamada.h"
#include "platform/db/TClientDataSet.h"
#include "platform/db/TField.h"
#include "platform/db/TStringField.h"
#include "platform/rtl/DateUtils.h"
#include "tests/capture/CaptureHarness.h"
#include "tests/capture/TelaDaCaptura.h"

using namespace capturetest;
namespace U = UFrmOutrasMoedas;

namespace {

// Walks from the first record to the end, so the dataset's cursor moves; a caller that relies on
// the current record must position it again.
std::vector<std::string> codigos(TClientDataSet& ds) {
    std::vector<std::string> out;
    for (ds.First(); !ds.Eof(); ds.Next()) out.push_back(ds.FieldByName("CDTIPORECE").AsString());
    return out;
}

// Unlike CapturaSemArquivos, this fixture leaves the files beside the executable alone, so a test
// that writes or needs to miss one removes it itself.
class CotacoesMoedasTest : public testing::Test {
protected:
    // The separators are process-wide and another test changes them, hence the reset before each
    // test.
    void SetUp() override { ProcessoPadrao(); }
};

TEST_F(CotacoesMoedasTest, ForeignCurrenciesOnlyInDescendingTextOrderOfTheirCodes) {
    struct Caso {
        const char* nome;
        std::vector<PaymentType> tipos;
        std::vector<std::string> esperados;
    };
    // The second case separates text order from number order: as text "2" comes after "10" because
    // '2' is greater than '1', so descending order gives 2, 10, where numbers would give 10, 2.
    // The third includes an empty type, which is kept out like any value other than "6".
    const Caso casos[] = {
        {"qualquer ordem no pacote",
         {{"004", "B", "6", ""},
          {"001", "A", "6", ""},
          {"005", "X", "1", ""},
          {"009", "C", "6", ""}},
         {"009", "004", "001"}},
        {"ordem de texto, nao de numero",
         {{"10", "DEZ", "6", ""}, {"2", "DOIS", "6", ""}},
         {"2", "10"}},
        {"outros tipos nunca entram",
         {{"001", "A", "1", ""},
          {"002", "B", "2", ""},
          {"003", "C", "9", ""},
          {"004", "D", "", ""}},
         {}},
        {"pacote vazio", {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Made before the form, so that a message raised while it is initialised or built would be
        // recorded too; each case starts with an empty journal.
        DialogoRespondido dialogo;
        auto form = NovoForm();
        form->InicializaForm(PaymentTypePacket(c.tipos));
        form->CotacoesMoedas();
        EXPECT_EQ(codigos(*form->cdsMoedas), c.esperados);
        EXPECT_TRUE(dialogo.Chamadas().empty());
        // The restriction stays in force after the build.
        EXPECT_TRUE(form->cdsRecebimento->Filtered());
        EXPECT_EQ(form->cdsRecebimento->Filter(), "IDTIPORECE = '6'");
    }
}

TEST_F(CotacoesMoedasTest, EachRecordCopiesTheTextsAndStartsAtZeroToday) {
    // A name of 40 characters has to arrive whole; the last test of this file shows one of 45
    // being refused.
    const AnsiString nome40 = "MOEDA COM UM NOME DE QUARENTA CARACTERES";
    ASSERT_EQ(nome40.size(), 40u);
    auto form = NovoForm();
    form->InicializaForm(PaymentTypePacket({{"007", nome40, "6", "IDX1"}}));
    // The day is read on both sides of the build, so a run that crosses midnight still matches one
    // of the two.
    const TDateTime antes = Date();
    form->CotacoesMoedas();
    const TDateTime depois = Date();
    TClientDataSet& m = *form->cdsMoedas;
    ASSERT_EQ(m.RecordCount(), 1);
    m.First();
    EXPECT_EQ(m.State(), dsBrowse);  // committed
    EXPECT_EQ(m.FieldByName("CDTIPORECE").AsString(), "007");
    EXPECT_EQ(m.FieldByName("NMTIPORECE").AsString(), nome40);
    EXPECT_EQ(m.FieldByName("CDINDICE").AsString(), "IDX1");
    EXPECT_EQ(m.FieldByName("VRCOTACAO").AsFloat(), 0.0);
    // The null checks tell a stored zero from a field that was never assigned, which the numeric
    // value alone may not.
    EXPECT_FALSE(m.FieldByName("VRCOTACAO").IsNull());
    EXPECT_TRUE(m.FieldByName("VRORIG").IsNull());
    const TDateTime dia = m.FieldByName("DTCOTACAO").AsDateTime();
    EXPECT_TRUE(dia == antes || dia == depois) << dia;  // the day alone, midnight
}

TEST_F(CotacoesMoedasTest, AnOpenRateTableKeepsWhatItHolds) {
    auto form = NovoForm();
    form->InicializaForm(PaymentTypePacket({{"001", "A", "6", ""}}));
    // Opening the table by hand makes the build add to it; creating it anew would lose the record
    // 900.
    form->cdsMoedas->CreateDataSet();
    form->cdsMoedas->Append();
    form->cdsMoedasCDTIPORECE->SetAsString("900");
    form->cdsMoedas->Post();
    form->CotacoesMoedas();
    // The new record goes in front of the current one, the one placed before.
    EXPECT_EQ(codigos(*form->cdsMoedas), (std::vector<std::string>{"001", "900"}));
}

TEST_F(CotacoesMoedasTest, AnErrorIsShownWithTheSchemeAndTheBuildReturns) {
    // InicializaForm reads these parameters, so the file can be removed before the build. Its
    // IDESQUEMA of "2" comes back in the expected message below.
    GravaParametros({"DisplayOK", "IDTIPODISP", "IDESQUEMA"}, {"N", "0", "2"});
    auto form = NovoForm();
    form->InicializaForm(PacoteLoja());
    RemoveArquivo("PARAMETROSQLA.CDS");
    // Payment types that lack CDINDICE: the copy of the first record fails half-way.
    TClientDataSet incompleto(nullptr);
    incompleto.FieldDefs().Add("CDTIPORECE", ftString, 3);
    incompleto.FieldDefs().Add("NMTIPORECE", ftString, 40);
    incompleto.FieldDefs().Add("IDTIPORECE", ftString, 1);
    incompleto.CreateDataSet();
    // Both records have type "6", so the currency restriction lets them through and the missing
    // field is what stops the build.
    for (const char* cd : {"001", "002"}) {
        incompleto.Append();
        incompleto.FieldByName("CDTIPORECE").SetAsString(cd);
        incompleto.FieldByName("IDTIPORECE").SetAsString("6");
        incompleto.Post();
    }
    form->cdsRecebimento = &incompleto;

    DialogoRespondido dialogo;
    form->CotacoesMoedas();
    ASSERT_EQ(dialogo.Chamadas().size(), 1u);
    const TMensagemChamada& m = dialogo.Chamadas()[0].Chamada;
    EXPECT_NE(Utf8(m.Texto).find("CDINDICE"), std::string::npos) << Utf8(m.Texto);
    // The text is taken from the call itself, since its wording was checked just above; comparing
    // the whole structure then pins every other argument of the notice.
    const TMensagemChamada esperada{m.Texto, "", "N", "N", tmAviso, "", "2", 0, nullptr};
    EXPECT_EQ(m, esperada);
    // The half-filled record is dropped; the table is usable by the loop.
    EXPECT_EQ(form->cdsMoedas->State(), dsBrowse);
    EXPECT_TRUE(form->cdsMoedas->IsEmpty());
}

TEST_F(CotacoesMoedasTest, WithoutAPacketBothTablesAreCreatedAndNothingIsReported) {
    DialogoRespondido dialogo;
    auto form = NovoForm();  // never initialised: the payment-type table is closed
    form->CotacoesMoedas();
    EXPECT_TRUE(form->cdsRecebimento->Active());
    EXPECT_TRUE(form->cdsMoedas->Active());
    EXPECT_TRUE(form->cdsMoedas->IsEmpty());
    EXPECT_TRUE(dialogo.Chamadas().empty());
}

TEST_F(CotacoesMoedasTest, AfterAnErrorTheActivationGoesOnToAskForTheRecordsBuiltBeforeIt) {
    RemoveArquivo("cdsMoedas.cds");
    auto form = NovoForm();
    form->InicializaForm(PacoteLoja());
    // The second payment type's name is longer than the rate table's field: the build fails
    // there, after the first record was committed.
    TClientDataSet largo(nullptr);
    largo.FieldDefs().Add("CDTIPORECE", ftString, 3);
    largo.FieldDefs().Add("NMTIPORECE", ftString, 50);
    largo.FieldDefs().Add("IDTIPORECE", ftString, 1);
    largo.FieldDefs().Add("CDINDICE", ftString, 4);
    largo.CreateDataSet();
    // Taken in ascending code order, 001 is committed, the 45-character name of 002 does not fit,
    // and 003 is never reached. That leaves exactly one currency to ask for.
    const std::pair<const char*, AnsiString> tipos[] = {
        {"001", "DOLAR"}, {"002", AnsiString(45, 'E')}, {"003", "PESO"}};
    for (const auto& [cd, nome] : tipos) {
        largo.Append();
        largo.FieldByName("CDTIPORECE").SetAsString(cd);
        largo.FieldByName("NMTIPORECE").SetAsString(nome);
        largo.FieldByName("IDTIPORECE").SetAsString("6");
        largo.FieldByName("CDINDICE").SetAsString("USD");
        largo.Post();
    }
    U::TfrmOutrasMoedas* f = form.get();
    f->cdsRecebimento = &largo;

    // This global outlives any form, and the test shows the form directly instead of going through
    // CriaOutrasMoedas, so an earlier result has to be cleared here.
    U::boResult = false;
    // One answer is enough for two calls: the error is a notice and uses none, so the yes goes to
    // the confirmation.
    DialogoRespondido dialogo({true});
    // Executa accepts any callable of the right shape, which lets the prepared form be shown with
    // its replaced table; the packet argument is ignored.
    const Execucao e = Executa(
        [f](const OleVariant&) {
            f->ShowModal();
            return U::boResult;
        },
        OleVariant(), "5{Enter}");
    // The local table is destroyed before the form, which was declared earlier, so the form must
    // not keep pointing to it.
    f->cdsRecebimento = nullptr;
    EXPECT_FALSE(e.scriptEsgotado);
    EXPECT_TRUE(e.resultado);
    ASSERT_EQ(dialogo.Chamadas().size(), 2u);  // the error, then the confirmation
    const TMensagemChamada& erro = dialogo.Chamadas()[0].Chamada;
    EXPECT_EQ(erro.Tipo, tmAviso);
    EXPECT_NE(Utf8(erro.Texto).find("NMTIPORECE"), std::string::npos) << Utf8(erro.Texto);
    EXPECT_EQ(dialogo.Chamadas()[1].Chamada.Tipo, tmPergunta);
    const auto salvas = LeCotacoes();
    // The saved file proves that the loop worked on the surviving record: 001 took the 5 typed in
    // the script, and neither 002 nor 003 left a trace.
    ASSERT_TRUE(salvas.has_value());
    ASSERT_EQ(salvas->size(), 1u);
    EXPECT_EQ((*salvas)[0].code, "001");
    EXPECT_EQ((*salvas)[0].name, "DOLAR");
    EXPECT_EQ((*salvas)[0].rate, 5.0);
    RemoveArquivo("cdsMoedas.cds");
}

}  // namespace
