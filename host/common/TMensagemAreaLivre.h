#pragma once
// Keeps a control readable while Mensagem's dialogs are up. For as long as the guard lives, a
// dialog is placed beside the control instead of over it: inside the control's window where the
// window has room on some side (the dialog narrows down to a minimum to fit), else beside the
// control on the screen; centred over the window as usual only when neither has room. The
// capture keeps its list of accepted rates in view while the operator answers the question
// about them.
//
//   const TMensagemAreaLivre listaVisivel(*panLista);
//   if (Mensagem(...)) ...
//
// Guards nest, the newest counts, and they are made and ended on the UI thread. The control
// must outlive its guard.
#include "platform/winapi/Windows.h"

class TControl;

class TMensagemAreaLivre {
public:
    explicit TMensagemAreaLivre(TControl& controle);
    ~TMensagemAreaLivre();
    TMensagemAreaLivre(const TMensagemAreaLivre&) = delete;
    TMensagemAreaLivre& operator=(const TMensagemAreaLivre&) = delete;

    // The screen rectangle of the newest guard's control, when there is a guard and the control
    // is showing.
    static bool Area(RECT& area);

private:
    TControl& m_controle;
    TMensagemAreaLivre* m_anterior;
};
