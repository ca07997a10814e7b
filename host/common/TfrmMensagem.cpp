#include "host/common/TfrmMensagem.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "host/common/HostCommonTextos.h"
#include "host/common/TBlendedBitBtn.h"
#include "host/common/TMensagemAreaLivre.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TLabel.h"
#include "platform/winapi/Windows.h"

namespace hostcommon::detail {
namespace {

constexpr int kMargem = 24;
constexpr int kMargemEstreita = 14;  // of a dialog narrowed to fit beside a kept area
constexpr int kFolga = 6;            // between the dialog and what it must not cover
constexpr int kCabecalho = 52;
constexpr int kAlturaBotao = 64;
constexpr int kLarguraBotao = 170;
constexpr int kEntreBotoes = 24;
constexpr int kTextoMaximo = 400;  // a runaway text is clipped, not a dialog taller than a screen
// Keys from the keyboard that follow one another closer than this are one burst: a keyboard
// wedge's, or a cashier's typing on without looking. No person answers a dialog that fast after
// it appears, and it has not appeared yet while its burst lasts.
constexpr auto kRajada = std::chrono::milliseconds(100);
constexpr auto kPassoRajada = std::chrono::milliseconds(5);
// A key held down repeats for as long as it is held: the dialog comes up after this all the same,
// rather than leave the window below unpainted.
constexpr auto kRajadaMaxima = std::chrono::seconds(1);
// Windows leaves the right column and the bottom row out of a rounded region; the frame is drawn
// to the window's edges, so the region asks for one more there.
#ifdef _WIN32
constexpr int kFimDaRegiao = 1;
#else
constexpr int kFimDaRegiao = 0;
#endif

// Only a single "S" or "s" counts, once blanks are trimmed; "Sim" does not.
bool sim(const AnsiString& s) {
    const AnsiString t = Trim(s);
    return t == "S" || t == "s";
}

AnsiString tituloDe(TTipoMsg tipo) {
    switch (tipo) {
        case tmInformacao:
            return FormatText(textos::TituloInformacao);
        case tmPergunta:
            return FormatText(textos::TituloPergunta);
        case tmAlerta:
            return FormatText(textos::TituloAlerta);
        case tmErro:
            return FormatText(textos::TituloErro);
        case tmAviso:
            break;
    }
    return FormatText(textos::TituloAviso);  // kind 3, and values outside the enumeration
}

// Takes each channel to seven tenths, rounded down: 204 becomes 142.
TColor escurece(TColor cor) {
    return RGBColor(GetRValue(cor) * 7 / 10, GetGValue(cor) * 7 / 10, GetBValue(cor) * 7 / 10);
}

// The form owns the label and frees it. Automatic sizing is off because dispoe sets the bounds.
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

// Drops the keys typed ahead of the dialog: those queued when it opens and, when some came from
// the keyboard, the rest of their burst still arriving (a wedge's keys come a few milliseconds
// apart, behind the Enter that brought the dialog up). A script's burst is queued whole, and its
// keys after the burst come only once the dialog's loop runs: nothing is waited for them.
void descartaDigitadoAntes() {
    using Relogio = std::chrono::steady_clock;
    if (DiscardKeyboardInput() == 0) return;
    const Relogio::time_point inicio = Relogio::now();
    Relogio::time_point ultima = inicio;
    while (Relogio::now() - ultima < kRajada && Relogio::now() - inicio < kRajadaMaxima) {
        std::this_thread::sleep_for(kPassoRajada);
        if (DiscardKeyboardInput() > 0) ultima = Relogio::now();
    }
}

// Measures with the label's own font, so the height suits the text as it will be drawn at that
// width.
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
    // Lets the form see Enter and Esc before whichever control has the focus.
    SetKeyPreview(true);
    SetColor(TColor(static_cast<std::int32_t>(m_cores.Fundo)));
    // A title of blanks alone counts as none; any other is shown as given, blanks included.
    const AnsiString titulo = Trim(c.Titulo).empty() ? tituloDe(c.Tipo) : c.Titulo;
    SetCaption(titulo);
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { teclaBaixo(s, k, sh); };

    const TColor textoDestaque = TColor(static_cast<std::int32_t>(m_cores.TextoDestaque));
    const TColor texto = TColor(static_cast<std::int32_t>(m_cores.Texto));

    m_alturaCabecalho = kCabecalho;
    m_titulo = novoRotulo(this, "lblTitulo", titulo, "Arial", 20, true, textoDestaque);
    m_titulo->SetWordWrap(false);
    m_titulo->SetLayout(tlCenter);
    m_texto = novoRotulo(this, "lblTexto", c.Texto, "Tahoma", 20, false, texto);
    // Without a detail no label is made, and dispoe then leaves no gap for it.
    if (sim(c.MostraDetalhe) && !c.Detalhe.empty())
        m_detalhe = novoRotulo(this, "lblDetalhe", c.Detalhe, "Tahoma", 14, false, texto);
    if (m_pergunta) {
        const bool padraoSim = sim(c.PadraoSim);
        m_sim = novoBotao("btnSim", FormatText(textos::BotaoSim), padraoSim, mrYes);
        m_nao = novoBotao("btnNao", FormatText(textos::BotaoNao), !padraoSim, mrNo);
        m_padrao = padraoSim ? m_sim : m_nao;
    } else {
        // A notice's one button takes the place of m_sim, but its result is mrOk, so Executa still
        // answers false.
        m_sim = novoBotao("btnOk", FormatText(textos::BotaoOk), true, mrOk);
        m_padrao = m_sim;
    }
    if (c.Codigo != 0) {
        m_codigo = novoRotulo(this, "lblCodigo", FormatText(textos::Codigo, {IntToStr(c.Codigo)}),
                              "Tahoma", 11, false, texto);
        m_codigo->SetWordWrap(false);
        m_codigo->SetAlignment(taRightJustify);
    }
    // Comes last, since it measures and places the controls made above.
    dispoe(Largura);
}

// Can be called again and again, as the search for a place does: everything is worked out afresh
// from the width. With one short line of text and no detail or code, the text starts at 72 and
// takes 24, the buttons start at 72 + 24 + 14 + 6 = 116, and the form is 116 + 64 + 18 = 198 high.
void TfrmMensagem::dispoe(int largura) {
    const int margem = largura < Largura ? kMargemEstreita : kMargem;
    const int larguraTexto = largura - 2 * margem;
    m_titulo->SetBounds(margem, 0, larguraTexto, kCabecalho);

    int y = kCabecalho + 20;
    const int hm = std::clamp(alturaDoTexto(*m_texto, larguraTexto), 24, kTextoMaximo);
    m_texto->SetBounds(margem, y, larguraTexto, hm);
    y += hm + 14;
    if (m_detalhe) {
        const int hd = std::clamp(alturaDoTexto(*m_detalhe, larguraTexto), 16, kTextoMaximo / 2);
        m_detalhe->SetBounds(margem, y, larguraTexto, hd);
        y += hd + 14;
    }
    y += 6;

    if (m_nao) {
        // The buttons shrink before they overlap: a text width of 272 gives (272 - 24) / 2 = 124
        // each instead of 170.
        const int lb = std::min(kLarguraBotao, (larguraTexto - kEntreBotoes) / 2);
        const int x0 = (largura - 2 * lb - kEntreBotoes) / 2;
        m_sim->SetBounds(x0, y, lb, kAlturaBotao);
        m_nao->SetBounds(x0 + lb + kEntreBotoes, y, lb, kAlturaBotao);
    } else {
        const int lb = std::min(kLarguraBotao, larguraTexto);
        m_sim->SetBounds((largura - lb) / 2, y, lb, kAlturaBotao);
    }
    y += kAlturaBotao + 18;

    if (m_codigo) {
        // The code sits in the gap under the buttons, starting 6 below them. The 6 added next
        // leave 4 free under it.
        m_codigo->SetBounds(margem, y - 12, larguraTexto, 14);
        y += 6;
    }
    // Only the size changes here; the position is Posiciona's to set.
    SetBounds(Left(), Top(), largura, y);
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
    // The pressed face is derived from the button's own colour, in place of the control's default,
    // so it fits each scheme.
    b->SetDownColor(escurece(face));
    b->SetDownFontColor(texto);
    b->Font().SetName("Arial");
    b->Font().SetHeight(24);
    b->Font().SetStyle(TFontStyles{fsBold});
    b->Font().SetColor(texto);
    // Setting the modal result is what ends ShowModal.
    b->OnClick = [this, result](TObject*) { SetModalResult(result); };
    return b;
}

// Enter goes through the default button's Click, so it takes the same path as a press on it. A
// handled key is set to 0 so that it is not processed further.
void TfrmMensagem::teclaBaixo(TObject*, WORD& key, TShiftState) {
    if (key == VK_RETURN) {
        m_padrao->Click();
        key = 0;
    } else if (key == VK_ESCAPE) {
        SetModalResult(m_pergunta ? mrNo : mrOk);
        key = 0;
    }
}

namespace {

// Rectangles that do not meet give a negative width or height, which colocaAoLado tests for.
RECT intersecao(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

int larguraDe(const RECT& r) {
    return r.right - r.left;
}
int alturaDe(const RECT& r) {
    return r.bottom - r.top;
}

// The left or top of a size w centred on `alvo`'s middle, kept inside lo..hi.
int centrado(int alvoLo, int alvoHi, int w, int lo, int hi) {
    // The lower limit is applied last and so wins: a dialog larger than its room starts at `lo`
    // and runs over the far end. A width of 500 on a target from 0 to 800 starts at 400 - 250 =
    // 150.
    return std::max(lo, std::min((alvoLo + alvoHi) / 2 - w / 2, hi - w));
}

}  // namespace

// Call it before Executa. Without a window, the whole screen stands in for it.
void TfrmMensagem::Posiciona(HWND janela) {
    const RECT tela{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT sobre = tela;
    if (janela) GetWindowRect(janela, &sobre);
    RECT area{};
    if (TMensagemAreaLivre::Area(area) && colocaAoLado(area, sobre, tela)) return;
    // Needed even after the constructor's layout: a failed search may have left the form narrowed.
    dispoe(Largura);
    // Over a window that hangs off the screen, the dialog still shows whole.
    SetBounds(centrado(sobre.left, sobre.right, Width(), 0, tela.right),
              centrado(sobre.top, sobre.bottom, Height(), 0, tela.bottom), Width(), Height());
}

// On the first side of the area, right, left, below or above, where the dialog fits: within the
// window when it has the room (so the dialog reads as part of it), else on the screen. Centred
// on the part of the window that lies on that side.
bool TfrmMensagem::colocaAoLado(const RECT& area, const RECT& janela, const RECT& tela) {
    // The window's visible part is tried on all four sides before the whole screen is.
    for (const RECT& limite : {intersecao(janela, tela), tela}) {
        const RECT lados[] = {
            {area.right, limite.top, limite.right, limite.bottom},
            {limite.left, limite.top, area.left, limite.bottom},
            {limite.left, area.bottom, limite.right, limite.bottom},
            {limite.left, limite.top, limite.right, area.top},
        };
        for (const RECT& lado : lados) {
            // A side 400 wide allows at most 400 - 2 * 6 = 388.
            const int w = std::min(Largura, larguraDe(lado) - 2 * kFolga);
            if (w < LarguraMinima) continue;
            // The height is known only after the layout, since a narrower text wraps into more
            // lines. So the form is laid out for each side that is wide enough, and then tested.
            dispoe(w);
            if (Height() > alturaDe(lado) - 2 * kFolga) continue;
            RECT alvo = intersecao(lado, janela);
            // In the pass over the screen a side may lie wholly outside the window; the dialog is
            // then centred on the side itself.
            if (larguraDe(alvo) <= 0 || alturaDe(alvo) <= 0) alvo = lado;
            SetBounds(
                centrado(alvo.left, alvo.right, w, lado.left + kFolga, lado.right - kFolga),
                centrado(alvo.top, alvo.bottom, Height(), lado.top + kFolga, lado.bottom - kFolga),
                w, Height());
            return true;
        }
    }
    return false;
}

bool TfrmMensagem::Executa() {
    SetWindowRgn(
        Handle(),
        CreateRoundRectRgn(0, 0, Width() + kFimDaRegiao, Height() + kFimDaRegiao, Raio, Raio),
        TRUE);
    // Keys typed before the dialog came up were meant for the window below (a rate, the next
    // one): they must neither answer the dialog nor be left to land on the wrong prompt after it.
    descartaDigitadoAntes();
    return ShowModal() == mrYes;
}

void TfrmMensagem::PaintBackground(TCanvas& canvas) {
    // Painted from back to front: face, header band, then the frame over both.
    const double w = Width(), h = Height();
    canvas.FillClip(Color());
    canvas.FillFigure(TFigure{TFigure::Kind::Rectangle, TRectF{0, 0, w, double(m_alturaCabecalho)}},
                      TColor(static_cast<std::int32_t>(m_cores.Destaque)));
    // The frame follows the region's rounded edge; the region cuts what lies outside it.
    const double r = Raio / 2.0, e = 1.5;
    // The pen is 3 wide and its line runs 1.5 inside the edge, so along the straight sides the
    // frame covers exactly the outer 3 pixels. The radius is reduced by the same 1.5 to keep the
    // curves parallel.
    TPen moldura;
    moldura.SetColor(TColor(static_cast<std::int32_t>(m_cores.Moldura)));
    moldura.SetWidth(static_cast<int>(2 * e));
    canvas.StrokeFigure(TFigure{TFigure::Kind::RoundRect, TRectF{e, e, w - e, h - e}, r - e, r - e},
                        moldura);
}

bool MostraMensagem(const TMensagemChamada& chamada) {
    // Read before the dialog exists, so that it names the window the operator was using.
    const HWND ativa = GetActiveWindow();
    TfrmMensagem dialogo(nullptr, chamada);
    dialogo.Posiciona(ativa);
    return dialogo.Executa();
}

}  // namespace hostcommon::detail
