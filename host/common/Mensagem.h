#pragma once
// Mensagem: the host's modal dialog, made for a touch screen.
//
//   bool Mensagem(texto, titulo, mostraDetalhe, padraoSim, tipo, detalhe, idEsquema, codigo,
//   dataset)
//
// The nine arguments, in order:
//   1 texto          the message; wrapped on the dialog's width.
//   2 titulo         the header line; "" gives the kind's own title ("Aviso", "Confirmação", ...).
//   3 mostraDetalhe  "S" shows the 6th argument under the message in a smaller font; anything
//                    else ("N", "") leaves it out.
//   4 padraoSim      questions only: "S" makes "Sim" the default button, anything else makes
//                    "Não" the default. A caller must ask for a "yes" default: a stray Enter
//                    should not agree to something by accident.
//   5 tipo           the kind (TTipoMsg below).
//   6 detalhe        a detail text (a technical cause, say); shown only when the 3rd is "S".
//   7 idEsquema      the colour scheme, by identifier (table below); "" and unknown ids give
//                    the default scheme.
//   8 codigo         a message number; non-zero shows "Código N" in the footer, so an operator
//                    can quote it to support. 0 shows nothing.
//   9 dataset        a dataset the caller relates to the message, nullptr for none. The library
//                    never dereferences it; it is passed to the hook and the observer.
// "S" is compared without regard to case and surrounding blanks.
//
// Result: true only when a question is answered "Sim". Every one-button kind returns false.
//
// Keys: Enter presses the default button (the only one of a notice); Esc answers "Não" or
// closes a notice. Clicks on the buttons work; a click elsewhere does nothing. The dialog answers
// only to what is typed while it is shown: the keyboard input still queued when it opens is
// discarded, and so is the rest of a keyboard's burst still arriving (a wedge's keys, a cashier
// typing on without looking: keys less than 100 ms apart, for at most a second before the dialog
// comes up), so that a confirmation is an answer to the question on the screen. The hook's road
// leaves the queue alone: nothing is shown there. While the dialog is shown the application's
// other windows get no input (it is shown modally). It is centred over the window that is active
// when it opens and stays above it (owner / transient-for); with no active window it is centred
// on the screen. While a TMensagemAreaLivre keeps a control in view, the dialog stands beside that
// control instead, narrowed if it must be.
//
// Colour schemes (7th argument):
//   id        name      header and default button   frame
//   "" , "0"  padrão    #CC5B2C orange              #CC5B2C
//   "1"       azul      #1F5FAF blue                #1F5FAF
//   "2"       verde     #1E8C4E green               #1E8C4E
//   "3"       escuro    #2B2B2B dark, light text    #707070
//
// A program may install a hook (SetMensagemHook) that answers in place of the window (tests and
// the host's scripted mode do), and an observer (SetMensagemObservador) that is told of every
// call with its nine arguments and its answer when the call returns (a trace, a test's journal).
// The library itself keeps nothing of a call once it has returned: a host that runs for days
// pays nothing for calls it made long ago.
//
// Re-entrancy: the call runs a nested event loop (the modal display); handlers of other windows
// that are still queued may run inside it, though they get no input.
#include <cstdint>
#include <functional>

#include "platform/rtl/AnsiString.h"

class TClientDataSet;
struct TMensagemChamada;
struct TMensagemEntrada;

// Stored in one byte, as the module passes it.
enum TTipoMsg : std::uint8_t {
    tmInformacao = 0,  // a notice with "OK", title "Informação"
    tmPergunta = 1,    // a question: "Sim" and "Não", title "Confirmação"
    tmAlerta = 2,      // a notice with "OK", title "Atenção"
    tmAviso = 3,       // a notice with "OK", title "Aviso"
    tmErro = 4,        // a notice with "OK", title "Erro"
};

bool Mensagem(const AnsiString& texto, const AnsiString& titulo, const AnsiString& mostraDetalhe,
              const AnsiString& padraoSim, TTipoMsg tipo, const AnsiString& detalhe,
              const AnsiString& idEsquema, int codigo, TClientDataSet* dataset);

// Answers a call instead of the window; the answer is journalled like the window's. A kind with
// one button always answers false, whatever the hook returns.
using TMensagemHook = std::function<bool(const TMensagemChamada&)>;
// Installs the hook (an empty one restores the window) and returns the one it replaces.
TMensagemHook SetMensagemHook(TMensagemHook hook);

// Told of every call when it returns, the window's answers and the hook's alike. It runs on the
// UI thread inside Mensagem; it must not call Mensagem.
using TMensagemObservador = std::function<void(const TMensagemEntrada&)>;
// Installs the observer (an empty one removes it) and returns the one it replaces.
TMensagemObservador SetMensagemObservador(TMensagemObservador novo);
