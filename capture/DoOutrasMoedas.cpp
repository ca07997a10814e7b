// The rate-entry loop: a prompt per currency, the wait, the judgement, the list of accepted
// rates, the confirmation, the save and the close request.
//
// No error is caught here. One that escapes (a save that fails, say) leaves the loop and the
// activation handler; the UI library's application-wide report shows it and the window stays
// up without its close request, so the cancel button is then the way out.
#include "capture/TfrmOutrasMoedas.h"
#include "data/TRecordLayout.h"
#include "host/common/Mensagem.h"
#include "host/common/TMensagemAreaLivre.h"
#include "host/common/TMessages.h"
#include "host/common/TamFixoR.h"
#include "platform/db/AtomicFile.h"
#include "platform/db/TClientDataSet.h"
#include "platform/db/TDateField.h"
#include "platform/db/TFloatField.h"
#include "platform/db/TStringField.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/TScreen.h"
#include "platform/winapi/Windows.h"

namespace UFrmOutrasMoedas {

namespace {

// Three decimals, at most 15 significant digits, the locale's separator: 6.25 is "6,250".
AnsiString formatoCotacao(double valor) {
    return FloatToStrF(valor, ffFixed, 15, 3);
}

// A name as the prompt and the list show it: each control character (a packet may carry tabs and
// line breaks) as a space, one for one, so that a rate stays on its currency's line, in its
// column, and the prompt keeps the length the device echo is placed by. The stored name keeps
// them.
AnsiString nomeVisivel(AnsiString nome) {
    for (char& c : nome)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return nome;
}

// The name cut to 20 characters and then trimmed (a blank kept by the cut goes), and the value
// right-aligned so that every line ends in column 30 while the value fits its field.
AnsiString linhaLista(const AnsiString& nome, double valor) {
    const AnsiString parteNome = Trim(Copy(nomeVisivel(nome), 1, 20));
    return parteNome + TamFixoR(formatoCotacao(valor), 30 - static_cast<int>(parteNome.size()));
}

// While it lives, a save that waits for its folder (another capture saving there, for up to the
// data library's lock wait) keeps the windows painted under the wait cursor, and drops what the
// operator types or clicks meanwhile: a Cancel pressed then must not undo a save that goes on to
// succeed. A hook the host had installed runs too. The cursor the wait found comes back after it.
class EsperaPintada {
public:
    EsperaPintada() : m_anterior(db::AtomicFile::SetWaitHook([this] { aguarda(); })) {}
    ~EsperaPintada() {
        db::AtomicFile::SetWaitHook(std::move(m_anterior));
        if (m_cursorTrocado) Screen->SetCursor(m_cursor);
    }
    EsperaPintada(const EsperaPintada&) = delete;
    EsperaPintada& operator=(const EsperaPintada&) = delete;

private:
    void aguarda() {
        if (!m_cursorTrocado) {
            m_cursor = Screen->Cursor();
            Screen->SetCursor(crHourGlass);
            m_cursorTrocado = true;
        }
        if (m_anterior) m_anterior();
        Application->PaintWhileBusy();
    }

    db::AtomicFile::WaitHook m_anterior;
    TCursor m_cursor = crDefault;
    bool m_cursorTrocado = false;
};

}  // namespace

void TfrmOutrasMoedas::DoOutrasMoedas() {
    boCancelado = false;
    bool boAlterou = false;
    InputStep = isNone;
    // The notice and the question stand beside the list: the operator decides with every
    // accepted rate in view.
    const TMensagemAreaLivre listaVisivel(*panLista);

    if (!cdsMoedas->IsEmpty()) {
        cdsMoedas->First();
        while (!cdsMoedas->Eof()) {
            InputStep = isValores;
            lblTexto->SetCaption(nomeVisivel(cdsMoedasNMTIPORECE->AsString()) + " (" +
                                 DateToStr(cdsMoedasDTCOTACAO->AsDateTime()) + ")");
            lblInput->SetCaption(formatoCotacao(cdsMoedasVRCOTACAO->AsFloat()));
            sValor = lblInput->Caption();
            boLimpaValor = true;

            // Every handler that ends the wait runs inside it, and it sleeps while nothing
            // happens. It looks at the two conditions after each message, so keys typed ahead
            // behind the Enter that completes the value stay queued for the next prompt (or
            // the question) instead of reaching the editor while no value is awaited; a cancel
            // typed after that Enter acts at the next prompt. boCancelado is tested first, so a
            // cancel and an Enter in one handler: the cancel wins and the value is not read.
            Application->WaitFor([this] { return boCancelado || InputStep == isNone; });
            if (boCancelado) break;

            const double valor = StrToFloat(sValor);
            if (!(valor > 0)) {
                Mensagem(msgPadrao->Msg("ValorCotZero"), "", "N", "N", tmAviso, "", sIdEsquema, 0,
                         nullptr);
                continue;  // the same currency again, pre-filled again
            }
            if (valor != cdsMoedasVRORIG->AsFloat()) {
                boAlterou = true;
                cdsMoedas->Edit();
                cdsMoedasVRCOTACAO->SetAsFloat(valor);
                cdsMoedasDTCOTACAO->SetAsDateTime(Date());
                cdsMoedas->Post();
            }
            memLista->Lines().Add(linhaLista(cdsMoedasNMTIPORECE->AsString(), valor));
            cdsMoedas->Next();
        }
    }

    lblInput->SetCaption("");
    if (!boCancelado && boAlterou) {
        if (Mensagem(msgPadrao->Msg("ConfAlterMoedas"), "", "N", "S", tmPergunta, "", sIdEsquema, 0,
                     nullptr)) {
            // The data library replaces the file atomically: a failed save leaves the earlier
            // file whole.
            EsperaPintada espera;
            cdsMoedas->SaveToFile(sDirAplicacao + ArquivoMoedas, dfBinary);
            boResult = true;
        } else {
            boCancelado = true;
            boResult = false;
        }
    }
    cdsMoedas->Close();
    // Queued, not sent: the window must handle it after this method and the activation handler
    // have returned, which is what ends the modal display.
    PostMessageA(Handle(), WM_CLOSE, 0, 0);
}

}  // namespace UFrmOutrasMoedas
