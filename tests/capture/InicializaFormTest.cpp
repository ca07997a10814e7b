// InicializaForm: the packet, the parameters file and the outline.
#include <gtest/gtest.h>

#include "capture/TfrmOutrasMoedas.h"
#include "capture/UFrmOutrasMoedas.h"
#include "host/common/TMensagemChamada.h"
#include "platform/db/TClientDataSet.h"
#include "platform/winapi/Windows.h"
#include "tests/capture/CaptureHarness.h"
#include "tests/capture/TelaDaCaptura.h"

using namespace capturetest;

namespace {

class InicializaFormTest : public testing::Test {
protected:
    void SetUp() override {
        ProcessoPadrao();
        RemoveArquivo("PARAMETROSQLA.CDS");
    }
    void TearDown() override { RemoveArquivo("PARAMETROSQLA.CDS"); }
};

TEST_F(InicializaFormTest, TakesThePacket) {
    auto form = NovoForm();
    form->InicializaForm(PacoteLoja());
    EXPECT_TRUE(form->cdsRecebimento->Active());
    EXPECT_EQ(form->cdsRecebimento->RecordCount(), 5);
}

// The scheme is what the dialogs of the capture are given: seen here on the zero notice.
TEST_F(InicializaFormTest, TheSchemeComesFromTheParametersFileWhenThereIsOne) {
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        const char* esquema;
        bool parametrosAbertos;
    };
    const Caso casos[] = {
        {"sem arquivo", [] {}, "", false},
        {"arquivo sem registro",
         [] {
             GravaParametros({"DisplayOK", "IDTIPODISP", "IDESQUEMA"}, {});
         },
         "", true},
        {"arquivo com esquema",
         [] {
             GravaParametros({"DisplayOK", "IDTIPODISP", "IDESQUEMA", "OUTRO"},
                             {"S", "1", "3", "x"});
         },
         "3", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        RemoveArquivo("PARAMETROSQLA.CDS");
        c.prepara();
        DialogoRespondido dialogo;
        bool parametrosAbertos = !c.parametrosAbertos;
        dialogo.AoMostrar = [&](const TMensagemChamada&) {
            parametrosAbertos = UFrmOutrasMoedas::frmOutrasMoedas->cdsParametrosQla->Active();
        };
        const Execucao e = Executa(UFrmOutrasMoedas::CriaOutrasMoedas,
                                   PaymentTypePacket({{"002", "EURO", "6", ""}}), "{Enter}{Esc}");
        EXPECT_FALSE(e.scriptEsgotado);
        ASSERT_EQ(dialogo.Chamadas().size(), 1u);
        EXPECT_EQ(dialogo.Chamadas()[0].Chamada.IdEsquema, c.esquema);
        EXPECT_EQ(parametrosAbertos, c.parametrosAbertos);
    }
}

TEST_F(InicializaFormTest, TheWindowIsClippedToARoundedRectangleOfItsSize) {
    auto form = NovoForm();
    form->InicializaForm(PacoteLoja());
    ASSERT_TRUE(form->HandleAllocated());
    EXPECT_FALSE(form->Visible());
    HRGN regiao = GetWindowRgnHandle(form->Handle());
    ASSERT_NE(regiao, nullptr);
    RECT caixa;
    GetRgnBox(regiao, &caixa);
    EXPECT_EQ(caixa.left, 0);
    EXPECT_EQ(caixa.top, 0);
    EXPECT_EQ(caixa.right, 514);
    EXPECT_EQ(caixa.bottom, 339);
    // Corner ellipses of 40 x 40: radius 20 around (20, 20) and its mirror images.
    struct Ponto {
        int x, y;
        bool dentro;
    };
    const Ponto pontos[] = {
        {0, 0, false},     {4, 4, false},     {7, 7, true},     {0, 169, true},   {257, 0, true},
        {513, 338, false}, {509, 334, false}, {505, 328, true}, {513, 169, true}, {509, 4, false},
        {0, 338, false},   {0, 10, false},    {0, 25, true},    {513, 25, true},  {20, 0, true},
    };
    for (const Ponto& p : pontos) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(PtInRegion(regiao, p.x, p.y) != FALSE, p.dentro);
    }
}

TEST_F(InicializaFormTest, TheOutlineFollowsTheFormsSizeAtTheCall) {
    auto form = NovoForm();
    form->SetBounds(form->Left(), form->Top(), 300, 200);
    form->InicializaForm(PacoteLoja());
    RECT caixa;
    GetRgnBox(GetWindowRgnHandle(form->Handle()), &caixa);
    EXPECT_EQ(caixa.right, 300);
    EXPECT_EQ(caixa.bottom, 200);
}

}  // namespace
