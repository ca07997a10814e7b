/*
 * Links the living guards into a chain through one static pointer to the newest, and works out
 * where that guard's control stands on the screen.
 */
#include "host/common/TMensagemAreaLivre.h"

#include "platform/vcl/TControl.h"
#include "platform/vcl/TWinControl.h"

namespace {

TMensagemAreaLivre*& atual() {
    static TMensagemAreaLivre* guarda = nullptr;
    return guarda;
}

}  // namespace

TMensagemAreaLivre::TMensagemAreaLivre(TControl& controle)
    : m_controle(controle), m_anterior(atual()) {
    atual() = this;
}

TMensagemAreaLivre::~TMensagemAreaLivre() {
    // Restores the guard before this one, so guards must end in the reverse order of their making.
    atual() = m_anterior;
}

bool TMensagemAreaLivre::Area(RECT& area) {
    // Only the newest guard is asked: if its control is hidden, an older guard does not step in.
    const TMensagemAreaLivre* guarda = atual();
    if (!guarda || !guarda->m_controle.Visible()) return false;
    // Offsets up the parents to the window; the window's own place is the window system's.
    TControl* c = &guarda->m_controle;
    int x = 0, y = 0;
    while (c->Parent()) {
        if (!c->Visible()) return false;
        x += c->Left();
        y += c->Top();
        c = c->Parent();
    }
    auto* janela = dynamic_cast<TWinControl*>(c);
    if (!janela || !janela->HandleAllocated() || !IsWindowVisible(janela->Handle())) return false;
    RECT r{};
    GetWindowRect(janela->Handle(), &r);
    area = RECT{r.left + x, r.top + y, r.left + x + guarda->m_controle.Width(),
                r.top + y + guarda->m_controle.Height()};
    return true;
}
