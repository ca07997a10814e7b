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

// The tests call InicializaForm in two ways: directly on a form that is never shown, whose dataset
// or window region is then examined, and through a whole capture run from scripted keys, where the
// scheme is read from the dialog it raises. The parameters file lives on disk and outlasts a test,
// so it is removed before and after each one. A test that needs the file writes it before the form
// is initialised.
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
             // Columns but no row: the dataset still opens, and the scheme stays empty.
             GravaParametros({"DisplayOK", "IDTIPODISP", "IDESQUEMA"}, {});
         },
         "", true},
        {"arquivo com esquema",
         [] {
             // The four values differ, so "3" can only have come from IDESQUEMA.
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
        // Starts as the opposite of the expected value, so the check below fails if the dialog
        // callback never runs.
        bool parametrosAbertos = !c.parametrosAbertos;
        dialogo.AoMostrar = [&](const TMensagemChamada&) {
            parametrosAbertos = UFrmOutrasMoedas::frmOutrasMoedas->cdsParametrosQla->Active();
        };
        // Enter on the pre-filled "0,000" raises the zero notice; Esc then cancels, which ends the
        // capture before the keys run out.
        const Execucao e = Executa(UFrmOutrasMoedas::CriaOutrasMoedas,
                                   PaymentTypePacket({{"002", "EURO", "6", ""}}), "{Enter}{Esc}");
        EXPECT_FALSE(e.scriptEsgotado);
        ASSERT_EQ(dialogo.Chamadas().size(), 1u);
        EXPECT_EQ(dialogo.Chamadas()[0].Chamada.IdEsquema, c.esquema);
        EXPECT_EQ(parametrosAbertos, c.parametrosAbertos);
    }
}

// The window's region, to probe. On Windows the system owns the window's region and gives a copy
// of it (GetWindowRgn); the layer elsewhere lends its own.
class RegiaoDaJanela {
public:
#ifdef _WIN32
    // GetWindowRgn copies into a region that must already exist, hence the empty one. On ERROR it
    // is deleted and the handle set to null, which the caller can test.
    explicit RegiaoDaJanela(HWND janela) : m_regiao(CreateRectRgn(0, 0, 0, 0)) {
        if (GetWindowRgn(janela, m_regiao) == ERROR) {
            DeleteObject(m_regiao);
            m_regiao = nullptr;
        }
    }
    ~RegiaoDaJanela() {
        if (m_regiao) DeleteObject(m_regiao);
    }
#else
    explicit RegiaoDaJanela(HWND janela) : m_regiao(GetWindowRgnHandle(janela)) {}
#endif
    // A copy would make two destructors delete the same region on Windows.
    RegiaoDaJanela(const RegiaoDaJanela&) = delete;
    RegiaoDaJanela& operator=(const RegiaoDaJanela&) = delete;
    HRGN Handle() const {
        return m_regiao;
    }
    RECT Caixa() const {
        RECT caixa{};
        GetRgnBox(m_regiao, &caixa);
        return caixa;
    }

private:
    HRGN m_regiao;
};

TEST_F(InicializaFormTest, TheWindowIsClippedToARoundedRectangleOfItsSize) {
    auto form = NovoForm();
    form->InicializaForm(PacoteLoja());
    // Checked before Handle() is called, because in the VCL reading Handle creates the window on
    // demand and would hide a missing one.
    ASSERT_TRUE(form->HandleAllocated());
    EXPECT_FALSE(form->Visible());
    const RegiaoDaJanela regiao(form->Handle());
    ASSERT_NE(regiao.Handle(), nullptr);
    // The right and bottom of a region's box are exclusive: 514 means that column 513 is the last
    // one inside.
    const RECT caixa = regiao.Caixa();
    EXPECT_EQ(caixa.left, 0);
    EXPECT_EQ(caixa.top, 0);
#ifdef _WIN32
    // The system's rounded region leaves out its right column and bottom row.
    EXPECT_EQ(caixa.right, 513);
    EXPECT_EQ(caixa.bottom, 338);
#else
    EXPECT_EQ(caixa.right, 514);
    EXPECT_EQ(caixa.bottom, 339);
#endif
    // Corner ellipses of 40 x 40: radius 20 around (20, 20) and its mirror images. On Windows the
    // last column and row are out, and the corners a little tighter.
    struct Ponto {
        int x, y;
        bool dentro, dentroNoWindows;
    };
    // With radius 20 the squared limit is 400: (4, 4) gives 256 + 256 = 512, outside; (7, 7) gives
    // 169 + 169 = 338, inside. (0, 25) lies below the corner, on the straight edge.
    const Ponto pontos[] = {
        {0, 0, false, false},     {4, 4, false, false},   {7, 7, true, true},
        {0, 169, true, true},     {257, 0, true, true},   {513, 338, false, false},
        {509, 334, false, false}, {505, 328, true, true}, {513, 169, true, false},
        {512, 169, true, true},   {509, 4, false, false}, {0, 338, false, false},
        {0, 10, false, false},    {0, 25, true, true},    {513, 25, true, false},
        {20, 0, true, true},
    };
    for (const Ponto& p : pontos) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
#ifdef _WIN32
        const bool dentro = p.dentroNoWindows;
#else
        const bool dentro = p.dentro;
#endif
        EXPECT_EQ(PtInRegion(regiao.Handle(), p.x, p.y) != FALSE, dentro);
    }
}

TEST_F(InicializaFormTest, TheOutlineFollowsTheFormsSizeAtTheCall) {
    auto form = NovoForm();
    // Resized before the call, so an outline computed from the layout's size would fail.
    form->SetBounds(form->Left(), form->Top(), 300, 200);
    form->InicializaForm(PacoteLoja());
    // The temporary frees its region at the end of this statement; the box is a copy and stays
    // valid.
    const RECT caixa = RegiaoDaJanela(form->Handle()).Caixa();
#ifdef _WIN32
    EXPECT_EQ(caixa.right, 299);
    EXPECT_EQ(caixa.bottom, 199);
#else
    EXPECT_EQ(caixa.right, 300);
    EXPECT_EQ(caixa.bottom, 200);
#endif
}

}  // namespace
