// One call of CriaOutrasMoedas: its outcomes, what it leaves behind, and the errors it reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>

#include "capture/TfrmOutrasMoedas.h"
#include "capture/UFrmOutrasMoedas.h"
#include "data/TRecordLayout.h"
#include "host/common/TBlendedBitBtn.h"
#include "host/common/TMensagemChamada.h"
#include "platform/db/TClientDataSet.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TScreen.h"
#include "tests/capture/CapturaSemArquivos.h"
#include "tests/capture/CaptureHarness.h"
#include "tests/capture/TelaDaCaptura.h"

#ifdef _WIN32
#include "platform/winapi/Windows.h"
#include "tests/support/HeadlessUi.h"
#else
#include "platform/backends/headless/HeadlessWindowSystem.h"
#include "platform/winapi/WindowSystem.h"
#endif

using namespace capturetest;
namespace U = UFrmOutrasMoedas;

namespace {

class CriaOutrasMoedasTest : public CapturaSemArquivos {
protected:
    static void esperaEstadoDeRepouso(bool resultado) {
        EXPECT_EQ(U::frmOutrasMoedas, nullptr);
        EXPECT_EQ(Screen->Cursor(), crDefault);
        EXPECT_EQ(U::boResult, resultado);
    }
};

struct Desfecho {
    const char* nome;
    OleVariant pacote;
    const char* script;
    std::vector<bool> respostas;
    bool resultado;
    bool arquivo;
    int perguntas;
    U::TInputStep passoDepois;
};

TEST_F(CriaOutrasMoedasTest, EachOutcomeGivesItsResultAndLeavesNoForm) {
    const OleVariant semMoeda =
        PaymentTypePacket({{"010", "DINHEIRO", "1", ""}, {"020", "CARTAO", "2", ""}});
    const Desfecho casos[] = {
        {"confirmada", PacoteLoja(), "1{Enter}2{Enter}3{Enter}", {true}, true, true, 1, U::isNone},
        {"recusada", PacoteLoja(), "1{Enter}2{Enter}3{Enter}", {false}, false, false, 1, U::isNone},
        {"Esc no primeiro pedido", PacoteLoja(), "{Esc}", {}, false, false, 0, U::isValores},
        {"botao Cancelar no meio",
         PacoteLoja(),
         "1{Enter}7{click sbtCancelar}",
         {},
         false,
         false,
         0,
         U::isValores},
        {"sem moeda estrangeira", semMoeda, "", {}, false, false, 0, U::isNone},
    };
    // Run in this order in one process: a close request left pending by a cancelled capture
    // must not reach the next one.
    for (const Desfecho& c : casos) {
        SCOPED_TRACE(c.nome);
        DialogoRespondido dialogo(c.respostas);
        const Execucao e = Executa(U::CriaOutrasMoedas, c.pacote, c.script);
        EXPECT_FALSE(e.scriptEsgotado);
        EXPECT_EQ(e.resultado, c.resultado);
        esperaEstadoDeRepouso(c.resultado);
        EXPECT_EQ(LeCotacoes().has_value(), c.arquivo);
        EXPECT_EQ(static_cast<int>(dialogo.Chamadas().size()), c.perguntas);
        EXPECT_EQ(U::InputStep, c.passoDepois);
        RemoveArquivo("cdsMoedas.cds");
    }
}

TEST_F(CriaOutrasMoedasTest,
       ACancelOutsideTheWaitEndsTheLoopAtItsNextTestAndTheWindowStaysUntilThen) {
    // The cancel button pressed while the notice is up (the hook stands for the press): the
    // close it asks for must wait for the loop, which sees the cancel at its next wait.
    DialogoRespondido dialogo({true});
    bool visivelDepoisDoCancel = false;
    dialogo.AoMostrar = [&](const TMensagemChamada& m) {
        if (m.Tipo != tmAviso) return;
        U::TfrmOutrasMoedas* f = U::frmOutrasMoedas;
        f->sbtCancelarClick(f->sbtCancelar);
        visivelDepoisDoCancel = f->Visible();
    };
    const Execucao e = Executa(U::CriaOutrasMoedas, PacoteLoja(), "{Enter}");
    EXPECT_FALSE(e.scriptEsgotado);
    EXPECT_FALSE(e.resultado);
    EXPECT_TRUE(visivelDepoisDoCancel);
    ASSERT_EQ(dialogo.Chamadas().size(), 1u);  // the notice; no question after the cancel
    EXPECT_FALSE(LeCotacoes().has_value());
    EXPECT_EQ(U::InputStep, U::isValores);
    esperaEstadoDeRepouso(false);
}

TEST_F(CriaOutrasMoedasTest, TheBusyCursorIsSetBeforeTheFormAndLeftUntilTheWindowHasClosed) {
    // The modal display leaves the screen cursor alone: what shows during the capture is what
    // the call set before it made the form.
    DialogoRespondido dialogo;
    TCursor durante = crDefault;
    const Execucao e = Executa(U::CriaOutrasMoedas, PacoteLoja(), "{snap}{Esc}",
                               [&] { durante = Screen->Cursor(); });
    EXPECT_FALSE(e.scriptEsgotado);
    EXPECT_EQ(durante, crHourGlass);
    esperaEstadoDeRepouso(false);
}

// The prompt is set inside the activation, after the show: the window must reach the screen with
// it, not as a frame without it that a second paint fills in.
#ifdef _WIN32
// On Windows the system asks for the pixels with WM_PAINT once the window is shown, and the
// tests' input counts the paints the loop takes (SystemInputWin32.h): up to the first prompt's
// wait there must be one, of the whole window. A paint before the activation would be followed
// by a second for the prompt; a window painted only outside the queue, by the label's alone.
TEST_F(CriaOutrasMoedasTest, TheFirstFrameOnScreenIsTheWindowAtItsFirstPrompt) {
    DialogoRespondido dialogo;
    const std::size_t antes = Headless().presentCount();
    std::size_t pinturas = 0;
    RECT area{};
    std::string pedido;
    const Execucao e = Executa(U::CriaOutrasMoedas, PacoteLoja(), "{snap}{Esc}", [&] {
        pinturas = Headless().presentCount() - antes;
        area = LastPresented(U::frmOutrasMoedas->Handle());
        pedido = Utf8(U::frmOutrasMoedas->lblTexto->Caption());
    });
    EXPECT_FALSE(e.scriptEsgotado);
    EXPECT_FALSE(pedido.empty());
    EXPECT_EQ(pinturas, 1u) << "one paint, with the prompt in it";
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.right, 514);
    EXPECT_EQ(area.bottom, 339);
}
#else
// Counted on the headless window system, which records what reaches the screen.
TEST_F(CriaOutrasMoedasTest, TheFirstFrameOnScreenIsTheWindowAtItsFirstPrompt) {
    DialogoRespondido dialogo;
    std::size_t apresentados = 0, aoMostrar = 0;
    std::string pedido;
    const Execucao e = Executa(U::CriaOutrasMoedas, PacoteLoja(), "{snap}{Esc}", [&] {
        auto& sistema = dynamic_cast<HeadlessWindowSystem&>(CurrentWindowSystem());
        const auto* janela = sistema.window(U::frmOutrasMoedas->Handle());
        ASSERT_NE(janela, nullptr);
        apresentados = janela->presents;
        aoMostrar = janela->presentsWhenShown;
        pedido = Utf8(U::frmOutrasMoedas->lblTexto->Caption());
    });
    EXPECT_FALSE(e.scriptEsgotado);
    EXPECT_FALSE(pedido.empty());
    EXPECT_GT(aoMostrar, 0u) << "painted before it was shown";
    EXPECT_EQ(apresentados, aoMostrar) << "nothing drawn after the show: the first frame stays";
}
#endif  // _WIN32

TEST_F(CriaOutrasMoedasTest, CreationTranslatesTheFormAndTakesTheApplicationsIcon) {
    {
        std::ofstream(NoDirExe("TRADUCAO.TXT"))
            << "TfrmOutrasMoedas.lblCabec.Caption=Cotações de hoje\n";
    }
    TBitmap icone;
    icone.SetSize(16, 16);
    Application->Icon().Assign(icone);
    auto form = NovoForm();
    RemoveArquivo("TRADUCAO.TXT");
    Application->Icon().SetSize(0, 0);
    EXPECT_EQ(Utf8(form->lblCabec->Caption()), "Cotações de hoje");
    EXPECT_EQ(form->Icon().Width(), 16);
    EXPECT_EQ(form->Icon().Height(), 16);
}

TEST_F(CriaOutrasMoedasTest, ACallAfterASavedCaptureStartsFromFalse) {
    {
        DialogoRespondido dialogo({true});
        ASSERT_TRUE(
            Executa(U::CriaOutrasMoedas, PacoteLoja(), "1{Enter}2{Enter}3{Enter}").resultado);
    }
    RemoveArquivo("cdsMoedas.cds");
    DialogoRespondido dialogo;
    EXPECT_FALSE(Executa(U::CriaOutrasMoedas, PaymentTypePacket({{"010", "DINHEIRO", "1", ""}}), "")
                     .resultado);
    esperaEstadoDeRepouso(false);
    EXPECT_TRUE(dialogo.Chamadas().empty());
    EXPECT_FALSE(LeCotacoes().has_value());
}

TEST_F(CriaOutrasMoedasTest, AReferenceLeftByTheHostIsReplacedAndNotFreed) {
    auto daHost = NovoForm();
    U::frmOutrasMoedas = daHost.get();
    U::TfrmOutrasMoedas* duranteACaptura = nullptr;
    DialogoRespondido dialogo;
    Executa(U::CriaOutrasMoedas, PacoteLoja(), "{snap}{Esc}",
            [&] { duranteACaptura = U::frmOutrasMoedas; });
    EXPECT_NE(duranteACaptura, nullptr);
    EXPECT_NE(duranteACaptura, daHost.get());
    EXPECT_EQ(U::frmOutrasMoedas, nullptr);
    // Still alive: the sanitizer build would report a use after free here.
    EXPECT_EQ(daHost->Name(), "frmOutrasMoedas");
}

// The window system is a seam of the Linux OS-call layer only: on Windows the layer is the
// system's own and no replacement can fail a window's creation.
#ifndef _WIN32
// A window system out of memory: the window the initialisation makes fails with an error that is
// not the platform's. Installed for one test; the plain headless one comes back after it.
class JanelasSemMemoria : public HeadlessWindowSystem {
public:
    void createWindow(HWND, const WindowCreateParams&) override { throw std::bad_alloc(); }
};

class SistemaDeJanelasTrocado {
public:
    explicit SistemaDeJanelasTrocado(std::unique_ptr<WindowSystem> sistema) {
        SetWindowSystem(std::move(sistema));
    }
    ~SistemaDeJanelasTrocado() { UseWindowSystem("headless"); }
    SistemaDeJanelasTrocado(const SistemaDeJanelasTrocado&) = delete;
    SistemaDeJanelasTrocado& operator=(const SistemaDeJanelasTrocado&) = delete;
};

TEST_F(CriaOutrasMoedasTest,
       AnErrorNotOfThePlatformReachesTheHostAfterTheCursorAndTheFormArePutBack) {
    const int formsAntes = Screen->FormCount();
    DialogoRespondido dialogo;
    bool passou = false;
    {
        const SistemaDeJanelasTrocado semMemoria(std::make_unique<JanelasSemMemoria>());
        try {
            U::CriaOutrasMoedas(PacoteLoja());
        } catch (const std::bad_alloc&) {
            passou = true;
            // As the host's handler sees it.
            EXPECT_EQ(Screen->Cursor(), crDefault);
            EXPECT_EQ(U::frmOutrasMoedas, nullptr);
            EXPECT_EQ(Screen->FormCount(), formsAntes) << "the form was freed";
        }
    }
    EXPECT_TRUE(passou) << "the error passed on to the caller";
    EXPECT_TRUE(dialogo.Chamadas().empty()) << "only the platform's errors are shown";
    esperaEstadoDeRepouso(false);
    EXPECT_FALSE(LeCotacoes().has_value());
}

#endif  // _WIN32

void gravaArquivo(const std::string& nome, const std::string& bytes) {
    std::ofstream(NoDirExe(nome), std::ios::binary) << bytes;
}

// In a message, the parameters file's name as the module opened it: on Linux as it is, on
// Windows its short (8.3) form, which the file system gives it (wine always does; NTFS unless
// short names are turned off).
constexpr const char* kNomeDosParametros = "PARAMETROSQLA.CDS";
std::string nomeDosParametrosNaMensagem() {
#ifdef _WIN32
    char curto[MAX_PATH];
    const DWORD n = GetShortPathNameA(NoDirExe(kNomeDosParametros).c_str(), curto, MAX_PATH);
    if (n > 0 && n < MAX_PATH) return std::filesystem::path(curto).filename().string();
#endif
    return kNomeDosParametros;
}

struct Falha {
    const char* nome;
    std::function<OleVariant()> prepara;  // writes what it needs and gives the packet
    const char* trecho;                   // part of the message, UTF-8; "" for any
};

TEST_F(CriaOutrasMoedasTest, AnErrorBeforeTheWindowIsShownIsReportedThroughMensagem) {
    const Falha casos[] = {
        {"pacote que nao e um pacote",
         [] {
             return OleVariant(OleVariant::Bytes{1, 2, 3, 4});
         },
         ""},
        {"variante de texto", [] { return OleVariant("abc"); }, ""},
        {"pacote sem os campos do tipo de recebimento",
         [] {
             TClientDataSet ds(nullptr);
             TRecordLayout::MoedasLayout().DefineFields(ds);
             ds.CreateDataSet();
             return ds.Data();
         },
         "CDFILIAL"},
        {"parametros que nao sao um arquivo de dataset",
         [] {
             gravaArquivo(kNomeDosParametros, "isto nao e um pacote de dados");
             return PacoteLoja();
         },
         kNomeDosParametros},
        {"parametros sem DisplayOK",
         [] {
             GravaParametros({"IDTIPODISP", "IDESQUEMA"}, {"1", "2"});
             return PacoteLoja();
         },
         "DisplayOK"},
        {"parametros sem IDTIPODISP",
         [] {
             GravaParametros({"DisplayOK", "IDESQUEMA"}, {"S", "2"});
             return PacoteLoja();
         },
         "IDTIPODISP"},
        {"parametros sem IDESQUEMA",
         [] {
             GravaParametros({"DisplayOK", "IDTIPODISP"}, {"S", "1"});
             return PacoteLoja();
         },
         "IDESQUEMA"},
        {"DisplayOK que nao se le como booleano",
         [] {
             GravaParametros({"DisplayOK", "IDTIPODISP", "IDESQUEMA"}, {"X", "1", "2"});
             return PacoteLoja();
         },
         ""},
    };
    for (const Falha& c : casos) {
        SCOPED_TRACE(c.nome);
        RemoveArquivo("PARAMETROSQLA.CDS");
        const OleVariant pacote = c.prepara();
        DialogoRespondido dialogo;
        bool janelaVisivel = true, cursorPadrao = false, ativada = true;
        dialogo.AoMostrar = [&](const TMensagemChamada&) {
            cursorPadrao = Screen->Cursor() == crDefault;
            U::TfrmOutrasMoedas* f = U::frmOutrasMoedas;
            janelaVisivel = f && f->Visible();
            ativada = f && f->cdsMoedas->Active();
        };
        const Execucao e = Executa(U::CriaOutrasMoedas, pacote, "");
        EXPECT_FALSE(e.resultado);
        esperaEstadoDeRepouso(false);
        ASSERT_EQ(dialogo.Chamadas().size(), 1u);
        const TMensagemChamada& m = dialogo.Chamadas()[0].Chamada;
        EXPECT_FALSE(m.Texto.empty());
        const std::string trecho =
            c.trecho == kNomeDosParametros ? nomeDosParametrosNaMensagem() : c.trecho;
        EXPECT_NE(Utf8(m.Texto).find(trecho), std::string::npos) << Utf8(m.Texto);
        const TMensagemChamada esperada{m.Texto, "", "N", "N", tmAviso, "", "", 0, nullptr};
        EXPECT_EQ(m, esperada);
        EXPECT_FALSE(janelaVisivel);
        EXPECT_FALSE(ativada);
        EXPECT_TRUE(cursorPadrao);
        EXPECT_FALSE(LeCotacoes().has_value());
    }
}

}  // namespace
