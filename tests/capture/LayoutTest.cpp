// The capture window as the operator sees it: against committed reference snapshots, and pictures
// probed for what must hold whatever the references say (values in one column, bold labels).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "capture/TfrmOutrasMoedas.h"
#include "capture/UFrmOutrasMoedas.h"
#include "host/common/TBlendedBitBtn.h"
#include "host/common/TMensagemChamada.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/SnapshotForm.h"
#include "platform/vcl/TLabel.h"
#include "platform/winapi/Windows.h"
#include "tests/capture/CaptureHarness.h"
#include "tests/capture/TelaDaCaptura.h"
#include "tests/support/ReferenceSnapshot.h"
#include "tests/support/TestPng.h"

using namespace capturetest;
namespace U = UFrmOutrasMoedas;

namespace {

// The trees are the same on both systems. GDI measures and draws text otherwise than pango:
// Windows has pictures of its own, refreshed the same way (tests/README.md).
constexpr const char* kReferencias = COT_SOURCE_DIR "/tests/capture/reference";
#ifdef _WIN32
constexpr const char* kImagens = COT_SOURCE_DIR "/tests/capture/reference-windows";
#else
constexpr const char* kImagens = "";
#endif

class LayoutTest : public testing::Test {
protected:
    void SetUp() override { ProcessoPadrao(); }
};

// The window at the moments an operator sees it, against its committed references (JSON tree and
// picture, tests/support/ReferenceSnapshot.h): the first prompt; the second with one accepted rate
// listed; the question over three listed rates; and, with accented names and more rates than the
// list shows, the question with the list scrolled to its end. Today's date is fixed for the
// pictures: the date format is that literal text.
TEST_F(LayoutTest, TheWindowMatchesItsReferenceSnapshots) {
    // Asked from the highest code down: the accented names come last, in the prompt and at the
    // foot of the list.
    std::vector<PaymentType> muitas = {{"001", "FRANCO SU\xCD\xC7O", "6", "CHF"},
                                       {"002", "D\xD3LAR CANADENSE", "6", "CAD"}};
    for (int i = 3; i <= 16; ++i) {
        char codigo[4];
        std::snprintf(codigo, sizeof codigo, "%03d", i);
        muitas.push_back({codigo, "MOEDA " + std::to_string(i), "6", ""});
    }
    std::string dezesseis;
    for (int i = 1; i <= 16; ++i) dezesseis += std::to_string(i) + ",5{Enter}";
    struct Quadro {
        const char* nome;
        OleVariant pacote;
        std::string roteiro;  // {snap} takes the picture; without it, the question does
    };
    const Quadro quadros[] = {
        {"primeiro-pedido", PacoteLoja(), "{snap}{Esc}"},
        {"segundo-pedido", PacoteLoja(), "6,25{Enter}{snap}{Esc}"},
        {"pergunta", PacoteLoja(), "1,5{Enter}22{Enter}333,25{Enter}"},
        {"acentos-e-lista-rolada", PaymentTypePacket(muitas), dezesseis},
    };
    for (const Quadro& q : quadros) {
        SCOPED_TRACE(q.nome);
        ShortDateFormat = "'17/12/24'";
        const std::string png = NoDirExe(std::string(q.nome) + ".png");
        const std::string json = NoDirExe(std::string(q.nome) + ".json");
        RemoveArquivo(png);
        DialogoRespondido dialogo({false});
        dialogo.AoMostrar = [&](const TMensagemChamada& m) {
            if (m.Tipo == tmPergunta) SnapshotForm(*U::frmOutrasMoedas, png, json);
        };
        Executa(U::CriaOutrasMoedas, q.pacote, q.roteiro,
                [&] { SnapshotForm(*U::frmOutrasMoedas, png, json); });
        EXPECT_TRUE(referencesnapshot::MatchesReference(kReferencias, q.nome, png, json, kImagens));
    }
}

// --- pictures probed

// Some pixel of the rectangle has that colour.
bool tem(const TestPng& img, int x0, int y0, int x1, int y1, std::uint32_t cor) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (img.At(x, y) == cor) return true;
    return false;
}

// The pictures of Correct, Cancel and Enter are marks on a transparent ground: in every state
// the button's face shows right around the mark, inside the picture's own square (a picture with
// a ground of its own showed a square of another colour on the face).
TEST_F(LayoutTest, TheKeypadPicturesShowTheFaceAroundTheirMarksInEveryState) {
    auto form = NovoForm();
    enum Estado { normal, pressionado, desativado };
    const struct {
        Estado estado;
        const char* nome;
    } estados[] = {{normal, "normal"}, {pressionado, "pressionado"}, {desativado, "desativado"}};
    for (TBlendedBitBtn* b : {form->sbtCorrigirClick, form->sbtCancelar, form->sbtEnter}) {
        for (const auto& e : estados) {
            SCOPED_TRACE(std::string(b->Name()) + " " + e.nome);
            if (e.estado == pressionado) b->MouseDown(mbLeft, {}, 5, 5);
            if (e.estado == desativado) b->SetEnabled(false);
            const std::string png = NoDirExe("icones.png");
            SnapshotForm(*form, png, NoDirExe("icones.json"));
            const std::optional<TestPng> img = ReadTestPng(png);
            ASSERT_TRUE(img.has_value());
            const TColor face = ColorToRGB(e.estado == desativado    ? b->DisabledColor()
                                           : e.estado == pressionado ? b->DownColor()
                                                                     : b->Brush().Color());
            const std::uint32_t esperado =
                0xFF000000u | GetRValue(face) << 16 | GetGValue(face) << 8 | GetBValue(face);
            // The picture is centred on the face; its corners lie off the marks.
            const int x0 = b->Left() + (b->Width() - 34) / 2,
                      y0 = b->Top() + (b->Height() - 34) / 2;
            for (auto [x, y] :
                 {std::pair{x0, y0}, {x0 + 33, y0}, {x0, y0 + 33}, {x0 + 33, y0 + 33}})
                EXPECT_EQ(img->At(x, y), esperado)
                    << std::hex << img->At(x, y) << " at " << std::dec << x << "," << y;
            EXPECT_TRUE(tem(*img, x0, y0, x0 + 34, y0 + 34, 0xFFFFFFFF)) << "the white mark";
            if (e.estado == pressionado) b->MouseUp(mbLeft, {}, -100, -100);
            if (e.estado == desativado) b->SetEnabled(true);
        }
    }
}

}  // namespace

namespace {

// Drawn, the list's values stand in one column: the last pixel of ink of every line lies at the
// same x whatever the lengths of the names and of the values (a proportional font, whose blank
// is narrower than a digit, would break this).
TEST_F(LayoutTest, TheListedValuesEndInOneColumnOnScreen) {
    const std::string png = NoDirExe("lista.png");
    const std::string json = NoDirExe("lista.json");
    DialogoRespondido dialogo({false});
    dialogo.AoMostrar = [&](const TMensagemChamada& m) {
        if (m.Tipo == tmPergunta) SnapshotForm(*U::frmOutrasMoedas, png, json);
    };
    // PESO ARGENTINO, EURO, DOLAR AMERICANO; every value text ends in "0".
    Executa(U::CriaOutrasMoedas, PacoteLoja(), "1,5{Enter}22{Enter}333,25{Enter}");
    const std::optional<TestPng> img = ReadTestPng(png);
    ASSERT_TRUE(img.has_value());

    // The list's area (panLista), scanned row by row for dark ink; rows with ink make a line.
    struct Linha {
        int esquerda = 1 << 30, direita = -1;
    };
    std::vector<Linha> linhas;
    bool dentro = false;
    for (int y = 132; y < 132 + 197; ++y) {
        int esquerda = -1, direita = -1;
        for (int x = 11; x < 11 + 262; ++x) {
            const std::uint32_t p = img->At(x, y);
            if (((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80) {
                if (esquerda < 0) esquerda = x;
                direita = x;
            }
        }
        if (direita < 0) {
            dentro = false;
            continue;
        }
        if (!dentro) linhas.emplace_back();
        dentro = true;
        linhas.back().esquerda = std::min(linhas.back().esquerda, esquerda);
        linhas.back().direita = std::max(linhas.back().direita, direita);
    }
    ASSERT_EQ(linhas.size(), 3u);
    for (const Linha& l : linhas) {
        EXPECT_EQ(l.direita, linhas[0].direita);
        // 30 characters of a font some pixels wide: the line spans most of the list's width.
        EXPECT_GT(l.direita - l.esquerda, 150);
    }
}

}  // namespace

namespace {

// The darkness of the red channel summed over the label's rectangle (navy or black text is dark
// in red on any light fill).
long tintaDoRotulo(U::TfrmOutrasMoedas& form, TLabel& rotulo, const std::string& nome) {
    const std::string png = NoDirExe(nome + ".png");
    SnapshotForm(form, png, NoDirExe(nome + ".json"));
    const std::optional<TestPng> img = ReadTestPng(png);
    if (!img) return -1;
    long tinta = 0;
    for (int y = rotulo.Top(); y < rotulo.Top() + rotulo.Height(); ++y)
        for (int x = rotulo.Left(); x < rotulo.Left() + rotulo.Width(); ++x)
            tinta += 255 - static_cast<long>((img->At(x, y) >> 16) & 0xFF);
    return tinta;
}

// Whether the program runs under wine, whose ntdll says so.
bool sobWine() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

// The header, the prompt and the value are bold: drawn, they must carry clearly more ink than the
// same text in the regular face (the stand-in for Tahoma has a bold face hardly heavier than its
// regular).
//
// Under wine the Tahoma labels are the exception: wine's GDI draws its own Tahoma at 16 and 24
// pixels with the regular face's pixels whether bold is asked or not (it measures the bold
// wider all the same), so the prompt and the value show regular there. Its Tahoma carries bitmaps
// of the regular face at 16 pixels; Windows's Tahoma has none. Checked as it is, so that a wine
// or a font that draws them bold shows here; on Windows itself all three are bold.
TEST_F(LayoutTest, TheBoldLabelsAreDrawnBold) {
    auto form = NovoForm();
    form->lblTexto->SetCaption("DOLAR AMERICANO (17/12/24)");
    form->lblInput->SetCaption("123,456");
    for (TLabel* rotulo : {form->lblCabec, form->lblTexto, form->lblInput}) {
        SCOPED_TRACE(rotulo->Name());
        const AnsiString texto = rotulo->Caption();
        rotulo->SetCaption("");
        const long fundo = tintaDoRotulo(*form, *rotulo, "fundo");  // the shape below the label
        rotulo->SetCaption(texto);
        const long negrito = tintaDoRotulo(*form, *rotulo, "negrito") - fundo;
        rotulo->Font().SetStyle({});
        const long normal = tintaDoRotulo(*form, *rotulo, "normal") - fundo;
        ASSERT_GT(normal, 0);
        if (sobWine() && rotulo != form->lblCabec)
            EXPECT_EQ(negrito, normal) << "wine's Tahoma drawn bold: bold is expected here now";
        else
            EXPECT_GT(negrito * 10, normal * 13) << negrito << " against " << normal;
    }
}

}  // namespace
