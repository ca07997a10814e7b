#pragma once
// The window of Mensagem, built in code (it has no layout): a borderless, rounded panel with a
// header band for the title, the message wrapped on its width, an optional detail and message
// number, and one or two large buttons. Its looks follow a colour scheme (TEsquemaCores). Its
// width is 480 pixels, or less down to 220 where it must fit beside what a TMensagemAreaLivre
// keeps in view; the texts wrap on the width and the height follows.
//
// Names, for scripted input and snapshots: "btnSim", "btnNao" (questions), "btnOk" (notices),
// "lblTitulo", "lblTexto", "lblDetalhe", "lblCodigo".
#include "host/common/TEsquemaCores.h"
#include "host/common/TMensagemChamada.h"
#include "platform/vcl/TForm.h"

class TBlendedBitBtn;
class TLabel;

namespace hostcommon::detail {

class TfrmMensagem : public TForm {
public:
    TfrmMensagem(TComponent* owner, const TMensagemChamada& chamada);

    bool Pergunta() const noexcept { return m_pergunta; }
    // The button that Enter presses.
    TBlendedBitBtn* BotaoPadrao() const noexcept { return m_padrao; }
    // Places and sizes the dialog over the window (the screen when nullptr), inside the screen:
    // beside the control a TMensagemAreaLivre keeps in view, narrowed down to LarguraMinima when
    // that is what fits, or else centred over the window at its full width.
    void Posiciona(HWND janela);
    // Shows it modally; true for "Sim".
    bool Executa();

    static constexpr int Largura = 480;
    static constexpr int LarguraMinima = 220;
    static constexpr int Raio = 24;  // corner ellipse of the window's region

protected:
    void PaintBackground(TCanvas& canvas) override;

private:
    void teclaBaixo(TObject* sender, WORD& key, TShiftState shift);
    TBlendedBitBtn* novoBotao(const char* nome, const AnsiString& caption, bool destaque,
                              TModalResult result);
    // Lays the controls out for that width; the height follows from the wrapped texts.
    void dispoe(int largura);
    bool colocaAoLado(const RECT& area, const RECT& janela, const RECT& tela);

    const TEsquemaCores& m_cores;
    bool m_pergunta = false;
    TBlendedBitBtn* m_padrao = nullptr;
    int m_alturaCabecalho = 0;
    // Owned by the form, as its controls.
    TLabel* m_titulo = nullptr;
    TLabel* m_texto = nullptr;
    TLabel* m_detalhe = nullptr;      // only when asked for
    TLabel* m_codigo = nullptr;       // only for a non-zero number
    TBlendedBitBtn* m_sim = nullptr;  // the question's buttons, or m_sim alone as "OK"
    TBlendedBitBtn* m_nao = nullptr;
};

// Mensagem's window road: shows the call and returns the operator's answer.
bool MostraMensagem(const TMensagemChamada& chamada);

}  // namespace hostcommon::detail
