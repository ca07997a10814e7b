// The capture window as its layout builds it, and a picture of the first prompt probed pixel by
// pixel.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "capture/TfrmOutrasMoedas.h"
#include "capture/UFrmOutrasMoedas.h"
#include "host/common/TBlendedBitBtn.h"
#include "host/common/TBlendedShape.h"
#include "host/common/TMensagemChamada.h"
#include "host/common/TMessages.h"
#include "platform/vcl/SnapshotForm.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/TShape.h"
#include "tests/capture/CaptureHarness.h"
#include "tests/capture/FormInternals.h"

using namespace capturetest;
namespace U = UFrmOutrasMoedas;

namespace {

class LayoutTest : public testing::Test {
protected:
    void SetUp() override { ProcessoPadrao(); }
};

TEST_F(LayoutTest, TheWindow) {
    auto form = NovoForm();
    EXPECT_EQ(form->BorderStyle(), bsNone);
    EXPECT_EQ(form->Position(), poScreenCenter);
    EXPECT_EQ(form->ClientWidth(), 514);
    EXPECT_EQ(form->ClientHeight(), 339);
    EXPECT_EQ(Utf8(form->Caption()), "Informe a cotação do dia");
    EXPECT_EQ(form->Color(), clBtnFace);
    EXPECT_EQ(form->Font().Name(), "Tahoma");
    EXPECT_EQ(form->Font().Height(), 11);
    EXPECT_EQ(form->Font().Color(), clWindowText);
    EXPECT_TRUE(form->Font().Style().Empty());
    EXPECT_TRUE(form->KeyPreview());
    EXPECT_TRUE(form->OnCreate && form->OnActivate && form->OnKeyDown && form->OnKeyPress);
}

TEST_F(LayoutTest, ControlsInCreationOrderWithTheirGeometry) {
    struct Controle {
        const char* nome;
        int left, top, width, height;
    };
    const Controle esperados[] = {
        {"blsBorda", 0, 0, 514, 339},       {"blsCabec", 4, 4, 501, 25},        {"lblCabec", 13, 7, 488, 19},
        {"blsInfo", 5, 76, 263, 46},        {"lblInput", 20, 85, 232, 33},      {"blsKeyBoard", 270, 73, 236, 260},
        {"blsLista", 4, 125, 269, 210},     {"sbt1", 283, 81, 70, 46},          {"sbt2", 358, 81, 70, 46},
        {"sbt3", 433, 81, 70, 46},          {"sbt4", 283, 131, 70, 46},         {"sbt5", 358, 131, 70, 46},
        {"sbt6", 433, 131, 70, 46},         {"sbt7", 283, 181, 70, 46},         {"sbt8", 358, 181, 70, 46},
        {"sbt9", 433, 181, 70, 46},         {"sbt0", 283, 231, 70, 46},         {"sbtVirgula", 358, 231, 70, 46},
        {"sbtCorrigirClick", 433, 231, 70, 46}, {"sbtCancelar", 283, 281, 107, 46}, {"sbtEnter", 396, 281, 108, 46},
        {"blsTexto", 6, 30, 496, 40},       {"lblTexto", 36, 36, 437, 27},      {"panLista", 11, 132, 262, 197},
    };
    auto form = NovoForm();
    ASSERT_EQ(form->ControlCount(), static_cast<int>(std::size(esperados)));
    for (int i = 0; i < form->ControlCount(); ++i) {
        const Controle& e = esperados[i];
        SCOPED_TRACE(e.nome);
        const TControl* c = form->Controls(i);
        EXPECT_EQ(c->Name(), e.nome);
        EXPECT_EQ(c->Left(), e.left);
        EXPECT_EQ(c->Top(), e.top);
        EXPECT_EQ(c->Width(), e.width);
        EXPECT_EQ(c->Height(), e.height);
        EXPECT_TRUE(c->Visible());
    }
    ASSERT_EQ(form->panLista->ControlCount(), 1);
    EXPECT_EQ(form->panLista->Controls(0), form->memLista);
    EXPECT_EQ(form->memLista->BoundsRect().left, 0);
    EXPECT_EQ(form->memLista->BoundsRect().top, 0);
    EXPECT_EQ(form->memLista->Width(), 262);
    EXPECT_EQ(form->memLista->Height(), 197);
}

TEST_F(LayoutTest, ShapesLabelsAndTheList) {
    auto form = NovoForm();
    EXPECT_EQ(form->blsBorda->Shape(), stRectangle);
    EXPECT_EQ(form->blsBorda->Brush().Color(), clWhite);
    EXPECT_EQ(form->blsBorda->Pen().Color(), TColor(2907084));
    EXPECT_EQ(form->blsBorda->Pen().Width(), 2);
    EXPECT_EQ(form->blsTexto->Brush().Color(), clWhite);
    EXPECT_EQ(form->blsTexto->Pen().Style(), psClear);
    for (TBlendedShape* s : {form->blsCabec, form->blsInfo, form->blsKeyBoard, form->blsLista}) {
        SCOPED_TRACE(s->Name());
        EXPECT_EQ(s->Shape(), stRoundRect);
        EXPECT_EQ(s->Pen().Style(), psClear);
    }
    struct Rotulo {
        TLabel* label;
        const char* texto;
        const char* fonte;
        int altura;
        TColor cor;
        TAlignment alinhamento;
        bool quebra;
    };
    const Rotulo rotulos[] = {
        {form->lblCabec, "Informe a cotação do dia", "Arial", 15, clBlack, taCenter, false},
        {form->lblInput, "", "Tahoma", 24, clNavy, taRightJustify, false},
        {form->lblTexto, "", "Tahoma", 16, clNavy, taLeftJustify, true},
    };
    for (const Rotulo& r : rotulos) {
        SCOPED_TRACE(r.label->Name());
        EXPECT_EQ(Utf8(r.label->Caption()), r.texto);
        EXPECT_EQ(r.label->Font().Name(), r.fonte);
        EXPECT_EQ(r.label->Font().Height(), r.altura);
        EXPECT_EQ(r.label->Font().Color(), r.cor);
        EXPECT_TRUE(r.label->Font().Style().Contains(fsBold));
        EXPECT_EQ(r.label->Alignment(), r.alinhamento);
        EXPECT_EQ(r.label->WordWrap(), r.quebra);
        EXPECT_TRUE(r.label->Transparent());
        EXPECT_FALSE(r.label->AutoSize());
    }
    EXPECT_FALSE(form->panLista->Enabled());
    EXPECT_EQ(form->panLista->BevelOuter(), bvNone);
    EXPECT_TRUE(form->memLista->ReadOnly());
    EXPECT_EQ(form->memLista->Color(), clWhite);
    EXPECT_EQ(form->memLista->Font().Name(), "Fixedsys");
    EXPECT_EQ(form->memLista->Font().Height(), 13);
    EXPECT_EQ(form->memLista->Font().Color(), clWindowText);
    EXPECT_TRUE(form->memLista->Font().Style().Empty());
    EXPECT_EQ(form->memLista->Lines().Count(), 0);
}

TEST_F(LayoutTest, TheKeypadButtons) {
    auto form = NovoForm();
    struct Botao {
        TBlendedBitBtn* b;
        const char* caption;
        int tag;
        TColor face;
        bool icone;
    };
    const Botao botoes[] = {
        {form->sbt1, "1", 49, clGray, false},       {form->sbt2, "2", 50, clGray, false},
        {form->sbt3, "3", 51, clGray, false},       {form->sbt4, "4", 52, clGray, false},
        {form->sbt5, "5", 53, clGray, false},       {form->sbt6, "6", 54, clGray, false},
        {form->sbt7, "7", 55, clGray, false},       {form->sbt8, "8", 56, clGray, false},
        {form->sbt9, "9", 57, clGray, false},       {form->sbt0, "0", 48, clGray, false},
        {form->sbtVirgula, ",", 0, clGray, false},  {form->sbtCorrigirClick, "", 0, clGray, true},
        {form->sbtCancelar, "", 0, TColor(1130222), true}, {form->sbtEnter, "", 0, TColor(6610210), true},
    };
    for (const Botao& e : botoes) {
        SCOPED_TRACE(e.b->Name());
        EXPECT_EQ(e.b->Caption(), e.caption);
        EXPECT_EQ(e.b->Tag(), e.tag);
        EXPECT_EQ(e.b->Brush().Color(), e.face);
        EXPECT_EQ(e.b->Shape(), stRoundRect);
        EXPECT_EQ(e.b->Pen().Style(), psClear);
        EXPECT_EQ(e.b->DownColor(), clWindowText);
        EXPECT_EQ(e.b->DownFontColor(), clWindow);
        EXPECT_EQ(e.b->DisabledColor(), TColor(13421772));
        EXPECT_EQ(e.b->DisabledFontColor(), clWhite);
        EXPECT_TRUE(e.b->Enabled());
        EXPECT_TRUE(static_cast<bool>(e.b->OnClick));
        if (e.icone) {
            EXPECT_EQ(e.b->Glyph().Width(), 34);
            EXPECT_EQ(e.b->Glyph().Height(), 34);
            EXPECT_EQ(e.b->GlyphDisabled().Width(), 34);
            // Around the marks the pictures are transparent: the face shows there.
            EXPECT_EQ(e.b->Glyph().Pixel(0, 0), 0u);
            EXPECT_EQ(e.b->GlyphDisabled().Pixel(0, 0), 0u);
        } else {
            EXPECT_EQ(e.b->Font().Name(), "Arial");
            EXPECT_EQ(e.b->Font().Height(), 24);
            EXPECT_EQ(e.b->Font().Color(), clWhite);
            EXPECT_TRUE(e.b->Font().Style().Empty());
            EXPECT_TRUE(e.b->Glyph().Empty());
        }
    }
    // The marks are white: the centre of the X and a point on the check mark's long stroke.
    EXPECT_EQ(form->sbtCancelar->Glyph().Pixel(17, 17), 0xFFFFFFFFu);
    EXPECT_EQ(form->sbtEnter->Glyph().Pixel(20, 17), 0xFFFFFFFFu);
}

TEST_F(LayoutTest, TheMessageTable) {
    auto form = NovoForm();
    const std::vector<std::string> linhas = {
        "ValorCotZero|Valor da cotação deve ser maior que zero.",
        "ConfAlterMoedas|Confirma a alteração nas cotações das moedas?",
        "SAIR|Sair",
        "CORRIGIR|Corrigir",
    };
    std::vector<std::string> lidas;
    for (const AnsiString& l : form->msgPadrao->Messages().ToVector()) lidas.push_back(Utf8(l));
    EXPECT_EQ(lidas, linhas);
}

// --- the picture of the first prompt

struct Imagem {
    cairo_surface_t* s = nullptr;
    ~Imagem() {
        if (s) cairo_surface_destroy(s);
    }
    // 0xAARRGGBB, alpha undone.
    std::uint32_t pixel(int x, int y) const {
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        const std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
        const std::uint32_t a = p >> 24;
        if (a == 0) return 0;
        auto un = [a](std::uint32_t c) { return (c * 255 + a / 2) / a; };
        return (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
    }
    // Some pixel of the rectangle has that colour.
    bool tem(int x0, int y0, int x1, int y1, std::uint32_t cor) const {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pixel(x, y) == cor) return true;
        return false;
    }
};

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
            Imagem img;
            img.s = cairo_image_surface_create_from_png(png.c_str());
            ASSERT_EQ(cairo_surface_status(img.s), CAIRO_STATUS_SUCCESS);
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
                EXPECT_EQ(img.pixel(x, y), esperado)
                    << std::hex << img.pixel(x, y) << " at " << std::dec << x << "," << y;
            EXPECT_TRUE(img.tem(x0, y0, x0 + 34, y0 + 34, 0xFFFFFFFF)) << "the white mark";
            if (e.estado == pressionado) b->MouseUp(mbLeft, {}, -100, -100);
            if (e.estado == desativado) b->SetEnabled(true);
        }
    }
}

TEST_F(LayoutTest, ASnapshotOfTheFirstPromptShowsTheGeometryAndColours) {
    const std::string png = NoDirExe("primeiro-pedido.png");
    const std::string json = NoDirExe("primeiro-pedido.json");
    DialogoRespondido dialogo;
    Executa(U::CriaOutrasMoedas, PacoteLoja(), "{snap}{Esc}",
            [&] { SnapshotForm(*U::frmOutrasMoedas, png, json); });
    Imagem img;
    img.s = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(img.s), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(img.s), 514);
    ASSERT_EQ(cairo_image_surface_get_height(img.s), 339);

    struct Sonda {
        const char* onde;
        int x, y;
        std::uint32_t cor;
    };
    const Sonda sondas[] = {
        {"fora do contorno, canto superior esquerdo", 0, 0, 0},
        {"fora do contorno, canto inferior direito", 513, 338, 0},
        {"moldura de blsBorda, lado esquerdo", 0, 170, 0xFFCC5B2C},
        {"moldura de blsBorda, lado direito", 513, 170, 0xFFCC5B2C},
        {"moldura de blsBorda, em baixo", 257, 338, 0xFFCC5B2C},
        {"fundo branco de blsBorda", 2, 200, 0xFFFFFFFF},
        {"blsTexto branco", 10, 50, 0xFFFFFFFF},
        {"memLista branco", 140, 250, 0xFFFFFFFF},
        {"face cinza de sbt1", 289, 103, 0xFF808080},
        {"face cinza de sbtCorrigirClick", 439, 253, 0xFF808080},
        {"face de sbtCancelar", 290, 304, 0xFFEE3E11},
        {"face de sbtEnter", 403, 304, 0xFF22DD64},
        {"face em volta do icone de sbtCancelar", 322, 289, 0xFFEE3E11},
        {"face em volta do icone de sbtEnter", 435, 289, 0xFF22DD64},
    };
    for (const Sonda& s : sondas) {
        SCOPED_TRACE(s.onde);
        EXPECT_EQ(img.pixel(s.x, s.y), s.cor) << std::hex << img.pixel(s.x, s.y);
    }
    // The texts: navy prompt and value, white digit captions.
    EXPECT_TRUE(img.tem(36, 36, 473, 63, 0xFF000080)) << "prompt";
    EXPECT_TRUE(img.tem(150, 85, 252, 118, 0xFF000080)) << "value, right-aligned";
    EXPECT_FALSE(img.tem(20, 85, 120, 118, 0xFF000080)) << "nothing on the value's left";
    EXPECT_TRUE(img.tem(300, 90, 340, 120, 0xFFFFFFFF)) << "caption of sbt1";
    EXPECT_TRUE(img.tem(13, 7, 501, 26, 0xFF000000)) << "header";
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
    Imagem img;
    img.s = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(img.s), CAIRO_STATUS_SUCCESS);

    // The list's area (panLista), scanned row by row for dark ink; rows with ink make a line.
    struct Linha {
        int esquerda = 1 << 30, direita = -1;
    };
    std::vector<Linha> linhas;
    bool dentro = false;
    for (int y = 132; y < 132 + 197; ++y) {
        int esquerda = -1, direita = -1;
        for (int x = 11; x < 11 + 262; ++x) {
            const std::uint32_t p = img.pixel(x, y);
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
    Imagem img;
    img.s = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(img.s) != CAIRO_STATUS_SUCCESS) return -1;
    long tinta = 0;
    for (int y = rotulo.Top(); y < rotulo.Top() + rotulo.Height(); ++y)
        for (int x = rotulo.Left(); x < rotulo.Left() + rotulo.Width(); ++x)
            tinta += 255 - static_cast<long>((img.pixel(x, y) >> 16) & 0xFF);
    return tinta;
}

// The header, the prompt and the value are bold: drawn, they must carry clearly more ink than the same text
// in the regular face (the stand-in for Tahoma has a bold face hardly heavier than its regular).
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
        EXPECT_GT(negrito * 10, normal * 13) << negrito << " against " << normal;
    }
}

}  // namespace
