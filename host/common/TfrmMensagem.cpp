#include "host/common/TfrmMensagem.h"

#include <algorithm>
#include <numbers>

#include "host/common/HostCommonTextos.h"
#include "host/common/TBlendedBitBtn.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TLabel.h"
#include "platform/winapi/Windows.h"

namespace hostcommon::detail {
namespace {

constexpr int kMargem = 24;
constexpr int kCabecalho = 52;
constexpr int kAlturaBotao = 64;
constexpr int kLarguraBotao = 170;
constexpr int kEntreBotoes = 24;
constexpr int kTextoMaximo = 400;  // a runaway text is clipped, not a dialog taller than a screen

bool sim(const AnsiString& s) {
    const AnsiString t = Trim(s);
    return t == "S" || t == "s";
}

AnsiString tituloDe(TTipoMsg tipo) {
    switch (tipo) {
        case tmInformacao:
            return textos::TituloInformacao();
        case tmPergunta:
            return textos::TituloPergunta();
        case tmAlerta:
            return textos::TituloAlerta();
        case tmErro:
            return textos::TituloErro();
        case tmAviso:
            break;
    }
    return textos::TituloAviso();  // kind 3, and values outside the enumeration
}

TColor escurece(TColor cor) {
    return RGBColor(GetRValue(cor) * 7 / 10, GetGValue(cor) * 7 / 10, GetBValue(cor) * 7 / 10);
}

void corCairo(cairo_t* cr, TColor cor) {
    cairo_set_source_rgb(cr, GetRValue(cor) / 255.0, GetGValue(cor) / 255.0,
                         GetBValue(cor) / 255.0);
}

TLabel* novoRotulo(TForm* form, const char* nome, const AnsiString& texto, const char* fonte,
                   int altura, bool negrito, TColor cor) {
    auto* l = new TLabel(form);
    l->SetName(nome);
    l->SetParent(form);
    l->SetAutoSize(false);
    l->SetTransparent(true);
    l->SetWordWrap(true);
    l->SetAlignment(taCenter);
    l->Font().SetName(fonte);
    l->Font().SetHeight(altura);
    l->Font().SetColor(cor);
    if (negrito) l->Font().SetStyle(TFontStyles{fsBold});
    l->SetCaption(texto);
    return l;
}

int alturaDoTexto(const TLabel& l, int largura) {
    TCanvas medida;  // no context: measures only
    medida.Font().Assign(l.Font());
    return medida.TextHeightWrapped(l.Caption(), largura);
}

}  // namespace

TfrmMensagem::TfrmMensagem(TComponent* owner, const TMensagemChamada& c)
    : TForm(owner), m_cores(EsquemaCores(c.IdEsquema)), m_pergunta(c.Tipo == tmPergunta) {
    SetName("frmMensagem");
    SetBorderStyle(bsNone);
    SetPosition(poDesigned);
    SetKeyPreview(true);
    SetColor(TColor(static_cast<std::int32_t>(m_cores.Fundo)));
    const AnsiString titulo = Trim(c.Titulo).empty() ? tituloDe(c.Tipo) : c.Titulo;
    SetCaption(titulo);
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { teclaBaixo(s, k, sh); };

    const TColor textoDestaque = TColor(static_cast<std::int32_t>(m_cores.TextoDestaque));
    const TColor texto = TColor(static_cast<std::int32_t>(m_cores.Texto));
    const int larguraTexto = Largura - 2 * kMargem;

    m_alturaCabecalho = kCabecalho;
    TLabel* lt = novoRotulo(this, "lblTitulo", titulo, "Arial", 20, true, textoDestaque);
    lt->SetWordWrap(false);
    lt->SetLayout(tlCenter);
    lt->SetBounds(kMargem, 0, larguraTexto, kCabecalho);

    int y = kCabecalho + 20;
    TLabel* lm = novoRotulo(this, "lblTexto", c.Texto, "Tahoma", 20, false, texto);
    const int hm = std::clamp(alturaDoTexto(*lm, larguraTexto), 24, kTextoMaximo);
    lm->SetBounds(kMargem, y, larguraTexto, hm);
    y += hm + 14;

    if (sim(c.MostraDetalhe) && !c.Detalhe.empty()) {
        TLabel* ld = novoRotulo(this, "lblDetalhe", c.Detalhe, "Tahoma", 14, false, texto);
        const int hd = std::clamp(alturaDoTexto(*ld, larguraTexto), 16, kTextoMaximo / 2);
        ld->SetBounds(kMargem, y, larguraTexto, hd);
        y += hd + 14;
    }
    y += 6;

    if (m_pergunta) {
        const bool padraoSim = sim(c.PadraoSim);
        TBlendedBitBtn* bs = novoBotao("btnSim", textos::BotaoSim(), padraoSim, mrYes);
        TBlendedBitBtn* bn = novoBotao("btnNao", textos::BotaoNao(), !padraoSim, mrNo);
        const int x0 = (Largura - 2 * kLarguraBotao - kEntreBotoes) / 2;
        bs->SetBounds(x0, y, kLarguraBotao, kAlturaBotao);
        bn->SetBounds(x0 + kLarguraBotao + kEntreBotoes, y, kLarguraBotao, kAlturaBotao);
        m_padrao = padraoSim ? bs : bn;
    } else {
        TBlendedBitBtn* bo = novoBotao("btnOk", textos::BotaoOk(), true, mrOk);
        bo->SetBounds((Largura - kLarguraBotao) / 2, y, kLarguraBotao, kAlturaBotao);
        m_padrao = bo;
    }
    y += kAlturaBotao + 18;

    if (c.Codigo != 0) {
        TLabel* lc =
            novoRotulo(this, "lblCodigo", textos::Codigo(c.Codigo), "Tahoma", 11, false, texto);
        lc->SetWordWrap(false);
        lc->SetAlignment(taRightJustify);
        lc->SetBounds(kMargem, y - 12, larguraTexto, 14);
        y += 6;
    }
    SetBounds(Left(), Top(), Largura, y);
}

TBlendedBitBtn* TfrmMensagem::novoBotao(const char* nome, const AnsiString& caption, bool destaque,
                                        TModalResult result) {
    auto* b = new TBlendedBitBtn(this);
    b->SetName(nome);
    b->SetParent(this);
    b->SetCaption(caption);
    const TColor face =
        TColor(static_cast<std::int32_t>(destaque ? m_cores.Destaque : m_cores.Botao));
    const TColor texto =
        TColor(static_cast<std::int32_t>(destaque ? m_cores.TextoDestaque : m_cores.TextoBotao));
    b->Brush().SetColor(face);
    b->SetDownColor(escurece(face));
    b->SetDownFontColor(texto);
    b->Font().SetName("Arial");
    b->Font().SetHeight(24);
    b->Font().SetStyle(TFontStyles{fsBold});
    b->Font().SetColor(texto);
    b->OnClick = [this, result](TObject*) { SetModalResult(result); };
    return b;
}

void TfrmMensagem::teclaBaixo(TObject*, WORD& key, TShiftState) {
    if (key == VK_RETURN) {
        m_padrao->Click();
        key = 0;
    } else if (key == VK_ESCAPE) {
        SetModalResult(m_pergunta ? mrNo : mrOk);
        key = 0;
    }
}

void TfrmMensagem::CentraSobre(HWND janela) {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    RECT r{0, 0, sw, sh};
    if (janela) GetWindowRect(janela, &r);
    int x = (r.left + r.right) / 2 - Width() / 2;
    int y = (r.top + r.bottom) / 2 - Height() / 2;
    // Over a window that hangs off the screen, the dialog still shows whole.
    x = std::max(0, std::min(x, sw - Width()));
    y = std::max(0, std::min(y, sh - Height()));
    SetBounds(x, y, Width(), Height());
}

bool TfrmMensagem::Executa() {
    SetWindowRgn(Handle(), CreateRoundRectRgn(0, 0, Width(), Height(), Raio, Raio), TRUE);
    return ShowModal() == mrYes;
}

void TfrmMensagem::PaintBackground(cairo_t* cr) {
    const double w = Width(), h = Height();
    corCairo(cr, Color());
    cairo_paint(cr);
    corCairo(cr, TColor(static_cast<std::int32_t>(m_cores.Destaque)));
    cairo_rectangle(cr, 0, 0, w, m_alturaCabecalho);
    cairo_fill(cr);
    // The frame follows the region's rounded edge; the region cuts what lies outside it.
    const double r = Raio / 2.0, e = 1.5;
    cairo_new_sub_path(cr);
    cairo_arc(cr, w - r, r, r - e, -std::numbers::pi / 2, 0);
    cairo_arc(cr, w - r, h - r, r - e, 0, std::numbers::pi / 2);
    cairo_arc(cr, r, h - r, r - e, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, r, r, r - e, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
    corCairo(cr, TColor(static_cast<std::int32_t>(m_cores.Moldura)));
    cairo_set_line_width(cr, 2 * e);
    cairo_stroke(cr);
}

bool MostraMensagem(const TMensagemChamada& chamada) {
    const HWND ativa = GetActiveWindow();
    TfrmMensagem dialogo(nullptr, chamada);
    dialogo.CentraSobre(ativa);
    return dialogo.Executa();
}

}  // namespace hostcommon::detail
