#pragma once
// The window of Mensagem, built in code (it has no layout): a borderless, rounded panel with a
// header band for the title, the message wrapped on its width, an optional detail and message
// number, and one or two large buttons. Its looks follow a colour scheme (TEsquemaCores).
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
    // Places the dialog centred over the window (the screen when nullptr), inside the screen.
    void CentraSobre(HWND janela);
    // Shows it modally; true for "Sim".
    bool Executa();

    static constexpr int Largura = 480;
    static constexpr int Raio = 24;  // corner ellipse of the window's region

protected:
    void PaintBackground(cairo_t* cr) override;

private:
    void teclaBaixo(TObject* sender, WORD& key, TShiftState shift);
    TBlendedBitBtn* novoBotao(const char* nome, const AnsiString& caption, bool destaque,
                              TModalResult result);

    const TEsquemaCores& m_cores;
    bool m_pergunta = false;
    TBlendedBitBtn* m_padrao = nullptr;
    int m_alturaCabecalho = 0;
};

// Mensagem's window road: shows the call and returns the operator's answer.
bool MostraMensagem(const TMensagemChamada& chamada);

}  // namespace hostcommon::detail
